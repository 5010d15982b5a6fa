// The steps of the consent flow: the initialisation of the consent platform, the privacy window,
// the consent platform's first layer (from the flow and from the settings) and the tracking
// authorisation steps, which are never ready on this platform.
//
// Rules: steps run on the main thread and wait by checking once per frame; the consent platform's
// callbacks only store what they bring. A step never waits for the platform without a limit
// (20 s online, 5 s offline); it waits for the player's own answer without one. When the platform
// cannot show its first layer the wait ends with a logged error.
#pragma once

#include <memory>
#include <string>

#include "platform/async.h"

namespace bh {

class EventLog;
class IConsentPlatform;
class INetworkReachability;
class UserConsentContext;
class UserConsentLocalization;
class UserConsentManager;
struct Time;
struct UserConsentSettings;
struct CmpConsent;

// What a step works with.
struct ConsentStepEnv {
    UserConsentManager& manager;
    const UserConsentSettings& settings;
    UserConsentLocalization& localization;
    std::shared_ptr<UserConsentContext> context;
    IConsentPlatform& platform;
    INetworkReachability& network;
    const Time& time;
    EventLog* events = nullptr;
};

enum class AttAuthorizationStatus { NotDetermined = 0, Authorised = 1, Denied = 2, Restricted = 3 };

class BaseStep {
  public:
    virtual ~BaseStep() = default;
    virtual const char* TypeName() const = 0;
    virtual bool IsStepReadyToDo(const UserConsentContext& context) const = 0;
    virtual Task<> DoStep(ConsentStepEnv& env) = 0;
};

class InitStep final : public BaseStep {
  public:
    const char* TypeName() const override { return "InitStep"; }
    bool IsStepReadyToDo(const UserConsentContext&) const override { return true; }
    Task<> DoStep(ConsentStepEnv& env) override;
};

class GdprStep final : public BaseStep {
  public:
    const char* TypeName() const override { return "GdprStep"; }
    bool IsStepReadyToDo(const UserConsentContext&) const override { return true; }
    Task<> DoStep(ConsentStepEnv& env) override;
    void ShowIosNativeDialog();
};

class CmpStep final : public BaseStep {
  public:
    static constexpr double MaxTimeWaitingCmp = 20.0;
    const char* TypeName() const override { return "CmpStep"; }
    bool IsStepReadyToDo(const UserConsentContext&) const override { return true; }
    Task<> DoStep(ConsentStepEnv& env) override;
    double TimeWaiting() const { return timeWaitingCmpStep_; }

  private:
    double timeWaitingCmpStep_ = 0;
};

class SettingsCmpStep final : public BaseStep {
  public:
    const char* TypeName() const override { return "SettingsCmpStep"; }
    bool IsStepReadyToDo(const UserConsentContext& context) const override;
    Task<> DoStep(ConsentStepEnv& env) override;
    bool IsShowing() const { return *isShowing_; }

  private:
    // Shared with the running step's guard, which may be destroyed after the step.
    std::shared_ptr<bool> isShowing_ = std::make_shared<bool>(false);
};

class AttStep : public BaseStep {
  public:
    const char* TypeName() const override { return "AttStep"; }
    bool IsStepReadyToDo(const UserConsentContext&) const override { return false; }
    Task<> DoStep(ConsentStepEnv& env) override;
    bool callAttOnlyOnDemand = false;
};

class PrewarmedAttStep final : public AttStep {
  public:
    const char* TypeName() const override { return "PrewarmedAttStep"; }
    Task<> DoStep(ConsentStepEnv& env) override;

  private:
    AttAuthorizationStatus attConsent_ = AttAuthorizationStatus::NotDetermined;
};

// The step of a type name; null when unknown.
std::unique_ptr<BaseStep> CreateStep(const std::string& typeName);

// Shows the first layer and waits for the player's answer (no limit) or the platform's failure to
// show it; applies the consents received. Shared by the flow's and the settings' steps.
Task<> ShowFirstLayerAndApply(ConsentStepEnv& env);

}  // namespace bh
