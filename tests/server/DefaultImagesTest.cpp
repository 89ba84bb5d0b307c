/*
 * Checks the three built-in document images. Each is a page with a folded top-right corner on a
 * white ground, tinted by kind and drawn with palette indexes below 16. Each matches the first
 * image in every pixel that is not its own tint. A second test adds the images as bitmap resources
 * of one instance, then loads and deletes each of them.
 */
#include "server/DefaultImages.h"

#include "minihost/platform/HostPlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// at() makes an out-of-range row, column or palette index throw instead of reading past the
// arrays.
std::uint32_t Colour(const TDefaultImage& image, int row, int column) {
    return kImagePalette.at(image.Pixels.at(row).at(column));
}

TEST(DefaultImages, PagesWithAFoldedCornerOnWhiteTintedByKind) {
    struct Case {
        std::string name;
        std::uint32_t tint;
    };
    // Cases are matched to DefaultImages() by position, so their order must follow it.
    const std::array<Case, 3> cases = {{{"DEFAULT_BITMAP_STANDARD", 0xFFFF00},
                                        {"DEFAULT_BITMAP_TOP_LEVEL", 0x00FFFF},
                                        {"DEFAULT_BITMAP_MAIN_INSTANCE", 0x808000}}};
    const auto& images = DefaultImages();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const TDefaultImage& image = images[i];
        EXPECT_EQ(image.ResourceName, cases[i].name);
        int tinted = 0;
        for (int row = 0; row < kDefaultImageHeight; ++row) {
            for (int column = 0; column < kDefaultImageWidth; ++column) {
                // ASSERT stops at the first index outside the palette, before Colour looks it up.
                ASSERT_LT(image.Pixels[row][column], 16) << row << "," << column;
                tinted += Colour(image, row, column) == cases[i].tint ? 1 : 0;
            }
            // The ground shows left and right of the page on every row.
            EXPECT_EQ(Colour(image, row, 0), kWhite);
            EXPECT_EQ(Colour(image, row, kDefaultImageWidth - 1), kWhite);
        }
        // More than a third of all pixels carry the tint.
        EXPECT_GT(tinted, kDefaultImageWidth * kDefaultImageHeight / 3);
        EXPECT_EQ(Colour(image, kDefaultImageHeight / 2, kDefaultImageWidth / 2), cases[i].tint);
        // The bottom row's middle pixel is the page's black lower edge.
        EXPECT_EQ(Colour(image, kDefaultImageHeight - 1, kDefaultImageWidth / 2), kBlack);
        // The top right corner of the page is folded away: ground where a page would be.
        EXPECT_EQ(Colour(image, 0, 12), kWhite);
        EXPECT_EQ(Colour(image, 0, 5), kBlack);

        // The images differ in the tint alone.
        for (int row = 0; row < kDefaultImageHeight; ++row) {
            for (int column = 0; column < kDefaultImageWidth; ++column) {
                if (Colour(image, row, column) != cases[i].tint) {
                    // Compared by palette index with the first image; pixels in this image's tint
                    // are skipped.
                    EXPECT_EQ(image.Pixels[row][column], images[0].Pixels[row][column]);
                }
            }
        }
    }
}

TEST(DefaultImages, AreResourcesOfTheInstanceTheyAreAddedTo) {
    // Any handle works as the instance; the lookup under instance + 1 shows that resources are
    // found only under the instance they were added to.
    const Windows::HINSTANCE instance = 0x6100;
    AddDefaultImageResources(instance);
    // Counted after the resources are added, so the final check shows that DeleteObject released
    // every loaded bitmap.
    const int before = minihost::LiveImageCount();
    for (const TDefaultImage& image : DefaultImages()) {
        SCOPED_TRACE(image.ResourceName);
        const Windows::HBITMAP bitmap = Windows::LoadBitmapA(instance, image.ResourceName);
        EXPECT_NE(bitmap, 0u);
        EXPECT_TRUE(Windows::DeleteObject(bitmap));
        EXPECT_EQ(Windows::LoadBitmapA(instance + 1, image.ResourceName), 0u);
    }
    EXPECT_EQ(minihost::LiveImageCount(), before);
}

} // namespace
