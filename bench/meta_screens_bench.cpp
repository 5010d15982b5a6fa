// Frame cost of the main menu with the meta screens over it, headless, through the whole game
// (GameApp): BM_MenuFrame/0 the main menu alone, /1 with the challenges screen open (its light
// rays, lives header and unlock-now refresh), /2 with the weekly leaderboard open (its countdown
// and weekly check). The difference to /0 is the screen's own per-frame cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game_app.h"
#include "data/game_data_service.h"
#include "platform/clock.h"

namespace bh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_MenuFrame(benchmark::State& state) {
    AppOptions options;
    options.headless = true;
    options.seed = 11;
    auto app = std::make_unique<GameApp>(options, std::make_unique<TestClock>());
    if (!app->Init().empty()) {
        state.SkipWithError("the game did not start");
        return;
    }
    IGameDataService& data = *app->GetContainer().TryResolve<IGameDataService>();
    // A player at level 30 who has played the endless mode and answered the consent windows.
    data.Consent().SetAnalyticsConsent(true);
    data.GetData().CurrentProgress[WorldType::House] = 29;
    data.EndlessMode().SetEndlessModePlayed(true);
    data.GameModesService().SetModePlayed(GameMode::Endless);
    for (int i = 0; i < 300; ++i) {  // remote configuration, the challenge list
        app->Frame(kFrame);
    }
    const std::string menu = "UI/Screens/MainMenuScreen/Content/";
    const char* buttons[] = {nullptr, "ChallengesButton", "LeaderboardButton"};
    if (const char* b = buttons[state.range(0)]; b && !app->ClickByPath(menu + b, 0)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    for (int i = 0; i < 60; ++i) {
        app->Frame(kFrame);
    }
    for (auto _ : state) {
        app->Frame(kFrame);
    }
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
}  // namespace bh
