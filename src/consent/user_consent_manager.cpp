/*
 * Runs the consent steps named in the settings and handles later requests to show, query or remove
 * consent. The constructor loads the settings and texts, builds the steps and then env_, which is
 * passed to each step when it runs. StartFlow hands Flow to the scheduler; it runs the init step,
 * then the steps that are ready, and calls flowFinished. Consent state lives in context_, which
 * callbacks share so that it can outlast the manager. Routines started through Run are tied to
 * owner_, which the destructor clears.
 */
#include "consent/user_consent_manager.h"

#include <stdexcept>

#include "consent/consent_context.h"
#include "consent/privacy_window.h"
#include "platform/consent_platform.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace bh {

namespace {
constexpr const char* kTag = "[Quor User Consent Manager] ";

UnicodeToKruti::Table LoadKrutiTable(const Resources& resources) {
    UnicodeToKruti::Table table;
    auto json = resources.LoadJson(UserConsentManager::KrutiTableName);
    if (!json || !json->contains("rows")) {
        // A missing table does not stop construction: with an empty one, Convert still moves signs
        // but replaces nothing from rows.
        Log::Error("{}Can't find the Hindi conversion table '{}'!", kTag,
                   UserConsentManager::KrutiTableName);
        return table;
    }
    for (const auto& row : (*json)["rows"]) {
        // A row without "unicode" gets an empty key, which Convert skips; a row without "font"
        // deletes the text it matches.
        table.emplace_back(row.value("unicode", ""), row.value("font", ""));
    }
    return table;
}

UserConsentLocalization LoadLocalization(const Resources& resources) {
    auto loaded = UserConsentLocalization::Load(resources);
    return loaded ? std::move(*loaded) : UserConsentLocalization({});
}
}  // namespace

// Inside the class, plain Log names this method, so the logger needs its full ::bh:: path.
void UserConsentManager::Log(const std::string& text) {
    ::bh::Log::Info("{}{}", kTag, text);
}
void UserConsentManager::LogWarning(const std::string& text) {
    ::bh::Log::Warning("{}{}", kTag, text);
}
void UserConsentManager::LogError(const std::string& text) {
    ::bh::Log::Error("{}{}", kTag, text);
}

UserConsentManager::UserConsentManager(const UserConsentManagerDeps& deps)
    : deps_(deps),
      owner_(std::make_shared<detail::ObjectControl>()),
      settings_(UserConsentSettings::Load(*deps.resources)),
      localization_(LoadLocalization(*deps.resources)),
      kruti_(LoadKrutiTable(*deps.resources)),
      context_(std::make_shared<UserConsentContext>(*deps.prefs, ManagerVersion)) {
    owner_->object = &anchor_;
    localization_.Enable(GetLanguageIso(*deps.os));
    initStep_ = CreateStep(settings_.InitJtkStep);
    // The fallback means initStep_ is not null, so Flow can use it without a check.
    if (!initStep_) {
        initStep_ = std::make_unique<InitStep>();
    }
    for (const auto& name : settings_.Steps) {
        if (auto step = CreateStep(name)) {
            steps_.push_back(std::move(step));
        } else {
            LogWarning("Unknown step '" + name + "' in User Consent Settings is left out.");
        }
    }
    // These two objects stay out of steps_, so Flow does not run them; ShowCmpFromSettings,
    // TryShowCmpIfNeverShown and ShowAtt do so on request.
    settingsCmpStep_ = std::make_unique<SettingsCmpStep>();
    prewarmedAttStep_ = std::make_unique<PrewarmedAttStep>();
    CheckSteps();
    env_ = std::make_unique<ConsentStepEnv>(ConsentStepEnv{*this, settings_, localization_,
                                                           context_, *deps.platform, *deps.network,
                                                           *deps.time, deps.events});
    Log(fmt::format("{}.{}.{} version initialized!", VersionMajor, VersionMinor, VersionBuild));
    Log("CMP ruleset id: " + settings_.CmpRulesetId);
}

UserConsentManager::~UserConsentManager() {
    owner_->object = nullptr;  // the routines still waiting are cancelled, never resumed
}

// Looks at steps_ alone, and the cast also accepts derived steps. The constructor calls it, so a
// throw means that no manager comes into being. A misspelt step name is first logged as unknown
// and can then end here.
void UserConsentManager::CheckSteps() {
    bool gdpr = false;
    bool cmp = false;
    for (const auto& s : steps_) {
        gdpr = gdpr || dynamic_cast<GdprStep*>(s.get()) != nullptr;
        cmp = cmp || dynamic_cast<CmpStep*>(s.get()) != nullptr;
    }
    if (!gdpr || !cmp) {
        throw std::runtime_error(std::string(kTag) +
                                 "Can't find GDPR or CMP step in User Consent Settings! They are "
                                 "necessary!");
    }
}

RoutineHandle UserConsentManager::Run(Task<> task) {
    return deps_.scheduler->Start(Owner(owner_), std::move(task));
}

void UserConsentManager::WriteEvent(const char* what) {
    if (deps_.events) {
        deps_.events->Write("consent", {{"event", what}});
    }
}

void UserConsentManager::StartFlow(std::function<void()> flowFinished) {
    // Set before Run, so that a flow which finishes inside that call still leaves the flag false.
    flowRunning_ = true;
    WriteEvent("flow-started");
    Run(Flow(this, std::move(flowFinished)));
}

Task<> UserConsentManager::Flow(UserConsentManager* self, std::function<void()> flowFinished) {
    // A coroutine lambda reads its captures from the closure, which must therefore outlive the
    // task. Here the closure is a local of Flow and stays in its frame during the await.
    auto runStep = [self](BaseStep& step) -> Task<> { return step.DoStep(*self->env_); };
    std::vector<BaseStep*> order{self->initStep_.get()};
    for (auto& s : self->steps_) {
        order.push_back(s.get());
    }
    for (size_t i = 0; i < order.size(); ++i) {
        BaseStep& step = *order[i];
        // Readiness is asked just before each step, so what earlier steps stored in the context
        // counts. The init step at index 0 runs without being asked.
        if (i > 0 && !step.IsStepReadyToDo(*self->context_)) {
            Log(std::string(step.TypeName()) + " is skipped!");
            continue;
        }
        // A step that throws a standard exception is logged and the next one follows, so a single
        // failure does not keep flowFinished from being called.
        try {
            co_await runStep(step);
        } catch (const std::exception& e) {
            LogError(std::string(step.TypeName()) + " failed: " + e.what());
        }
    }
    Log("JTK flow finished!");
    // Cleared before the callback, so flowFinished already sees the flow as ended.
    self->flowRunning_ = false;
    self->WriteEvent("flow-finished");
    if (flowFinished) {
        flowFinished();
    }
}

Task<> UserConsentManager::ShowGdprWindow(bool fromSettings,
                                          std::optional<std::string> languageCode) {
    // The language has to change before the content is built. The switch is made in the manager's
    // own localization_, so it remains after the window closes.
    if (languageCode && !languageCode->empty()) {
        localization_.SetLanguage(*languageCode);
    }
    PrivacyWindowContent content = BuildPrivacyWindowContent(localization_, settings_, kruti_);
    // Shared by the accept callback and the waiting task, so either can outlive the other.
    auto confirmed = std::make_shared<bool>(false);
    IPrivacyWindow* window = deps_.window;
    std::shared_ptr<UserConsentContext> context = context_;
    EventLog* events = deps_.events;
    window->Show(content, [confirmed, fromSettings, window, context, events] {
        // A second tap does nothing, so consent is recorded once and Close is called once per
        // Show.
        if (*confirmed) {
            return;
        }
        *confirmed = true;
        // A window opened from the settings only closes on accept; it stores no consent and writes
        // no accept event.
        if (!fromSettings) {
            context->SetGdprConsent(true);
            Log("GDPR consent received!");
            if (events) {
                events->Write("consent", {{"event", "privacy-accepted"}});
            }
        }
        // Close comes last because it may destroy the window's objects along with this callback.
        window->Close();
    });
    if (events) {
        events->Write("consent", {{"event", "privacy-window-shown"},
                                  {"language", content.languageIso},
                                  {"fromSettings", fromSettings}});
    }
    if (!fromSettings) {
        Log("GDPR window is shown! Wait for confirmation");
    }
    std::function<bool()> accepted = [confirmed] { return *confirmed; };
    // The task ends only after the accept action, so a step awaiting it holds up the flow until
    // then.
    co_await WaitUntil(accepted);
}

Task<> UserConsentManager::ShowCmpFromSettings() {
    co_await settingsCmpStep_->DoStep(*env_);
}

bool UserConsentManager::NeedShowCmpButton() const {
    // One snapshot serves both checks, so they judge the same status.
    auto status = context_->CmpReadyStatusSnapshot();
    return status && !status->consents.empty() && context_->CmpEverShown();
}

bool UserConsentManager::CmpIsReadyButNotShown() const {
    auto status = context_->CmpReadyStatusSnapshot();
    // Differs from NeedShowCmpButton in needing a CMP that was never shown, and in refusing after
    // an initialization error.
    return status && !context_->CmpInitializationError() && !status->consents.empty() &&
           !context_->CmpEverShown();
}

Task<> UserConsentManager::TryShowCmpIfNeverShown() {
    if (CmpIsReadyButNotShown()) {
        Log("Showing CMP if it wasn't ever shown before called. Seems like it wasn't shown and "
            "ready!");
        co_await settingsCmpStep_->DoStep(*env_);
    } else {
        Log("Showing CMP if it wasn't ever shown before called. Seems like it was shown or not "
            "ready, or not necessary!");
    }
}

bool UserConsentManager::GdprConsent() const {
    return context_->GdprConsent();
}

void UserConsentManager::RemoveConsent() {
    // GDPR consent is withdrawn at once, whatever the platform answers; the CMP answer is reset
    // only after success.
    context_->SetGdprConsent(false);
    std::shared_ptr<UserConsentContext> context = context_;
    auto done = std::make_shared<std::atomic<int>>(0);  // 1 success, 2 error
    auto message = std::make_shared<std::string>();
    auto mutex = std::make_shared<std::mutex>();
    deps_.platform->ClearUserSession([done] { done->store(1); },
                                     [done, message, mutex](const std::string& e) {
                                         // The text is stored before done becomes 2, so the
                                         // routine that sees 2 finds the complete message.
                                         std::lock_guard lock(*mutex);
                                         *message = e;
                                         done->store(2);
                                     });
    // The platform answers on its thread; the main thread applies the answer.
    Run([](std::shared_ptr<std::atomic<int>> d, std::shared_ptr<std::string> m,
           std::shared_ptr<std::mutex> mx, std::shared_ptr<UserConsentContext> c) -> Task<> {
        // The state comes in as parameters, which live in the coroutine's frame. Captures would
        // sit in the temporary closure, which is gone when the task resumes.
        std::function<bool()> answered = [d] { return d->load() != 0; };
        co_await WaitUntil(answered);
        if (d->load() == 1) {
            c->ResetCmpAnswered();
        } else {
            std::lock_guard lock(*mx);
            LogError("Something got wrong while removing CMP consent. Details: " + *m);
        }
    }(done, message, mutex, context));
}

Task<> UserConsentManager::ShowAtt() {
    co_await prewarmedAttStep_->DoStep(*env_);
}

}  // namespace bh
