#pragma once

#include "host/Windows.h"

#include <array>
#include <cstdint>

/// The library's three document bitmaps: an 18 x 14 page with a folded corner on a white ground,
/// in the standard 16-colour palette, tinted for the kind of document it stands for.

inline constexpr int kDefaultImageWidth = 18;
inline constexpr int kDefaultImageHeight = 14;

/// The standard 16-colour palette as 0xRRGGBB, by index.
inline constexpr std::array<std::uint32_t, 16> kImagePalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

/// Palette indexes, one per pixel, rows from the top.
using TImagePixels = std::array<std::array<std::uint8_t, kDefaultImageWidth>, kDefaultImageHeight>;

/// The bitmaps' resource names.
inline constexpr const char* kStandardBitmapName = "DEFAULT_BITMAP_STANDARD";
inline constexpr const char* kTopLevelBitmapName = "DEFAULT_BITMAP_TOP_LEVEL";
inline constexpr const char* kMainInstanceBitmapName = "DEFAULT_BITMAP_MAIN_INSTANCE";

/// One bitmap resource of the library: its resource name and pixels.
struct TDefaultImage {
    const char* ResourceName;
    TImagePixels Pixels;
};

/// The standard (yellow page), top level (cyan page) and main instance (dark yellow page)
/// bitmaps, in this order.
const std::array<TDefaultImage, 3>& DefaultImages();

/// Makes the three bitmaps resources of the library's module `instance`, so that LoadBitmapA
/// finds them by name.
void AddDefaultImageResources(Windows::HINSTANCE instance);
