// First-time, played, unlocked, unlock-shown and badge-off flags of the game modes.
//
// Rules: each list holds a mode at most once; adding a mode already present does nothing (no
// save, no event). UnlockGameMod raises OnGameModeUnlocked and does not save; every other
// setter saves.
#pragma once

#include "data/facet.h"
#include "platform/event.h"

namespace bh {

// Each mode flag is kept as membership in one of five lists of the shared save record, while the
// "new mode unlocked" mark is a separate bool. Queries and setters work on that record directly,
// so a change shows up in the next query at once, whether or not it has been written yet. Nothing
// here takes a mode out of a list again.
class IGameModesService {
  public:
    virtual ~IGameModesService() = default;

    virtual Event<GameMode>& OnGameModeUnlocked() = 0;
    virtual void SetModePlayed(GameMode mode) = 0;
    // Also true for Endless when an older record set EndlessPlayed.
    virtual bool IsModePlayed(GameMode mode) const = 0;
    virtual bool NewGameModeUnlocked() const = 0;
    virtual void SetNewGameModeUnlocked(bool value) = 0;
    virtual bool IsModeUnlockShown(GameMode mode) const = 0;
    virtual void SetModeUnlockShown(GameMode mode) = 0;
    virtual void SetModeDisableNotification(GameMode mode) = 0;
    virtual bool IsModeDisableNotification(GameMode mode) const = 0;
    virtual bool IsFirstTime(GameMode mode) const = 0;
    virtual void SetFirstTime(GameMode mode) = 0;
    virtual void UnlockGameMod(GameMode mode) = 0;
    virtual bool IsModeUnlocked(GameMode mode) const = 0;
};

class GameModesService final : public IGameModesService, FacetBase {
  public:
    GameModesService(GameDataDto& data, SaveAllCallback saveAll)
        : FacetBase(data, std::move(saveAll)) {}

    Event<GameMode>& OnGameModeUnlocked() override { return onGameModeUnlocked_; }
    void SetModePlayed(GameMode mode) override { AddAndSave(data_.ModePlayed, mode); }
    bool IsModePlayed(GameMode mode) const override {
        // SetModePlayed never touches EndlessPlayed. With that flag set and an empty list, Endless
        // already counts as played, yet SetModePlayed(Endless) still adds it and saves.
        return Contains(data_.ModePlayed, mode) ||
               (mode == GameMode::Endless && data_.EndlessPlayed);
    }
    bool NewGameModeUnlocked() const override { return data_.NewGameModeUnlocked; }
    // Saves even when the value is unchanged. UnlockGameMod does not set this flag, so a caller
    // that wants both makes both calls.
    void SetNewGameModeUnlocked(bool value) override {
        data_.NewGameModeUnlocked = value;
        Save();
    }
    bool IsModeUnlockShown(GameMode mode) const override {
        return Contains(data_.ModeUnlockShown, mode);
    }
    void SetModeUnlockShown(GameMode mode) override { AddAndSave(data_.ModeUnlockShown, mode); }
    void SetModeDisableNotification(GameMode mode) override {
        AddAndSave(data_.ModeDisableNotification, mode);
    }
    bool IsModeDisableNotification(GameMode mode) const override {
        return Contains(data_.ModeDisableNotification, mode);
    }
    // The list holds the modes whose first time is over, so the test is inverted: with an empty
    // list every mode is a first time, and SetFirstTime(mode) turns the answer to false.
    bool IsFirstTime(GameMode mode) const override { return !Contains(data_.FirstTime, mode); }
    void SetFirstTime(GameMode mode) override { AddAndSave(data_.FirstTime, mode); }
    void UnlockGameMod(GameMode mode) override {
        // The mode is in the list before the event goes out, so a listener that asks
        // IsModeUnlocked gets true. The unlock stays in memory until some other call saves the
        // record.
        if (AddUnique(data_.UnlockedGameMods, mode)) {
            onGameModeUnlocked_.Invoke(mode);
        }
    }
    bool IsModeUnlocked(GameMode mode) const override {
        return Contains(data_.UnlockedGameMods, mode);
    }

  private:
    void AddAndSave(std::vector<GameMode>& list, GameMode mode) {
        if (AddUnique(list, mode)) {
            Save();
        }
    }
    Event<GameMode> onGameModeUnlocked_;
};

}  // namespace bh
