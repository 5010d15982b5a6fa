// Stand-in for the consent-management platform. Its ready status depends on the scenario of the
// run ("must-collect", "need-not-collect", "error", "never-ready", "layer-error"); like the real
// platform it keeps the player's answer (preference "simcmp", 1 accepted, 0 denied) and, once
// answered, reports that consent need not be collected again, with the stored consents; offline it
// reports an initialisation error once its own 10 s initialisation time-out has passed. Its first
// layer is a screen the player answers: the presenter draws it (the headless default is a pair of
// clickable objects "ConsentLayer/AcceptButton" and "ConsentLayer/DenyButton"). Callbacks arrive
// on the SDK thread; what happens goes to the event log as "consent" events.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/consent_platform.h"
#include "platform/sim/sim_config.h"
#include "platform/sim/sim_hub.h"

namespace bh {

class GameObject;
class IPreferenceStore;
class Scene;

// Draws the platform's first layer; calls onAnswer once with the player's choice and closes.
class IConsentLayerPresenter {
  public:
    virtual ~IConsentLayerPresenter() = default;
    virtual void Show(std::function<void(bool accepted)> onAnswer) = 0;
};

// The answer handler of a first layer under `root`: the first call closes the layer (destroys
// root, if it still lives) and passes the choice on; later calls do nothing.
std::function<void(bool accepted)> AnswerOnceAndClose(Scene& scene, GameObject& root,
                                                      std::function<void(bool)> onAnswer);

// Headless default: "ConsentLayer" with "AcceptButton" and "DenyButton" for scripts and the bot.
class ClickableConsentLayer final : public IConsentLayerPresenter {
  public:
    explicit ClickableConsentLayer(Scene& scene) : scene_(scene) {}
    void Show(std::function<void(bool accepted)> onAnswer) override;

  private:
    Scene& scene_;
};

class SimConsentPlatform final : public IConsentPlatform {
  public:
    // store: where the answer is kept (null: it is forgotten with the run).
    SimConsentPlatform(const SimConfig& config, SimHub& hub,
                       std::unique_ptr<IConsentLayerPresenter> presenter,
                       IPreferenceStore* store = nullptr);
    static constexpr const char* kAnswerKey = "simcmp";
    void Configure(const CmpOptions& options) override;
    void Initialize(std::function<void(const CmpReadyStatus&)> onReady,
                    std::function<void(const std::string&)> onError) override;
    bool IsInitialized() const override { return initialized_; }
    void ShowFirstLayer(std::function<void(const CmpUserResponse&)> onResponse,
                        std::function<void(const std::string&)> onError) override;
    void ClearUserSession(std::function<void()> onSuccess,
                          std::function<void(const std::string&)> onError) override;

    void SetPresenter(std::unique_ptr<IConsentLayerPresenter> presenter) {
        presenter_ = std::move(presenter);
    }

  private:
    std::vector<CmpConsent> Consents(bool status) const;

    const SimConfig& config_;
    SimHub& hub_;
    std::unique_ptr<IConsentLayerPresenter> presenter_;
    IPreferenceStore* store_ = nullptr;
    CmpOptions options_;
    std::atomic<bool> initialized_{false};
};

}  // namespace bh
