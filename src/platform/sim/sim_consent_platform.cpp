/*
 * Acts out a consent platform according to the configured scenario and the stored answer.
 * Configure has to come first, because Initialize takes its time-out and mediation settings from
 * the options kept there. ShowFirstLayer hands the question to the presenter, then stores the
 * answer, which the next Initialize reads back to decide whether consent must still be collected.
 * Replies to the caller go out through the hub's SDK thread, while the presenter's answer comes
 * back on the thread of the click.
 */
#include "platform/sim/sim_consent_platform.h"

#include "platform/clickable.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace bh {

namespace {

// Runs a stored function on a click, which lets a bare scene object act as a button without any
// drawing.
class LayerButton final : public Component, public IClickable {
  public:
    explicit LayerButton(std::function<void()> onClick) : onClick_(std::move(onClick)) {}
    void OnClick() override { onClick_(); }

  private:
    std::function<void()> onClick_;
};

}  // namespace

std::function<void(bool accepted)> AnswerOnceAndClose(Scene& scene, GameObject& root,
                                                      std::function<void(bool)> onAnswer) {
    // Shared because std::function copies its callable: the accept and deny handlers hold separate
    // copies that must see the same flag.
    auto answered = std::make_shared<bool>(false);
    // A handle, since root may be destroyed by other means before an answer comes. The captured
    // scene pointer is used only while root is still alive.
    Handle<GameObject> rootHandle(&root);
    return [answered, rootHandle, scene = &scene, onAnswer = std::move(onAnswer)](bool accepted) {
        // The flag is set before the layer is destroyed and before onAnswer runs, so a call made
        // from within either of them returns here.
        if (*answered) {
            return;
        }
        *answered = true;
        if (rootHandle.IsAlive()) {
            scene->Destroy(*rootHandle.Get());
        }
        onAnswer(accepted);
    };
}

void ClickableConsentLayer::Show(std::function<void(bool)> onAnswer) {
    GameObject& root = scene_.CreateGameObject("ConsentLayer");
    root.SetLayer(Layers::UI);
    // root must exist by now, as the returned function keeps a handle to it; both buttons below
    // get a copy of that function.
    auto answer = AnswerOnceAndClose(scene_, root, std::move(onAnswer));
    scene_.CreateGameObject("AcceptButton", &root.transform()).AddComponent<LayerButton>([answer] {
        answer(true);
    });
    scene_.CreateGameObject("DenyButton", &root.transform()).AddComponent<LayerButton>([answer] {
        answer(false);
    });
}

SimConsentPlatform::SimConsentPlatform(const SimConfig& config, SimHub& hub,
                                       std::unique_ptr<IConsentLayerPresenter> presenter,
                                       IPreferenceStore* store)
    : config_(config), hub_(hub), presenter_(std::move(presenter)), store_(store) {}

void SimConsentPlatform::Configure(const CmpOptions& options) {
    options_ = options;
    hub_.Write("consent", {{"event", "platform-configured"}, {"rulesetId", options.rulesetId}});
}

// Lists consentCount services that all carry the same status, numbered from 1: a count of 3 gives
// tmpl1 to tmpl3, named "Service 1" to "Service 3".
std::vector<CmpConsent> SimConsentPlatform::Consents(bool status) const {
    std::vector<CmpConsent> out;
    for (int i = 0; i < config_.consentCount; ++i) {
        out.push_back({"tmpl" + std::to_string(i + 1), "Service " + std::to_string(i + 1), status});
    }
    return out;
}

void SimConsentPlatform::Initialize(std::function<void(const CmpReadyStatus&)> onReady,
                                    std::function<void(const std::string&)> onError) {
    const std::string scenario = config_.consentScenario;
    // Being offline is tested before the scenario, so even "never-ready" ends in the time-out
    // error when there is no network.
    if (!config_.reachable) {
        // Milliseconds to frames at 60 a second: 10000 gives 600. Multiplying first keeps the part
        // that whole-number division would drop: 1500 gives 90, while dividing first would give
        // 60.
        int frames = options_.initTimeoutMillis * 60 / 1000;
        hub_.OnSdkThreadAfter(frames, [onError] { onError("Initialization timed out"); });
        return;
    }
    // Neither callback will run, so a caller that must go on needs a time limit of its own.
    if (scenario == "never-ready") {
        return;
    }
    if (scenario == "error") {
        hub_.OnSdkThreadAfter(config_.consentReadyFrames, [this, onError] {
            hub_.Write("consent", {{"event", "platform-error"}});
            onError("Invalid ruleset");
        });
        return;
    }
    // Read on the main thread, before the answer travels to the SDK thread.
    const bool answered = store_ && store_->HasKey(kAnswerKey);
    CmpReadyStatus status;
    // A stored denial counts as answered just like an acceptance. An unknown scenario, and
    // "layer-error", behave like "must-collect" here.
    status.shouldCollectConsent = scenario != "need-not-collect" && !answered;
    status.bannerRequiredAtLocation = scenario != "need-not-collect";
    // answered is true only with a non-null store, so the short circuit also guards the pointer.
    // Without an answer each service is listed as not consented.
    status.consents = Consents(answered && store_->GetInt(kAnswerKey, 0) == 1);
    status.location = {config_.countryCode, config_.regionCode};
    hub_.OnSdkThreadAfter(config_.consentReadyFrames, [this, status, onReady] {
        // Set before onReady, so that the callback already sees IsInitialized as true. It is
        // atomic because it is written on the SDK thread and may be read from another.
        initialized_ = true;
        hub_.Write("consent", {{"event", "platform-ready"},
                               {"shouldCollectConsent", status.shouldCollectConsent}});
        // Mediation is reported before readiness, so it is done by the time onReady runs. The
        // callback is tested too, as calling an empty std::function throws.
        if (options_.consentMediation && options_.onMediation) {
            std::vector<CmpMediationEntry> applied;
            for (const auto& c : status.consents) {
                applied.push_back({c.name, c.templateId, true});
            }
            options_.onMediation(applied);
        }
        onReady(status);
    });
}

void SimConsentPlatform::ShowFirstLayer(std::function<void(const CmpUserResponse&)> onResponse,
                                        std::function<void(const std::string&)> onError) {
    // The scenario "layer-error" gets through Initialize normally and fails only at this point; a
    // missing presenter gives the same error.
    if (config_.consentScenario == "layer-error" || !presenter_) {
        hub_.OnSdkThreadAfter(1, [onError] { onError("The first layer cannot be shown"); });
        return;
    }
    hub_.Write("consent", {{"event", "first-layer-shown"}});
    presenter_->Show([this, onResponse](bool accepted) {
        hub_.Write("consent", {{"event", "first-layer-answered"}, {"accepted", accepted}});
        if (store_) {
            // A denial is stored as 0 instead of being left out, because Initialize tells answered
            // from unanswered by the presence of the key.
            store_->SetInt(kAnswerKey, accepted ? 1 : 0);
            store_->Flush();
        }
        CmpUserResponse response{Consents(accepted)};
        // The response is captured by value and delivered a frame later, so onResponse does not
        // run inside the click handler.
        hub_.OnSdkThreadAfter(1, [response, onResponse] { onResponse(response); });
    });
}

void SimConsentPlatform::ClearUserSession(std::function<void()> onSuccess,
                                          std::function<void(const std::string&)> onError) {
    hub_.OnSdkThreadAfter(1, [onSuccess] { onSuccess(); });
}

}  // namespace bh
