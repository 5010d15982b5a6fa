// Icon files: the PNG reader turns rows bottom-up and reports bad files by name; the sprite
// library draws "icons/<name>" from them and a missing icon as nothing.
#include "platform/image_file.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/log_capture.h"
#include "platform/resources.h"
#include "platform/test_dirs.h"
#include "platform/ui_sprites.h"

namespace bh {
namespace {

TEST(ImageFileTest, ReadsTheGamesIconsWithRowsBottomUp) {
    ImageRgba image;
    std::string error;
    ASSERT_TRUE(ReadPngFile(Resources::DefaultRoot() + "/icons/lock.png", image, error)) << error;
    EXPECT_EQ(image.width, 128);
    EXPECT_EQ(image.height, 128);
    ASSERT_EQ(image.rgba.size(), 128u * 128u * 4u);
    // The lock's shackle is at the top of the picture: in the last rows, not the first.
    auto ink = [&](int row) {
        int sum = 0;
        for (int x = 0; x < 128; ++x) {
            sum += image.rgba[(size_t(row) * 128 + size_t(x)) * 4 + 3] > 128 ? 1 : 0;
        }
        return sum;
    };
    EXPECT_GT(ink(100), 0);
    EXPECT_EQ(ink(5), 0);
}

TEST(ImageFileTest, BadFilesAreErrorsThatNameThem) {
    test::ScopedTempDir dir;
    const std::string corrupt = dir.Str() + "/corrupt.png", missing = dir.Str() + "/none.png";
    std::ofstream(corrupt) << "\x89PNG\r\n\x1a\nnot really";
    for (const std::string& path : {corrupt, missing}) {
        ImageRgba image;
        std::string error;
        EXPECT_FALSE(ReadPngFile(path, image, error));
        EXPECT_NE(error.find("image '" + path + "'"), std::string::npos) << error;
        EXPECT_TRUE(image.rgba.empty());
    }
}

TEST(ImageFileTest, IconSpritesComeFromTheFilesAndAMissingOneDrawsNothing) {
    test::LogCapture logs;
    SpriteLibrary sprites;
    const Sprite& gear = sprites.Get("icons/gear");
    ASSERT_TRUE(gear.texture);
    EXPECT_EQ(gear.texture->width, 128);
    EXPECT_TRUE(logs.Messages(LogLevel::Error).empty());
    for (const char* name : {"icons/no_such_icon", "icons/../title"}) {
        const Sprite& none = sprites.Get(name);
        ASSERT_TRUE(none.texture) << name;
        EXPECT_EQ(none.texture->rgba, std::vector<uint8_t>(4, 0)) << name;
        EXPECT_TRUE(logs.Has(LogLevel::Error, {std::string("sprite '") + name + "'"})) << name;
    }
    const Sprite& button = sprites.Get("RoundedButton");
    ASSERT_TRUE(button.texture && button.HasBorder());
    // Lighter at the top than at the foot.
    const auto& px = button.texture->rgba;
    EXPECT_GT(px[(90 * 96 + 48) * 4], px[(12 * 96 + 48) * 4]);
}

}  // namespace
}  // namespace bh
