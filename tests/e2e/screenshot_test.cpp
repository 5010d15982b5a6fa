// The desktop front end under a virtual display, on a first run: the consent windows are
// answered, the window shows the first House level, a tap kicks the bottle, which flips and
// lands; the screenshots taken once the level is built, in the flight and after the landing are
// neither blank nor equal, and the event log shows the level, the kick and the landing.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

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
    // A first run as a player sees it: the consent windows are answered when they are there, and
    // the tap waits for the tap gate. Every step waits for what it needs, never for the clock,
    // so a machine slowed to a few frames per second runs the same test.
    std::ofstream(dir + "/script.txt") << kAcceptFirstRun << "0 wait tap-gate\n"
                                       << "0 wait screen MainMenuScreen\n"
                                       << "0.3 shot " << dir << "/before.png\n"
                                       << "0.5 tap 270 480\n"
                                       << "0.5 wait event kick\n"
                                       << "0.7 shot " << dir << "/after.png\n"
                                       << "0.7 wait event land\n"
                                       << "1.2 shot " << dir << "/landed.png\n"
                                       << "1.4 quit\n";
    // Mesa's software renderer, no sound device; leaks inside the GL and X libraries are
    // theirs, not the game's.
    auto r = RunBottlehop("--data-dir " + dir + "/data --desktop-script " + dir +
                              "/script.txt --frame-times" + " --events " + dir + "/events.log",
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
    Image landed = Load(dir + "/landed.png");
    ASSERT_EQ(landed.width, before.width);
    EXPECT_FALSE(OneColour(landed)) << "the third frame is blank";
    EXPECT_GT(ChangedShare(before, landed), 0.002) << "the camera did not follow the bottle";

    std::ifstream log(dir + "/events.log");
    std::string line;
    bool built = false, kicked = false;
    int landings = 0;
    while (std::getline(log, line)) {
        built = built || (line.find("\"type\":\"level-built\"") != std::string::npos &&
                          line.find("\"world\":\"House\"") != std::string::npos);
        kicked = kicked || line.find("\"type\":\"kick\"") != std::string::npos;
        landings += kicked && line.find("\"type\":\"land\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_TRUE(built) << "no House level was built";
    EXPECT_TRUE(kicked) << "the tap gave no kick\n" << r.output;
    EXPECT_GE(landings, 1) << "the bottle did not land after the kick";
}

// F1 opens the debug console over the game and the picture keeps it; the tuning panel the
// console shows is drawn over the level once the console is closed again.
TEST(ScreenshotTest, TheDebugConsoleAndTheTuningPanelAreDrawnInTheWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    std::string dir = TempDir();
    // Each step waits for the screenshot before it, so a slow frame never merges two steps.
    std::ofstream(dir + "/script.txt") << kAcceptFirstRun << "0 wait screen MainMenuScreen\n"
                                       << "0 shot " << dir << "/closed.png\n"
                                       << "0 wait event shot\n"
                                       << "0 key F1\n"
                                       << "0 shot " << dir << "/console.png\n"
                                       << "0 wait event shot\n"
                                       << "0 key F1\n"
                                       << "0 debug ShowBottleTweaks\n"
                                       << "0 shot " << dir << "/panel.png\n"
                                       << "0 quit\n";
    auto r = RunBottlehop("--data-dir " + dir + "/data --desktop-script " + dir + "/script.txt",
                          "env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy "
                          "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1080x1920x24' ");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Image closed = Load(dir + "/closed.png");
    Image console = Load(dir + "/console.png");
    Image panel = Load(dir + "/panel.png");
    ASSERT_EQ(closed.width, 540);
    ASSERT_EQ(console.width, 540);
    ASSERT_EQ(panel.width, 540);
    // The console's window covers most of the portrait picture.
    EXPECT_GT(ChangedShare(closed, console), 0.3) << "the console is not in the picture";
    EXPECT_GT(ChangedShare(closed, panel), 0.2) << "the tuning panel is not in the picture";
    EXPECT_GT(ChangedShare(console, panel), 0.2) << "the console did not close";
}

// Sets the levels played per world in the save record of a data directory, so the next run
// opens in the world those levels lead to.
void SetProgress(const std::string& dataDir, const nlohmann::json& progress) {
    const std::string path = dataDir + "/prefs.json";
    std::ifstream in(path);
    nlohmann::json prefs = nlohmann::json::parse(in);
    in.close();
    auto& text = prefs["strings"]["GameDataService.GameDataDto_save_v001"];
    nlohmann::json record = nlohmann::json::parse(text.get<std::string>());
    record["CurrentProgress"] = progress;
    text = record.dump();
    std::ofstream(path) << prefs.dump(2);
}

TEST(ScreenshotTest, EachWorldShowsItsOwnLook) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const std::string dir = TempDir();
    std::ofstream(dir + "/consent.txt") << kAcceptFirstRun << "0 wait tap-gate\n"
                                        << "0.5 quit\n";
    auto answered =
        RunBottlehop("--headless --data-dir " + dir + "/data --script " + dir + "/consent.txt");
    ASSERT_EQ(answered.exitCode, 0) << answered.output;
    struct World {
        const char* name;
        nlohmann::json progress;  // the levels played lead into the world
    } worlds[] = {
        {"House", {{"House", 1}}},
        {"Park", {{"House", 10}, {"Park", 1}}},
        {"NYC", {{"House", 10}, {"Park", 5}, {"NYC", 1}}},
    };
    std::vector<Image> shots;
    for (const World& w : worlds) {
        SCOPED_TRACE(w.name);
        const std::string name = w.name, data = dir + "/" + name;
        ASSERT_EQ(std::system(("cp -r " + dir + "/data " + data).c_str()), 0);
        SetProgress(data, w.progress);
        std::ofstream(dir + "/" + name + ".txt") << "0 wait tap-gate\n"
                                                 << "0 wait screen MainMenuScreen\n"
                                                 << "0.5 shot " << dir << "/" << name
                                                 << ".png\n"
                                                 // due with the shot: it is still taken
                                                 << "0.5 quit\n";
        auto r =
            RunBottlehop("--data-dir " + data + " --desktop-script " + dir + "/" + name +
                             ".txt --events " + dir + "/" + name + ".log",
                         "env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy "
                         "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1080x1920x24' ");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ifstream log(dir + "/" + name + ".log");
        std::string line;
        bool built = false;
        while (std::getline(log, line)) {
            built = built || (line.find("\"type\":\"level-built\"") != std::string::npos &&
                              line.find("\"world\":\"" + name + "\"") != std::string::npos);
        }
        EXPECT_TRUE(built) << "no " << name << " level was built";
        shots.push_back(Load(dir + "/" + name + ".png"));
        ASSERT_EQ(shots.back().width, 540);
        EXPECT_FALSE(OneColour(shots.back()));
    }
    // Most of the screen differs from one world to the next: the rooms, their backdrops and
    // their light are the world's own.
    for (size_t a = 0; a < shots.size(); ++a) {
        for (size_t b = a + 1; b < shots.size(); ++b) {
            EXPECT_GT(ChangedShare(shots[a], shots[b]), 0.4)
                << worlds[a].name << " and " << worlds[b].name << " look alike";
        }
    }
}

}  // namespace
}  // namespace bh::test
