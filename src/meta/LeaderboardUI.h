// LeaderboardUI: the endless mode's weekly leaderboard, a panel of the main menu: ten rows of
// simulated opponents and the player's best distance of the week, the player's bar, the
// countdown to the weekly reset and the reward panel.
//
// Owns: the rows and the reward panel (built by the layout), the alternation flags of the growth
// operations and the rank found by the last sort (both fresh in every process). Everything else
// (opponents, daily growth tables, records, ranks, the reset time) is in the save record.
// Rules:
//  - The opponents are generated at every weekly reset (Friday 12:00 local time): ten names of
//    the pool with distances falling by a tenth from a top of about 145 m. They grow by small
//    random percentages when the player wins, loses, revives, skips or ends an endless run,
//    within per-day caps for each kind of growth; the player's row is never grown.
//  - The sort ranks (name, distance) entries, the best first; the player is listed once, with
//    their record, when it reaches at least one opponent's distance, and on a tie ranks above
//    that opponent. A player not on the board has rank 0. Fewer than ten entries fill the top
//    rows and leave the others empty.
//  - The weekly check runs every frame while the main menu is shown (the component stays active
//    while the panel is closed) and when the panel opens. At the reset a week with an endless
//    distance pays its reward by the rank the player last saw on the board (0: not on it): gems,
//    and for first place the UniqueSkin2 bottle while it is locked (else a random locked gem skin).
//    An endless run that ended over the reset also counts for the new week; once the game-over flow
//    has opened the board after a run, the run is used and counts no more.
//  - The reset reminder is scheduled (after the weekly check, so never for a time gone by) when
//    the panel starts with the endless mode unlocked, when the endless mode becomes unlocked and
//    at every reset while it is unlocked.
//  - Instance is the live panel; it is the main menu's and the game-over screen's leaderboard
//    seam. Main thread only.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "data/date_time.h"
#include "platform/event.h"
#include "platform/scene.h"
#include "ui/ui_seams.h"

namespace bh {

class Button;
class Container;
class EventLog;
class IClock;
class IGameDataService;
class IPreferenceStore;
class LeaderboardPlayer;
class LeaderboardReward;
class Random;
class RectTransform;
class Text;
struct BottleData;
struct BottlesSettings;

class LeaderboardUI : public Component, public ILeaderboardScreen {
  public:
    static constexpr int kRows = 10;
    static constexpr int kNotOnBoard = 11;

    // Widgets, set by the layout.
    GameObject* root = nullptr;
    GameObject* rewardUI = nullptr;
    GameObject* bottleObj = nullptr;
    Button* backBtn = nullptr;
    Button* tapToContinueBtn = nullptr;
    RectTransform* backBtnRect = nullptr;
    Text* playerNameText = nullptr;
    Text* playerNumberText = nullptr;
    Text* playerPersonalBestDistance = nullptr;
    Text* currentPlayerDistanceText = nullptr;
    Text* resetTimerText = nullptr;
    const BottlesSettings* bottlesSettings = nullptr;
    // Row 0 is the top row (rank 1), row 9 the bottom one (rank 10).
    std::vector<LeaderboardPlayer*> players;
    LeaderboardPlayer* leaderboardPlayer = nullptr;
    LeaderboardReward* leaderboardReward = nullptr;

    // State.
    int playerPosition = 0;
    float playerDistance = 0;
    std::string playerName;
    bool firstLeaderboardOpen = true;
    bool FinishedEndless = false;
    const BottleData* bottleData = nullptr;
    std::vector<std::string> playerNicknames;
    bool EndlessRewardReady = false;
    std::map<int, bool> UpdateLeaderboard{{1, false}, {2, false}, {3, false}, {4, false}};
    float TmpPlayerDistance = 0;
    float TmpPlayerDistanceSession = 0;
    int gemReward = 0;
    std::chrono::microseconds weeklyTaskTimeSpan{0};

    static LeaderboardUI* Instance() { return instance_; }

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ILeaderboardScreen.
    void Toggle(bool open) override;
    bool IsOpen() const override;
    bool IsRewardReady() override;
    bool IsRewardReady(LocalTime now);
    bool CloseTop() override;
    void Update2And3Position() override;
    void Update8And10Position() override;
    void Update5And10Position() override;
    void Update5And9Position() override;
    void EndlessRunFinished(float recordBefore, float distance) override;
    void OpenAfterEndlessRun() override;

    void OnBackBtnClicked() { Toggle(false); }
    void OnTapToContinueClick();
    void SortPlayers();
    void UpdateProgressImage();
    void Update3RandomPositions();
    void PlayerReachedFirstPlace();

    // The weekly check: resets the board when the reset time has passed; returns the next
    // reset time.
    DateTime GetWeeklyDate();
    DateTime GetWeeklyDate(LocalTime now);
    // The time left until the reset (local wall clock).
    std::chrono::microseconds GetWeeklyCoolDownTime();
    std::chrono::microseconds GetWeeklyCoolDownTime(LocalTime now);
    // The countdown's text (refreshed each frame while the board is open).
    void CalculateWeeklyTime();
    void CalculateWeeklyTime(LocalTime now);
    void ResetLeaderboard();
    std::vector<std::string> SetRandomNicknames();
    void PrepareEndlessReward();
    void FirstPlaceReward();
    const BottleData* GetAvailableSkinReward();
    void TryScheduleLeaderboardResetNotification();

    // The reset time that follows a local time: Friday 12:00 of its week, or of the next week
    // from Friday 12:00 on.
    static LocalTime NextResetAfter(LocalTime now);
    // The opponents' distances of a reset, from the top one down: each a tenth less than the
    // one above it, in whole metres.
    static std::array<float, kRows> ResetDistances(float top);
    // The countdown's text for a time left.
    static std::string FormatTimeLeft(std::chrono::microseconds left);
    // The gems of the weekly reward for a rank (0: not on the board); -1 for a value that is
    // no rank.
    static int RewardGems(int position);

  private:
    // Grows `count` distinct opponents among the rows of ranks `fromRank` to `toRank`.
    void Grow(int fromRank, int toRank, int count, int category, float cap, float minPercent,
              float maxPercent, bool needName);
    // The alternation of the growth operations: true on every second call, once the endless
    // mode has a record above 1.
    bool Alternate(int key);
    void RefreshPlayerTexts();
    void SetBadge(bool on);
    float RandomRange(float min, float max);
    IClock* Clock() const;

    Container* container_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    IPreferenceStore* prefs_ = nullptr;
    IClock* clock_ = nullptr;
    Random* random_ = nullptr;
    EventLog* events_ = nullptr;
    ConnectionBag connections_;
    bool started_ = false;

    static inline LeaderboardUI* instance_ = nullptr;
};

}  // namespace bh
