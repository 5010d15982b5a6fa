// The consent library (version 5.6.0): runs the consent flow of steps (initialisation of the
// consent platform, then the settings' steps in order: normally the privacy window and the
// consent platform's first layer), reopens the privacy window and the first layer on request, and
// answers whether the settings panel shows its consent-platform button.
//
// Owns: the settings, the localisation, the context of this run, the steps and every routine it
// starts (they stop when the manager is destroyed).
// Rules: main thread. The flow runs once per run and always ends with its callback: a step that
// throws is logged and the flow goes on with the next step. The privacy window and the player's
// answer to the first layer are waited for without a limit. Log lines carry the prefix
// "[Quor User Consent Manager] ".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "consent/consent_localization.h"
#include "consent/consent_settings.h"
#include "consent/consent_steps.h"
#include "consent/text_shaping.h"
#include "platform/async.h"
#include "platform/scene.h"

namespace bh {

class EventLog;
class IConsentPlatform;
class INetworkReachability;
class IOperatingSystemBridge;
class IPreferenceStore;
class IPrivacyWindow;
class Resources;
class UserConsentContext;
struct Time;

struct UserConsentManagerDeps {
    IPreferenceStore* prefs = nullptr;
    const Resources* resources = nullptr;
    IConsentPlatform* platform = nullptr;
    INetworkReachability* network = nullptr;
    IOperatingSystemBridge* os = nullptr;
    IPrivacyWindow* window = nullptr;
    CoroutineScheduler* scheduler = nullptr;
    const Time* time = nullptr;
    EventLog* events = nullptr;  // optional
};

class UserConsentManager {
  public:
    static constexpr int VersionMajor = 5, VersionMinor = 6, VersionBuild = 0;
    static constexpr const char* ManagerVersion = "5.6.0";
    static constexpr const char* GdprLocalizationFileName = UserConsentLocalization::ResourceName;
    static constexpr const char* KrutiTableName = "consent/UnicodeToKruti";

    // Throws std::runtime_error with the library's text when the settings asset is missing or
    // its steps lack the privacy-window or the consent-platform step.
    explicit UserConsentManager(const UserConsentManagerDeps& deps);
    ~UserConsentManager();
    UserConsentManager(const UserConsentManager&) = delete;
    UserConsentManager& operator=(const UserConsentManager&) = delete;

    // Starts the flow and returns at once; flowFinished runs on the main thread when it ends.
    void StartFlow(std::function<void()> flowFinished);
    bool FlowRunning() const { return flowRunning_; }

    // Shows the privacy window; completes when the player accepted it.
    Task<> ShowGdprWindow(bool fromSettings, std::optional<std::string> languageCode);
    Task<> ShowCmpFromSettings();
    bool NeedShowCmpButton() const;
    bool CmpIsReadyButNotShown() const;
    Task<> TryShowCmpIfNeverShown();
    bool GdprConsent() const;
    void RemoveConsent();
    Task<> ShowAtt();
    void CheckATTStatus(const std::function<void(AttAuthorizationStatus)>& callback) const {
        callback(AttAuthorizationStatus::Authorised);
    }
    bool IsIosAttVersion() const { return false; }

    UserConsentContext& Context() { return *context_; }
    UserConsentLocalization& Localization() { return localization_; }
    const UserConsentSettings& Settings() const { return settings_; }
    // Starts a task owned by the manager.
    RoutineHandle Run(Task<> task);

    static void Log(const std::string& text);
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);

  private:
    struct Anchor : Object {};
    static Task<> Flow(UserConsentManager* self, std::function<void()> flowFinished);
    void CheckSteps();
    void WriteEvent(const char* what);

    UserConsentManagerDeps deps_;
    Anchor anchor_;
    std::shared_ptr<detail::ObjectControl> owner_;
    UserConsentSettings settings_;
    UserConsentLocalization localization_;
    UnicodeToKruti kruti_;
    std::shared_ptr<UserConsentContext> context_;
    std::unique_ptr<BaseStep> initStep_;
    std::vector<std::unique_ptr<BaseStep>> steps_;
    std::unique_ptr<BaseStep> settingsCmpStep_;
    std::unique_ptr<BaseStep> prewarmedAttStep_;
    std::unique_ptr<ConsentStepEnv> env_;
    bool flowRunning_ = false;
};

}  // namespace bh
