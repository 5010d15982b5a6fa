// The desktop front end under a virtual display: the window opens over the room, a tap kicks
// the bottle, and the two screenshots taken before and after show it (neither blank nor equal).
#include <gtest/gtest.h>

#include <stb_image.h>
#include <cstdlib>
#include <fstream>

#include "e2e/run_binary.h"

namespace bh::test {
namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Image Load(const std::string& path) {
    Image img;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 3);
    if (data) {
        img.rgb.assign(data, data + size_t(img.width) * size_t(img.height) * 3);
        stbi_image_free(data);
    }
    return img;
}

bool OneColour(const Image& img) {
    for (size_t i = 3; i < img.rgb.size(); ++i) {
        if (img.rgb[i] != img.rgb[i % 3]) {
            return false;
        }
    }
    return true;
}

// The share of pixels whose colour differs by more than a little.
double ChangedShare(const Image& a, const Image& b) {
    size_t changed = 0, n = a.rgb.size() / 3;
    for (size_t i = 0; i < n; ++i) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c) {
            d += std::abs(int(a.rgb[i * 3 + c]) - int(b.rgb[i * 3 + c]));
        }
        changed += d > 24 ? 1 : 0;
    }
    return n ? double(changed) / double(n) : 0;
}

TEST(ScreenshotTest, ATapVisiblyKicksTheBottle) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    std::string dir = TempDir();
    // The first run's consent windows are answered first, as a player would.
    std::ofstream(dir + "/script.txt") << "1 click PrivacyWindow/AcceptButton\n"
                                       << "2 click ConsentLayer/AcceptButton\n"
                                       << "3.5 shot " << dir << "/before.png\n"
                                       << "3.7 tap 270 480\n"
                                       << "4.2 shot " << dir << "/after.png\n"
                                       << "4.5 quit\n";
    // Mesa's software renderer, no sound device; leaks inside the GL and X libraries are
    // theirs, not the game's.
    auto r = RunBottlehop(
        "--data-dir " + dir + "/data --desktop-script " + dir + "/script.txt --frame-times",
        "env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1080x1920x24' ");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("screenshot: " + dir + "/before.png"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("frame-times: n="), std::string::npos) << r.output;

    Image before = Load(dir + "/before.png");
    Image after = Load(dir + "/after.png");
    ASSERT_EQ(before.width, 540);
    ASSERT_EQ(before.height, 960);
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    EXPECT_FALSE(OneColour(before)) << "the first frame is blank";
    EXPECT_FALSE(OneColour(after)) << "the second frame is blank";
    EXPECT_GT(ChangedShare(before, after), 0.002) << "the tap changed nothing on screen";
}

}  // namespace
}  // namespace bh::test
