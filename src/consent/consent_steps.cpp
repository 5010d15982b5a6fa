/*
 * Runs the parts of the consent flow as coroutines that hand their findings on through the shared
 * UserConsentContext. InitStep configures and starts the consent platform and ends without waiting
 * for its answer; the platform's callbacks later store a ready status or an error in the context.
 * CmpStep polls for that outcome, so InitStep has to come first for it to find a status. CmpStep
 * and SettingsCmpStep then share one function that shows the first layer and adds the consents
 * received to the context.
 */
#include "consent/consent_steps.h"

#include <functional>
#include <mutex>
#include <optional>

#include "consent/consent_context.h"
#include "consent/consent_settings.h"
#include "consent/user_consent_manager.h"
#include "platform/consent_platform.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/network.h"

namespace bh {

namespace {

using M = UserConsentManager;

// Does nothing without an event log. The extra fields are merged last, so an extra field named
// "event" would replace the name given in what.
void WriteConsentEvent(ConsentStepEnv& env, const char* what,
                       EventLog::Fields extra = EventLog::Fields::object()) {
    if (env.events) {
        EventLog::Fields f = {{"event", what}};
        for (auto& [k, v] : extra.items()) {
            f[k] = v;
        }
        env.events->Write("consent", f);
    }
}

// The first layer's answer, written on the platform's thread.
struct LayerAnswer {
    // Guards both fields, since the callbacks write them while the main thread polls Arrived once
    // per frame.
    std::mutex mutex;
    std::optional<CmpUserResponse> response;
    std::optional<std::string> error;
    bool Arrived() {
        std::lock_guard lock(mutex);
        return response.has_value() || error.has_value();
    }
};

// Consents are appended, not replaced, so showing the layer again from the settings adds to those
// already in the context. An answer with an empty list still marks the platform's question as
// answered.
void ApplyConsent(ConsentStepEnv& env, const std::vector<CmpConsent>& consents) {
    M::Log(fmt::format("CMP consents received {}", consents.size()));
    auto& list = env.context->CmpConsents();
    list.insert(list.end(), consents.begin(), consents.end());
    env.context->SetCmpAnswered();
    WriteConsentEvent(env, "cmp-answered", {{"consents", consents.size()}});
}

}  // namespace

// env is held by reference across the wait, so the caller must keep it alive until the task ends.
Task<> ShowFirstLayerAndApply(ConsentStepEnv& env) {
    // The callbacks share ownership of the answer: if the task is destroyed while waiting, a late
    // callback still writes to live memory.
    auto answer = std::make_shared<LayerAnswer>();
    try {
        env.platform.ShowFirstLayer(
            [answer](const CmpUserResponse& r) {
                std::lock_guard lock(answer->mutex);
                answer->response = r;
            },
            [answer](const std::string& e) {
                std::lock_guard lock(answer->mutex);
                answer->error = e;
            });
    } catch (const std::exception& e) {
        // A throw from the call itself means no callback can be counted on, so the step ends here
        // instead of entering a wait that has no time limit.
        M::LogError(fmt::format("CMP first layer could not be shown: {}", e.what()));
        co_return;
    }
    M::Log("Waiting for CMP consent.");
    // Named, not a temporary inside the co_await (the compiler mishandles those).
    std::function<bool()> arrived = [answer] { return answer->Arrived(); };
    co_await WaitUntil(arrived);
    std::optional<CmpUserResponse> response;
    std::optional<std::string> error;
    {
        // Both fields are copied under one lock, so the code below works on a consistent pair and
        // applies the consents without holding the mutex.
        std::lock_guard lock(answer->mutex);
        response = answer->response;
        error = answer->error;
    }
    // The response is tested first, so it wins if the platform reported both an answer and an
    // error.
    if (!response) {
        M::LogError(fmt::format("CMP first layer could not be shown: {}", error.value_or("")));
        co_return;
    }
    M::Log("Waiting for CMP consent is done.");
    ApplyConsent(env, response->consents);
}

Task<> InitStep::DoStep(ConsentStepEnv& env) {
    if (env.settings.CmpRulesetId.empty()) {
        M::LogError(
            "CMP ruleset id is missing in User Consent Settings! The consent platform is "
            "not started.");
        co_return;
    }
    env.context->SaveVersionOfJtkAsCurrent();
    CmpOptions options;
    options.rulesetId = env.settings.CmpRulesetId;
    options.initTimeoutMillis = 10000;
    options.requestTimeoutMillis = 10000;
#ifdef BH_DEBUG_BUILD
    options.debugMode = true;
#endif
    options.consentMediation = true;
    options.onMediation = [](const std::vector<CmpMediationEntry>& entries) {
        M::Log("Consent Mediation: here we go!");
        for (const auto& e : entries) {
            M::Log(fmt::format("Applied to: {} with id {}. Mediated: {}", e.name, e.templateId,
                               e.mediated));
        }
        M::Log("Consent Mediation: thats all!");
    };
    options.disableSystemBackButton = true;
    options.objectName = "ConsentPlatform";
    env.platform.Configure(options);
    co_await NextFrame();
    // The callbacks may run after this step has finished, so they capture the shared context by
    // value and never env, which is only a reference.
    std::shared_ptr<UserConsentContext> context = env.context;
    env.platform.Initialize(
        [context](const CmpReadyStatus& status) {
            context->SetCmpReadyStatus(status);
            M::Log(fmt::format(
                "CMP ready: should collect consent {}, banner required {}, "
                "consents {}, country {}, region {}",
                status.shouldCollectConsent, status.bannerRequiredAtLocation,
                status.consents.size(), status.location.countryCode, status.location.regionCode));
        },
        [context](const std::string& error) {
            M::LogWarning("CMP initialization error: " + error);
            context->SetCmpInitializationError();
        });
}

Task<> GdprStep::DoStep(ConsentStepEnv& env) {
    M::Log("Gdpr step started");
    if (env.context->GdprEverAnswered()) {
        M::Log("Found GDPR consent, skip the step.");
        co_return;
    }
    M::Log("GDPR consent not found, GDPR window flow started");
    // Set before the window is awaited, so the context already says "shown" while the player is
    // still reading.
    env.context->SetGdprShownThisTime();
    co_await env.manager.ShowGdprWindow(false, std::nullopt);
}

void GdprStep::ShowIosNativeDialog() {
    M::LogError("This cannot be called on Android!");
}

Task<> CmpStep::DoStep(ConsentStepEnv& env) {
    M::Log("CMP step started, waiting for CMP initialization");
    // Starts from zero on every run, so a step object that is run again does not inherit the
    // earlier wait.
    timeWaitingCmpStep_ = 0;
    if (!env.network.IsReachable()) {
        M::Log("CMP step waiting is set to 5, since there is no internet connection.");
        // Offline, the counter starts at 15 of the 20 seconds allowed, which leaves 5. With frames
        // of 0.5 s it reaches 20.0 after ten frames, which is not yet above the limit, and the
        // eleventh gives 20.5 and ends the wait.
        timeWaitingCmpStep_ = 15.0;
    }
    bool timedOut = false;
    // The loop ends in three ways: the platform is ready, its initialisation failed, or the time
    // ran out. They are told apart below. Unscaled time is counted, so a changed game time scale
    // does not stretch the limit.
    while (!env.platform.IsInitialized() && !env.context->CmpInitializationError()) {
        timeWaitingCmpStep_ += env.time.unscaledDeltaTime;
        if (timeWaitingCmpStep_ > MaxTimeWaitingCmp) {
            timedOut = true;
            break;
        }
        co_await NextFrame();
    }
    if (timedOut) {
        M::Log("CMP step skipped because of timeout. Probably poor internet connection.");
        WriteConsentEvent(env, "cmp-timeout");
        co_return;
    }
    if (env.context->CmpInitializationError()) {
        M::Log("CMP step skipped because of CMP initialization error.");
        co_return;
    }
    // The loop watches the platform's own flag, while the status comes through a callback, so the
    // status can still be absent here and has to be checked.
    std::optional<CmpReadyStatus> status = env.context->CmpReadyStatusSnapshot();
    if (!status) {
        M::Log("CMP ready status not gained!");
        co_return;
    }
    M::Log(fmt::format("Waiting for init is complete. Should collect consent {} geo is {}",
                       status->shouldCollectConsent, status->location.countryCode));
    if (!status->shouldCollectConsent) {
        M::Log("CMP step skipped, consent need not be collected for the user's country " +
               status->location.countryCode);
        co_return;
    }
    // Reached only when the layer is about to be shown; the early exits above leave the mark
    // unset.
    env.context->SetCmpShownThisTime();
    co_await ShowFirstLayerAndApply(env);
}

// The settings entry is offered only once the platform has reported a status with at least one
// consent; without a status, or with an empty list, there is nothing to reopen.
bool SettingsCmpStep::IsStepReadyToDo(const UserConsentContext& context) const {
    auto status = context.CmpReadyStatusSnapshot();
    return status && !status->consents.empty();
}

Task<> SettingsCmpStep::DoStep(ConsentStepEnv& env) {
    if (*isShowing_) {
        M::Log("Another instance of settings is showing, or preparing to show!");
        co_return;
    }
    // Released however the step ends (an answer, a platform failure, a throw, a cancellation).
    struct Guard {
        std::shared_ptr<bool> flag;
        ~Guard() { *flag = false; }
    };
    *isShowing_ = true;
    // Created after the early return above, so a second run that gives up does not clear the flag
    // of the first one.
    Guard guard{isShowing_};
    M::Log("Show CMP not from start flow!");
    co_await ShowFirstLayerAndApply(env);
}

Task<> AttStep::DoStep(ConsentStepEnv& env) {
    M::Log("ATT dialog is ignored on Android");
    co_return;
}

// Records the authorisation and marks the question answered without a dialog. IsStepReadyToDo is
// inherited from AttStep and returns false, so this runs only if a caller skips that check.
Task<> PrewarmedAttStep::DoStep(ConsentStepEnv& env) {
    // Prewarming answers at once on this platform.
    attConsent_ = AttAuthorizationStatus::Authorised;
    co_await AttStep::DoStep(env);
    env.context->SetAttAnswered();
}

// Names must match exactly, including case; the caller has to handle null. Each call makes a new
// object, and the showing flag of SettingsCmpStep belongs to its object, so the same instance must
// be reused for that check to notice an earlier run.
std::unique_ptr<BaseStep> CreateStep(const std::string& typeName) {
    if (typeName == "InitStep") {
        return std::make_unique<InitStep>();
    }
    if (typeName == "GdprStep") {
        return std::make_unique<GdprStep>();
    }
    if (typeName == "CmpStep") {
        return std::make_unique<CmpStep>();
    }
    if (typeName == "SettingsCmpStep") {
        return std::make_unique<SettingsCmpStep>();
    }
    if (typeName == "AttStep") {
        return std::make_unique<AttStep>();
    }
    if (typeName == "PrewarmedAttStep") {
        return std::make_unique<PrewarmedAttStep>();
    }
    return nullptr;
}

}  // namespace bh
