// The small facets of the save record: the consent flags, the A/B labels, the ads master switch
// and the VIP camera-mode toggle.
//
// Rules: the consent setters and the HEA setter only store (the next save writes them); the A/B
// setters, AdsEnabled and VipModeEnabled save; VipModeEnabled raises OnVipModeChanged between
// storing and saving.
#pragma once

#include <optional>

#include "data/facet.h"
#include "platform/event.h"

namespace bh {

// Has no save method, so code that holds only this interface leaves the writing to someone else.
class IConsent {
  public:
    virtual ~IConsent() = default;
    virtual bool AnalyticsConsent() const = 0;
    virtual void SetAnalyticsConsent(bool value) = 0;
    virtual bool AdvertisingConsent() const = 0;
    virtual void SetAdvertisingConsent(bool value) = 0;
};

// FacetBase is a private base here, so outside code cannot use this object as a FacetBase and asks
// for a save through SaveProgress.
class Consent final : public IConsent, FacetBase {
  public:
    Consent(GameDataDto& data, SaveAllCallback saveAll) : FacetBase(data, std::move(saveAll)) {}
    bool AnalyticsConsent() const override { return data_.AnalyticsConsent; }
    void SetAnalyticsConsent(bool value) override { data_.AnalyticsConsent = value; }
    bool AdvertisingConsent() const override { return data_.AdvertisingConsent; }
    void SetAdvertisingConsent(bool value) override { data_.AdvertisingConsent = value; }
    // Setting both flags and then calling this costs one save for the pair.
    void SaveProgress() { Save(); }
};

class IABTesting {
  public:
    virtual ~IABTesting() = default;
    // Test name, ":" and group; the "ab_group" value of the analytics events.
    virtual const Text& CombinedAB() const = 0;
    // Independent of the other two labels: setting the group or the test name does not rebuild
    // this text, so the caller must keep the three in step.
    virtual void SetCombinedAB(Text value) = 0;
    virtual const Text& CurrentABGroup() const = 0;
    virtual void SetCurrentABGroup(Text value) = 0;
    virtual const Text& CurrentABTestName() const = 0;
    virtual void SetCurrentABTestName(Text value) = 0;
};

// The getters return references into the save record. A reference kept across a later setter call
// shows the new text, so copy it if the old label is still needed.
class ABTesting final : public IABTesting, FacetBase {
  public:
    ABTesting(GameDataDto& data, SaveAllCallback saveAll) : FacetBase(data, std::move(saveAll)) {}
    const Text& CombinedAB() const override { return data_.CombinedAB; }
    void SetCombinedAB(Text value) override { Store(data_.CombinedAB, std::move(value)); }
    const Text& CurrentABGroup() const override { return data_.CurrentABGroup; }
    void SetCurrentABGroup(Text value) override { Store(data_.CurrentABGroup, std::move(value)); }
    const Text& CurrentABTestName() const override { return data_.CurrentABTestName; }
    void SetCurrentABTestName(Text value) override {
        Store(data_.CurrentABTestName, std::move(value));
    }
    void SaveProgress() { Save(); }

  private:
    // The member is a field of the save record, filled before Save so that the new text is
    // included. Changing all three labels through the setters saves three times.
    void Store(Text& member, Text value) {
        member = std::move(value);
        Save();
    }
};

class IAdsOptions {
  public:
    virtual ~IAdsOptions() = default;
    virtual Event<>& OnDisableAds() = 0;
    virtual bool AdsEnabled() const = 0;
    virtual void SetAdsEnabled(bool value) = 0;
    // Has three states: unset, false and true. Test for a value first, since treating unset as
    // false loses the difference.
    virtual std::optional<bool> HEA() const = 0;
    virtual void SetHEA(std::optional<bool> value) = 0;
};

class AdsOptions final : public IAdsOptions, FacetBase {
  public:
    AdsOptions(GameDataDto& data, SaveAllCallback saveAll) : FacetBase(data, std::move(saveAll)) {}
    Event<>& OnDisableAds() override { return onDisableAds_; }
    bool AdsEnabled() const override { return data_.AdsEnabled; }
    // There is no check for a change, so storing the same value saves again.
    void SetAdsEnabled(bool value) override {
        data_.AdsEnabled = value;
        Save();
    }
    std::optional<bool> HEA() const override { return data_.HEA; }
    // Passing std::nullopt puts the value back to unset.
    void SetHEA(std::optional<bool> value) override { data_.HEA = value; }
    void SaveProgress() { Save(); }

  private:
    Event<> onDisableAds_;
};

class IInApp {
  public:
    virtual ~IInApp() = default;
    virtual Event<bool>& OnVipModeChanged() = 0;
    virtual bool VipModeEnabled() const = 0;
    virtual void SetVipModeEnabled(bool value) = 0;
};

// Keeps the flag in the save record but the event in this object, so subscriptions belong to the
// object and are not saved with the flag.
class InApp final : public IInApp, FacetBase {
  public:
    InApp(GameDataDto& data, SaveAllCallback saveAll) : FacetBase(data, std::move(saveAll)) {}
    Event<bool>& OnVipModeChanged() override { return onVipModeChanged_; }
    bool VipModeEnabled() const override { return data_.VipModeEnabled; }
    void SetVipModeEnabled(bool value) override {
        data_.VipModeEnabled = value;
        // Listeners run with the new value already in the record, and the save after them also
        // covers changes they make to the record. The event is raised even when the value equals
        // the old one, so it does not prove a change.
        onVipModeChanged_.Invoke(value);
        Save();
    }
    void SaveProgress() { Save(); }

  private:
    Event<bool> onVipModeChanged_;
};

}  // namespace bh
