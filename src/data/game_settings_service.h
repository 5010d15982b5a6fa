// Sound, vibration and the rate-us bookkeeping of the save record.
//
// Rules: every setter stores and saves, even when the value does not change; the SoundIsOn
// setter raises OnSoundStateChanged between storing and saving.
#pragma once

#include "data/facet.h"
#include "platform/event.h"

namespace bh {

// Getters read straight from the shared save record and setters write into it, so a new value is
// visible at once even when the write itself is deferred. Sound is the one setting that also
// notifies listeners; the other setters go through one store-then-save helper.
class IGameSettingsService {
  public:
    virtual ~IGameSettingsService() = default;

    virtual Event<bool>& OnSoundStateChanged() = 0;
    virtual void SaveProgress() = 0;
    virtual bool Rated5Stars() const = 0;
    virtual void SetRated5Stars(bool value) = 0;
    virtual bool RatedAlready() const = 0;
    virtual void SetRatedAlready(bool value) = 0;
    virtual int RateUsShown() const = 0;
    virtual void SetRateUsShown(int value) = 0;
    virtual DateTime LastTimeRateUsRequested() const = 0;
    virtual void SetLastTimeRateUsRequested(DateTime value) = 0;
    virtual bool SoundIsOn() const = 0;
    virtual void SetSoundIsOn(bool value) = 0;
    virtual bool VibroIsOn() const = 0;
    virtual void SetVibroIsOn(bool value) = 0;
    virtual bool ReviewShowed() const = 0;
    virtual void SetReviewShowed(bool value) = 0;
};

class GameSettingsService final : public IGameSettingsService, FacetBase {
  public:
    GameSettingsService(GameDataDto& data, SaveAllCallback saveAll)
        : FacetBase(data, std::move(saveAll)) {}

    Event<bool>& OnSoundStateChanged() override { return onSoundStateChanged_; }
    // Asks for a save without changing a member, for changes already made to the record.
    void SaveProgress() override { Save(); }
    bool Rated5Stars() const override { return data_.Rated5Stars; }
    void SetRated5Stars(bool value) override { Store(data_.Rated5Stars, value); }
    bool RatedAlready() const override { return data_.RatedAlready; }
    void SetRatedAlready(bool value) override { Store(data_.RatedAlready, value); }
    int RateUsShown() const override { return data_.RateUsShown; }
    // Stores the given count as it is, with no range check and no adding up: to count one more
    // showing after 2, the caller passes 3.
    void SetRateUsShown(int value) override { Store(data_.RateUsShown, value); }
    DateTime LastTimeRateUsRequested() const override { return data_.LastTimeRateUsRequested; }
    void SetLastTimeRateUsRequested(DateTime value) override {
        Store(data_.LastTimeRateUsRequested, value);
    }
    bool SoundIsOn() const override { return data_.SoundIsOn; }
    void SetSoundIsOn(bool value) override {
        // Stored before the event, so a listener that reads SoundIsOn gets the new value. Saving
        // last means that a write made at once also holds what listeners changed in the record.
        // There is no check for an equal value, so a listener that calls this setter again
        // re-enters it.
        data_.SoundIsOn = value;
        onSoundStateChanged_.Invoke(value);
        Save();
    }
    bool VibroIsOn() const override { return data_.VibroIsOn; }
    void SetVibroIsOn(bool value) override { Store(data_.VibroIsOn, value); }
    bool ReviewShowed() const override { return data_.ReviewShowed; }
    void SetReviewShowed(bool value) override { Store(data_.ReviewShowed, value); }

  private:
    // T is deduced from both arguments, so the value must have exactly the member's type. The
    // assignment comes first because Save may write the record immediately.
    template <class T>
    void Store(T& member, T value) {
        member = value;
        Save();
    }
    Event<bool> onSoundStateChanged_;
};

}  // namespace bh
