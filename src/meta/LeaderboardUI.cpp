/*
 * Runs the weekly board: ranks the player among stored opponents, grows those opponents, and
 * starts a new week with a payout once the target time has passed. Update drives the weekly check
 * every frame, and GetWeeklyDate does the work: it moves the target, rebuilds the opponents and
 * calls PrepareEndlessReward. The rows are only a view of the stored opponents, so growth writes
 * through a row into the store and SortPlayers then redraws. PlayerPositionWhenLeft carries the
 * rank from the last opening to the payout, so the reward must be prepared before that value is
 * overwritten.
 */
#include "meta/LeaderboardUI.h"

#include <algorithm>
#include <cmath>

#include "data/bottles_settings.h"
#include "data/game_data_service.h"
#include "data/leaderboard_service.h"
#include "gameplay/GameManager.h"
#include "meta/LeaderboardPlayer.h"
#include "meta/LeaderboardReward.h"
#include "meta/skin_rewards.h"
#include "notifications/NotificationManager.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "ui/MainMenuUI.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::microseconds;

constexpr float kTallScreen = 2350;
constexpr float kTallBackY = -90;
// A new week's best opponent starts at this distance plus a random spread: for draws from 0 to 1
// that is 144.632 to 147.496, which rounds to 144.6 to 147.5.
constexpr double kTopDistance = 143.2;
constexpr double kTopSpreadMin = 1.432;
constexpr double kTopSpreadMax = 4.296;
constexpr double kStepDown = 0.9;
constexpr float kSecondPlaceShare = 0.98f;

std::string Metres(float d) {
    return std::to_string(static_cast<long long>(std::trunc(d))) + " m";
}

}  // namespace

void LeaderboardUI::Construct(Container& container) {
    // The container is kept because the notification service is looked up at each scheduling and
    // not here.
    container_ = &container;
    gameDataService_ = container.TryResolve<IGameDataService>();
    prefs_ = container.TryResolve<IPreferenceStore>();
    clock_ = container.TryResolve<IClock>();
    random_ = container.TryResolve<Random>();
    events_ = container.TryResolve<EventLog>();
}

IClock* LeaderboardUI::Clock() const {
    return clock_;
}

void LeaderboardUI::Awake() {
    instance_ = this;
    Handle<LeaderboardUI> self(this);
    if (backBtn) {
        backBtn->onClick.AddForever([self] {
            if (LeaderboardUI* s = self.Get()) {
                s->OnBackBtnClicked();
            }
        });
    }
    if (tapToContinueBtn) {
        tapToContinueBtn->onClick.AddForever([self] {
            if (LeaderboardUI* s = self.Get()) {
                s->OnTapToContinueClick();
            }
        });
    }
    if (backBtnRect && float(GetEngine().GetInput().Screen().height) > kTallScreen) {
        Vector2 pos = backBtnRect->AnchoredPosition();
        pos.y = kTallBackY;
        backBtnRect->SetAnchoredPosition(pos);
    }
    // The handler holds the raw pointer; OnDestroy clears the connections so that a later revival
    // does not reach a destroyed board.
    connections_ += GameManager::LevelRevived().Add([this] { Update5And10Position(); });
    SortPlayers();
}

void LeaderboardUI::Start() {
    // GetWeeklyDate schedules a reminder after a reset only when this is set, so a check made
    // before Start leaves the scheduling to Start.
    started_ = true;
    // The weekly check comes first, so the reminder is for the coming reset.
    GetWeeklyDate();
    if (gameDataService_ &&
        gameDataService_->GameModesService().IsModeUnlocked(GameMode::Endless)) {
        TryScheduleLeaderboardResetNotification();
    }
    if (gameDataService_) {
        connections_ +=
            gameDataService_->GameModesService().OnGameModeUnlocked().Add([this](GameMode mode) {
                if (mode == GameMode::Endless) {
                    // The check runs before the scheduling so that an expired target is replaced
                    // first and the reminder gets the new one.
                    GetWeeklyDate();
                    TryScheduleLeaderboardResetNotification();
                }
            });
    }
}

void LeaderboardUI::OnDestroy() {
    connections_.Clear();
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void LeaderboardUI::TryScheduleLeaderboardResetNotification() {
    if (!gameDataService_) {
        return;
    }
    // A service registered in the container wins over the NotificationManager instance. With
    // neither, nothing is scheduled.
    ILeaderboardNotifications* notes =
        container_ ? container_->TryResolve<ILeaderboardNotifications>() : nullptr;
    if (!notes) {
        notes = NotificationManager::Instance();
    }
    if (notes) {
        notes->PrepareLeaderboardResetNotification(
            gameDataService_->LeaderboardService().TargetWeeklyLeaderboardTime(),
            "leaderboard_reset");
    }
}

// --- opening and closing ----------------------------------------------------------------------

bool LeaderboardUI::IsOpen() const {
    return root && root->ActiveSelf();
}

void LeaderboardUI::Toggle(bool open) {
    uikit::SetActive(root, open);
    // Closing stores nothing: the rank the player saw was already saved when the board opened.
    if (!open) {
        return;
    }
    // A week that ended is reset (and paid) before the board is shown, so a reward is paid
    // once.
    CalculateWeeklyTime();
    if (firstLeaderboardOpen) {
        // Clearing the flag makes this growth happen at one opening only; later openings don't
        // repeat it.
        firstLeaderboardOpen = false;
        Update3RandomPositions();
    }
    // This refreshes playerDistance, which SortPlayers compares with the opponents, so the two
    // calls can't be swapped.
    RefreshPlayerTexts();
    SortPlayers();
    if (EndlessRewardReady && gameDataService_) {
        // The payout reads PlayerPositionWhenLeft, so it has to come before the value is set to 0
        // and before the new rank is stored below.
        PrepareEndlessReward();
        gameDataService_->EndlessMode().SetPlayerPositionWhenLeft(0);
        SortPlayers();
        EndlessRewardReady = false;
    }
    if (gameDataService_) {
        // Stores the rank just shown, 0 when the player is not on the board. The weekly reward is
        // paid for this value, not for a rank reached later without opening the board.
        gameDataService_->EndlessMode().SetPlayerPositionWhenLeft(playerPosition);
    }
}

// Uses up one Back press: the reward window goes first, the board on the next press. False tells
// the caller that nothing was open here.
bool LeaderboardUI::CloseTop() {
    if (rewardUI && rewardUI->ActiveSelf() && IsOpen()) {
        OnTapToContinueClick();
        return true;
    }
    if (IsOpen()) {
        Toggle(false);
        return true;
    }
    return false;
}

void LeaderboardUI::OnTapToContinueClick() {
    uikit::SetActive(rewardUI, false);
    uikit::SetActive(bottleObj, true);
    EndlessRewardReady = false;
    SetBadge(false);
}

void LeaderboardUI::SetBadge(bool on) {
    if (MainMenuUI* menu = MainMenuUI::Instance()) {
        menu->ToggleLeaderboardNotification(on);
    }
}

void LeaderboardUI::RefreshPlayerTexts() {
    if (!gameDataService_) {
        return;
    }
    IEndlessMode& endless = gameDataService_->EndlessMode();
    // playerDistance is a cached copy of this week's record. A change of the record shows in the
    // ranking only after this copy is renewed.
    playerDistance = endless.EndlessModeRecord();
    playerName = prefs_ ? prefs_->GetString(LeaderboardService::kNicknameKey, "") : "";
    if (playerNameText) {
        playerNameText->SetText(playerName);
    }
    if (playerPersonalBestDistance) {
        playerPersonalBestDistance->SetText(Metres(endless.EndlessModeRecordEver()));
    }
    if (currentPlayerDistanceText) {
        currentPlayerDistanceText->SetText(Metres(endless.EndlessModeRecord()));
    }
}

// --- the endless run and the game-over flow ---------------------------------------------------

void LeaderboardUI::EndlessRunFinished(float recordBefore, float distance) {
    TmpPlayerDistance = recordBefore;
    TmpPlayerDistanceSession = distance;
    // Until this is cleared, a weekly reset also enters the session's distance in the new week's
    // board.
    FinishedEndless = true;
}

void LeaderboardUI::OpenAfterEndlessRun() {
    Toggle(true);
    // The arrows compare each row's rank with the last one, so they need the ranks that Toggle has
    // just sorted.
    UpdateProgressImage();
    // The run has fed this week's board (and the new week's, when it ended over the reset).
    FinishedEndless = false;
}

// --- sorting ----------------------------------------------------------------------------------

void LeaderboardUI::SortPlayers() {
    // Until the endless mode has been played the rows are left exactly as they are, and
    // playerPosition keeps its value.
    if (!gameDataService_ ||
        !gameDataService_->GameModesService().IsModePlayed(GameMode::Endless)) {
        return;
    }
    if (playerNumberText) {
        playerNumberText->SetText(std::to_string(kNotOnBoard));
    }
    struct Entry {
        std::string name;
        float distance;
        bool player;
    };
    IEndlessMode& endless = gameDataService_->EndlessMode();
    std::vector<Entry> entries;
    bool reached = false;
    for (const auto& [name, distance] : endless.EndlessOpponents()) {
        entries.push_back({name, distance, false});
        // The player joins the board by matching at least one opponent. Against 100, 90 and 80 a
        // record of 80 is enough, while 79 stays off.
        reached = reached || playerDistance >= distance;
    }
    const std::string nickname =
        prefs_ ? prefs_->GetString(LeaderboardService::kNicknameKey, "") : "";
    // While a reward is pending the player is left out of the ranking. PrepareEndlessReward
    // therefore clears the flag before it sorts.
    if (!EndlessRewardReady && reached) {
        entries.push_back({nickname, playerDistance, true});
    }
    // The best first; on a tie the player ranks above the opponent they reached.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.distance != b.distance) {
            return a.distance > b.distance;
        }
        return a.player && !b.player;
    });
    // Ten opponents and the player make eleven entries. The lowest one is cut from the view only;
    // its distance stays in the stored opponents.
    if (entries.size() > size_t(kRows)) {
        entries.resize(size_t(kRows));
    }
    int found = 0;
    for (size_t r = 0; r < players.size(); ++r) {
        LeaderboardPlayer* row = players[r];
        if (!row) {
            continue;
        }
        // The order matters: ResetPlayer sets the base colours, SetParameters fills the row and
        // clears the player mark, and SetIsPlayer then marks and highlights the player's row.
        row->ResetPlayer();
        const bool filled = r < entries.size();
        row->gameObject().SetActive(filled);
        if (!filled) {
            continue;
        }
        const Entry& e = entries[r];
        // Row 0 passes position 9, which the row turns into rank 1; row 9 passes 0 for rank 10.
        row->SetParameters(e.distance, e.name, kRows - 1 - int(r));
        if (e.player) {
            row->SetIsPlayer(endless.EndlessModeRecord());
            found = int(r) + 1;
        }
    }
    playerPosition = found;
    if (leaderboardPlayer) {
        // The player's separate row is filled even off the board: 10 - 11 = -1, which the row
        // turns into rank 11.
        leaderboardPlayer->SetParameters(playerDistance, nickname,
                                         kRows - (found == 0 ? kNotOnBoard : found));
        leaderboardPlayer->SetIsPlayer(endless.EndlessModeRecord());
    }
    if (found != 0 && playerNumberText) {
        playerNumberText->SetText(std::to_string(found) + ".");
    }
    // A sort that finds the player first is more than a redraw: it also changes stored opponents.
    // The changed distances affect the order at the next sort.
    if (found == 1) {
        PlayerReachedFirstPlace();
    }
}

void LeaderboardUI::UpdateProgressImage() {
    // Without game data the comparison is with 11, so a place on the board counts as a better
    // rank.
    const int last =
        gameDataService_ ? gameDataService_->EndlessMode().LastPlayerPosition() : kNotOnBoard;
    for (LeaderboardPlayer* row : players) {
        if (row) {
            row->SetProgressImage(last);
        }
    }
    if (leaderboardPlayer) {
        leaderboardPlayer->SetProgressImage(last);
    }
}

// --- growth -----------------------------------------------------------------------------------

float LeaderboardUI::RandomRange(float min, float max) {
    // Without a random source the result is the lower bound, so growth still happens at its
    // smallest step.
    return random_ ? random_->Range(min, max) : min;
}

// Grows up to count different opponents drawn from the ranks fromRank to toRank, both included.
// Hidden rows and the player's row are not drawn. Category 0 has no daily limit; other categories
// look up today's result by nickname and record the new percentage after growing.
void LeaderboardUI::Grow(int fromRank, int toRank, int count, int category, float cap,
                         float minPercent, float maxPercent, bool needName) {
    std::vector<LeaderboardPlayer*> candidates;
    for (int rank = fromRank; rank <= toRank && rank <= int(players.size()); ++rank) {
        LeaderboardPlayer* row = players[size_t(rank - 1)];
        if (row && row->gameObject().ActiveSelf() && !row->IsPlayer) {
            candidates.push_back(row);
        }
    }
    ILeaderboardService* board =
        gameDataService_ ? &gameDataService_->LeaderboardService() : nullptr;
    for (int i = 0; i < count && !candidates.empty(); ++i) {
        const int pick = random_ ? random_->Range(0, int(candidates.size())) : 0;
        LeaderboardPlayer* row = candidates[size_t(pick)];
        // A drawn row leaves the list, so one call can't grow it twice. A row skipped below has
        // still used one of the count draws, so fewer rows than count may grow.
        candidates.erase(candidates.begin() + pick);
        const std::string name = row->GetNickname();
        if (needName && name.empty()) {
            continue;
        }
        if (category == 0) {
            row->UpdateDistance(RandomRange(minPercent, maxPercent));
            continue;
        }
        // The limit is tested before growing, not after: a row just under the cap still gets its
        // whole percentage.
        if (board && board->PlayerResultToday(category, name) >= cap) {
            continue;
        }
        const float percent = RandomRange(minPercent, maxPercent);
        row->UpdateDistance(percent);
        if (board) {
            board->UpdatePlayerResultToday(category, name, percent);
        }
    }
}

// Lets every second call through for each key, once the best record ever is above 1. From a
// cleared flag the calls answer false, true, false, true. Calls below that record leave the flag
// alone.
bool LeaderboardUI::Alternate(int key) {
    if (!gameDataService_ || gameDataService_->EndlessMode().EndlessModeRecordEver() <= 1) {
        return false;
    }
    bool& flag = UpdateLeaderboard[key];
    if (!flag) {
        flag = true;
        return false;
    }
    flag = false;
    return true;
}

void LeaderboardUI::Update3RandomPositions() {
    // Three rows of ranks 3 to 8 grow by 1 to 7 percent, under category 1 with a cap of 71. Each
    // of these updaters passes its own category number, so their daily results are looked up
    // separately.
    Grow(3, 8, 3, 1, 71, 1, 7, false);
    SortPlayers();
}

void LeaderboardUI::Update2And3Position() {
    // The alternation returns before the sort as well, so a skipped call leaves both the distances
    // and the rows alone.
    if (!Alternate(1)) {
        return;
    }
    // Two draws from two ranks try both rows; one is left out when it is the player's, hidden or
    // at the cap.
    Grow(2, 3, 2, 2, 35, 1, 4, false);
    SortPlayers();
}

void LeaderboardUI::Update8And10Position() {
    if (!Alternate(2)) {
        return;
    }
    Grow(8, 10, 1, 3, 143, 2, 10, false);
    SortPlayers();
}

void LeaderboardUI::Update5And10Position() {
    if (!Alternate(3)) {
        return;
    }
    // Awake ties this to level revivals, and through the alternation only every second one makes
    // two of ranks 5 to 10 grow.
    Grow(5, 10, 2, 4, 143, 2, 5, false);
    SortPlayers();
}

void LeaderboardUI::Update5And9Position() {
    if (!Alternate(4)) {
        return;
    }
    // The last argument skips rows without a nickname, which could not be told apart in the daily
    // results.
    Grow(5, 9, 2, 5, 143, 1, 2, true);
    SortPlayers();
}

void LeaderboardUI::PlayerReachedFirstPlace() {
    if (!gameDataService_) {
        return;
    }
    if (players.size() > 1 && players[1] && players[1]->gameObject().ActiveSelf()) {
        // Puts the runner-up at 98 percent of the player's record whatever it had before: a record
        // of 200 gives 196.
        players[1]->ForceUpdateDistance(gameDataService_->EndlessMode().EndlessModeRecord() *
                                        kSecondPlaceShare);
    }
    // Ranks 8 to 10 all grow, without a daily cap.
    Grow(8, 10, 3, 0, 0, 1, 3, false);
}

// --- the week ---------------------------------------------------------------------------------

LocalTime LeaderboardUI::NextResetAfter(LocalTime now) {
    const auto today = std::chrono::floor<days>(now);
    const std::chrono::weekday wd{std::chrono::local_days(today)};
    // Days from today to Friday.
    int add = (5 - int(wd.c_encoding()) + 7) % 7;
    // Sunday encodes as 0, so Wednesday (3) gives (5 - 3 + 7) % 7 = 2 days and Saturday (6) gives
    // 6. Friday gives 0 and keeps today up to and including 12:00; any later moment moves on to
    // the next Friday.
    if (add == 0 && now > today + hours(12)) {
        add = 7;
    }
    return LocalTime(today + days(add) + hours(12));
}

DateTime LeaderboardUI::GetWeeklyDate() {
    return clock_ ? GetWeeklyDate(clock_->LocalNow()) : DateTime::MinValue();
}

// Returns the time of the next reset, and first carries out a reset that has fallen due. Callers
// that only want the date therefore may also change the opponents, pay a reward and open its
// window.
DateTime LeaderboardUI::GetWeeklyDate(LocalTime now) {
    if (!gameDataService_) {
        return DateTime::MinValue();
    }
    ILeaderboardService& board = gameDataService_->LeaderboardService();
    if (DateTime::FromLocal(now) > board.TargetWeeklyLeaderboardTime()) {
        IEndlessMode& endless = gameDataService_->EndlessMode();
        // The record has to be read here, because ResetLeaderboard below sets it to 0. A week
        // without a record is reset with no reward flagged by this check.
        if (endless.EndlessModeRecord() > 0) {
            EndlessRewardReady = true;
            TmpPlayerDistance = endless.EndlessModeRecord();
        }
        // Counting from now and not from the old target means that several missed weeks cause one
        // reset. Storing it keeps the next frame's check from resetting again.
        board.SetTargetWeeklyLeaderboardTime(DateTime::FromLocal(NextResetAfter(now)));
        ResetLeaderboard();
        if (EndlessRewardReady) {
            SetBadge(true);
            PrepareEndlessReward();
            // The new week's board has not been seen yet.
            endless.SetPlayerPositionWhenLeft(0);
        }
        // Every reset has its reminder (the first one of a save is scheduled at start).
        if (started_ && gameDataService_->GameModesService().IsModeUnlocked(GameMode::Endless)) {
            TryScheduleLeaderboardResetNotification();
        }
    }
    return board.TargetWeeklyLeaderboardTime();
}

std::chrono::microseconds LeaderboardUI::GetWeeklyCoolDownTime() {
    return clock_ ? GetWeeklyCoolDownTime(clock_->LocalNow()) : microseconds(0);
}

std::chrono::microseconds LeaderboardUI::GetWeeklyCoolDownTime(LocalTime now) {
    // The date is fetched first and may trigger the reset, so the difference is taken to the new
    // target and not to the one just passed.
    weeklyTaskTimeSpan = GetWeeklyDate(now).AsLocalTime() - now;
    return weeklyTaskTimeSpan;
}

std::string LeaderboardUI::FormatTimeLeft(std::chrono::microseconds left) {
    using std::chrono::duration_cast;
    // A negative span is shown as zero, so the text never counts below "0h 0m 0s".
    if (left < microseconds(0)) {
        left = microseconds(0);
    }
    const auto d = duration_cast<days>(left);
    const auto h = duration_cast<hours>(left - d);
    std::string text = "Reward & reset - ";
    // From one day up the text drops minutes and seconds: 2 days, 5 hours and 30 minutes read "2d
    // 5 h", while 5 hours, 3 minutes and 9 seconds read "5h 3m 9s".
    if (d.count() > 0) {
        return text + std::to_string(d.count()) + "d " + std::to_string(h.count()) + " h";
    }
    const auto m = duration_cast<std::chrono::minutes>(left - d - h);
    const auto s = duration_cast<std::chrono::seconds>(left - d - h - m);
    return text + std::to_string(h.count()) + "h " + std::to_string(m.count()) + "m " +
           std::to_string(s.count()) + "s";
}

void LeaderboardUI::CalculateWeeklyTime() {
    if (clock_) {
        CalculateWeeklyTime(clock_->LocalNow());
    }
}

void LeaderboardUI::CalculateWeeklyTime(LocalTime now) {
    const auto left = GetWeeklyCoolDownTime(now);
    if (resetTimerText) {
        // The text changes once a second at most; an unchanged one is not laid out again.
        std::string text = FormatTimeLeft(left);
        if (text != resetTimerText->GetText()) {
            resetTimerText->SetText(std::move(text));
        }
    }
}

std::vector<std::string> LeaderboardUI::SetRandomNicknames() {
    std::vector<std::string> pool = playerNicknames;
    std::vector<std::string> picked;
    // A drawn entry is removed from the copy, so no entry is drawn twice. The loop ends early when
    // the list holds fewer than ten, and the caller has to cope with a short result.
    while (int(picked.size()) < kRows && !pool.empty()) {
        const int i = random_ ? random_->Range(0, int(pool.size())) : 0;
        picked.push_back(pool[size_t(i)]);
        pool.erase(pool.begin() + i);
    }
    return picked;
}

void LeaderboardUI::ResetLeaderboard() {
    if (!gameDataService_) {
        return;
    }
    const double spread =
        random_ ? kTopSpreadMin + (kTopSpreadMax - kTopSpreadMin) * double(random_->Value())
                : kTopSpreadMin;
    // One decimal, halves to even (the default rounding mode).
    const float top = float(std::nearbyint((kTopDistance + spread) * 10.0) / 10.0);
    const std::vector<std::string> names = SetRandomNicknames();
    IEndlessMode& endless = gameDataService_->EndlessMode();
    OrderedMap<std::string, float>& opponents = endless.EndlessOpponents();
    // From here on last week is gone from the store. What the payout needs, the flag and the
    // distance, must have been taken before this call.
    opponents.clear();
    endless.SetEndlessModeRecord(0);
    endless.SetLastPlayerPosition(kNotOnBoard);
    playerPosition = 0;  // a fresh board has no player on it
    const auto distances = ResetDistances(top);
    for (size_t r = 0; r < size_t(kRows); ++r) {
        const float d = distances[r];
        LeaderboardPlayer* row = r < players.size() ? players[r] : nullptr;
        const bool named = r < names.size();
        if (row) {
            row->ResetPlayer();
            // Rows without a name are hidden, and no opponent is stored for them.
            row->gameObject().SetActive(named);
        }
        if (named) {
            if (row) {
                row->SetParameters(d, names[r], kRows - 1 - int(r));
            }
            // The nickname is the key, so two equal names in the list would leave a single
            // opponent, with the later and lower distance.
            opponents[names[r]] = d;
        }
    }
    if (names.size() < size_t(kRows)) {
        Log::Error("leaderboard: {} opponent names for {} rows; the rows left over stay empty",
                   names.size(), kRows);
    }
    // A second draw, as every reset makes one.
    SetRandomNicknames();
    gameDataService_->LeaderboardService().SaveProgress();
}

std::array<float, LeaderboardUI::kRows> LeaderboardUI::ResetDistances(float top) {
    std::array<float, kRows> d{};
    d[0] = top;
    for (size_t r = 1; r < d.size(); ++r) {
        // Only the first distance keeps its decimal: from 145.2 the next ones are 130, 117 and
        // 105.
        d[r] = float(std::trunc(kStepDown * double(d[r - 1])));
    }
    return d;
}

int LeaderboardUI::RewardGems(int position) {
    if (position == 0) {
        return 50;
    }
    if (position == 1 || position == 2) {
        return 500;
    }
    if (position == 3) {
        return 400;
    }
    if (position >= 4 && position <= 7) {
        return 300;
    }
    if (position >= 8 && position <= 10) {
        return 200;
    }
    // This marks a rank outside 0 to 10; PrepareEndlessReward then keeps the gem amount it already
    // had.
    return -1;
}

// Pays the ended week's reward and shows it. The rank comes from PlayerPositionWhenLeft, so the
// caller may clear that value only after this returns.
void LeaderboardUI::PrepareEndlessReward() {
    if (!gameDataService_) {
        return;
    }
    IEndlessMode& endless = gameDataService_->EndlessMode();
    const int position = endless.PlayerPositionWhenLeft();
    Log::Info("leaderboard reward: position {}, distance {}", position, TmpPlayerDistance);
    // The bottle of an earlier reward must not carry over: only first place fills this again, and
    // the unlock below goes by it.
    bottleData = nullptr;
    if (const int gems = RewardGems(position); gems >= 0) {
        gemReward = gems;
    }
    if (position == 1) {
        FirstPlaceReward();
    }
    gameDataService_->PlayerProgressService().AddGems(gemReward);
    uikit::SetActive(rewardUI, true);
    uikit::SetActive(bottleObj, false);
    if (leaderboardReward) {
        // The panel reads PlayerPositionWhenLeft itself, so the rank it shows is the one just used
        // for the gems.
        leaderboardReward->SetRewardParameters(gemReward, bottleData);
    }
    // The unlock follows the choice, because FirstPlaceReward tests whether UniqueSkin2 is still
    // locked.
    if (bottleData) {
        gameDataService_->BottleService().SetIsUnlockedBottle(
            bottleData->bottleType, true, "endless_unique_reward", "endless_reward");
    }
    if (events_) {
        events_->Write("reward",
                       {{"kind", "leaderboard"},
                        {"position", position},
                        {"gems", gemReward},
                        {"bottle", bottleData ? std::string(BottleTypeName(bottleData->bottleType))
                                              : std::string()}});
    }
    SetBadge(false);
    // Cleared before the sort further down, which would otherwise leave the player off the new
    // board.
    EndlessRewardReady = false;
    RefreshPlayerTexts();
    for (LeaderboardPlayer* row : players) {
        if (row) {
            row->ResetProgressImage();
        }
    }
    if (FinishedEndless) {
        // The run that ended over the reset counts for the new week too.
        endless.IsNewEndlessRecord(TmpPlayerDistanceSession);
        if (currentPlayerDistanceText) {
            currentPlayerDistanceText->SetText(Metres(TmpPlayerDistanceSession));
        }
        // The record is read back after the run was entered, since SortPlayers ranks by this
        // cached copy and not by the store.
        playerDistance = endless.EndlessModeRecord();
        SortPlayers();
    }
    FinishedEndless = false;
}

void LeaderboardUI::FirstPlaceReward() {
    if (!gameDataService_ || !bottlesSettings) {
        return;
    }
    // First place wins UniqueSkin2 while it is locked. If it is already owned, or the settings
    // have no data for it, the choice falls to another skin.
    if (!gameDataService_->BottleService().IsBottleUnlocked(EBottleType::UniqueSkin2)) {
        bottleData = bottlesSettings->GetBottleData(EBottleType::UniqueSkin2);
        if (bottleData) {
            return;
        }
    }
    // A null result is accepted: the reward then consists of the gems alone.
    bottleData = GetAvailableSkinReward();
}

const BottleData* LeaderboardUI::GetAvailableSkinReward() {
    return PickLockedGemSkin(bottlesSettings, gameDataService_, random_);
}

bool LeaderboardUI::IsRewardReady() {
    // The record first: without one no reward is due, and the clock is not read.
    if (!gameDataService_ || !clock_ ||
        !(gameDataService_->EndlessMode().EndlessModeRecord() > 0)) {
        return false;
    }
    return IsRewardReady(clock_->LocalNow());
}

// Asking has a side effect: a true answer also sets EndlessRewardReady, which takes the player out
// of SortPlayers until the reward is prepared. A false answer does not clear the flag.
bool LeaderboardUI::IsRewardReady(LocalTime now) {
    if (!gameDataService_) {
        return false;
    }
    const bool ready = gameDataService_->EndlessMode().EndlessModeRecord() > 0 &&
                       DateTime::FromLocal(now) >
                           gameDataService_->LeaderboardService().TargetWeeklyLeaderboardTime();
    if (ready) {
        EndlessRewardReady = true;
    }
    return ready;
}

// --- each frame -------------------------------------------------------------------------------

void LeaderboardUI::Update() {
    if (!clock_) {
        return;
    }
    // One reading of the clock serves the frame. The countdown is only seen while the board is
    // open; the weekly check runs either way.
    const LocalTime now = clock_->LocalNow();
    // Both branches reach GetWeeklyDate, so a week can end with the board closed; the open branch
    // also renews the countdown.
    if (IsOpen()) {
        CalculateWeeklyTime(now);
    } else {
        GetWeeklyDate(now);
    }
    const Input& input = GetEngine().GetInput();
    if (input.GetKeyDown("R")) {
        PrepareEndlessReward();
    }
    if (input.GetKeyDown("1")) {
        Update3RandomPositions();
    }
    if (input.GetKeyDown("2")) {
        Update2And3Position();
    }
    if (input.GetKeyDown("3")) {
        Update8And10Position();
    }
    if (input.GetKeyDown("4")) {
        Update5And10Position();
    }
    if (input.GetKeyDown("5")) {
        Update5And9Position();
    }
    const bool pending = rewardUI && rewardUI->ActiveSelf();
    // The window test comes first, so while a reward is on screen IsRewardReady is not called and
    // can't set its flag, and this branch starts no second payout.
    if (!pending && IsRewardReady(now)) {
        PrepareEndlessReward();
    }
}

}  // namespace bh
