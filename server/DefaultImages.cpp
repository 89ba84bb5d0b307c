/*
 * Builds the library's three document bitmaps at compile time from one character picture of a
 * page, each with its own tint for the inside of the page, and registers their names as resources
 * of the library's instance. PixelIndex turns each picture code into a palette index, Page applies
 * it to every pixel, and kImages holds the three results in the order DefaultImages promises.
 */
#include "server/DefaultImages.h"

#include "minihost/platform/HostPlatform.h"

#include <stdexcept>
#include <string_view>

namespace {

// '0' outline, 'F' white (the ground and the folded-back corner), 'p' the page's tint.
constexpr std::array<std::string_view, kDefaultImageHeight> kPage = {
    "FFF00000000FFFFFFF", //
    "FFF0pppppp00FFFFFF", //
    "FFF0pppppp0F0FFFFF", //
    "FFF0pppppp0FF0FFFF", //
    "FFF0pppppp00000FFF", //
    "FFF0pppppppppp0FFF", //
    "FFF0pppppppppp0FFF", //
    "FFF0pppppppppp0FFF", //
    "FFF0pppppppppp0FFF", //
    "FFF0pppppppppp0FFF", //
    "FFF0pppppppppp0FFF", //
    "FFF0pppppppppp0FFF", //
    "FFF0pppppppppp0FFF", //
    "FFF000000000000FFF", //
};

// Checked by the static_assert below so that Page never reads past the end of a row: every row
// must be exactly kDefaultImageWidth characters.
constexpr bool RowsFillTheWidth() {
    for (const std::string_view row : kPage) {
        if (row.size() != kDefaultImageWidth) {
            return false;
        }
    }
    return true;
}
static_assert(RowsFillTheWidth(), "every row of the page is as wide as the image");

// Palette indexes of the tints: in kImagePalette, 11 is 0xFFFF00, 14 is 0x00FFFF and 3 is
// 0x808000.
constexpr std::uint8_t kYellow = 11;
constexpr std::uint8_t kCyan = 14;
constexpr std::uint8_t kDarkYellow = 3;

// Evaluated at compile time: a code that is no pixel stops the build.
constexpr std::uint8_t PixelIndex(char code, std::uint8_t tint) {
    if (code == 'p') {
        return tint;
    }
    if (code >= '0' && code <= '9') {
        return static_cast<std::uint8_t>(code - '0');
    }
    // Hex digits act as palette indexes: 'F' gives 15, the palette's white 0xFFFFFF, and '0' gives
    // 0, black.
    if (code >= 'A' && code <= 'F') {
        return static_cast<std::uint8_t>(code - 'A' + 10);
    }
    throw std::logic_error("The page picture holds a code that is neither a palette index nor "
                           "the tint.");
}

// The picture's 'p' cells take `tint`, and every other cell keeps its fixed colour.
constexpr TDefaultImage Page(const char* resourceName, std::uint8_t tint) {
    TDefaultImage image{resourceName, {}};
    for (int row = 0; row < kDefaultImageHeight; ++row) {
        for (int column = 0; column < kDefaultImageWidth; ++column) {
            image.Pixels[row][column] = PixelIndex(kPage[row][column], tint);
        }
    }
    return image;
}

// Because the array is constexpr, all three pictures are computed during the build.
constexpr std::array<TDefaultImage, 3> kImages = {
    Page(kStandardBitmapName, kYellow),
    Page(kTopLevelBitmapName, kCyan),
    Page(kMainInstanceBitmapName, kDarkYellow),
};

} // namespace

const std::array<TDefaultImage, 3>& DefaultImages() {
    return kImages;
}

// Only the names are handed to AddBitmapResource, one per image, in kImages order.
void AddDefaultImageResources(Windows::HINSTANCE instance) {
    for (const TDefaultImage& image : kImages) {
        minihost::AddBitmapResource(instance, image.ResourceName);
    }
}
