// Test helpers for the scene: a component that records every callback it receives into a
// shared list ("name.Callback"), with optional hooks that run inside a callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/container.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/log_capture.h"
#include "platform/scene.h"

namespace bh::test {

using CallLog = std::vector<std::string>;

class Probe : public Component {
  public:
    Probe(CallLog& log, std::string name) : log_(log), name_(std::move(name)) {}

    std::function<void()> onAwake, onEnable, onStart, onUpdate, onFixedUpdate, onLateUpdate,
        onDisable, onDestroy;

    void Construct(Container&) override { Record("Construct"); }
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Record("Update", onUpdate); }
    void FixedUpdate() override {
        Record(GetTime().inFixedStep ? "FixedUpdate" : "FixedUpdate(outside step)", onFixedUpdate);
    }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }
    void OnApplicationFocus(bool f) override { Record(f ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool p) override { Record(p ? "Pause(true)" : "Pause(false)"); }

  private:
    void Record(const char* what, const std::function<void()>& hook = {}) {
        log_.push_back(name_ + "." + what);
        if (hook) {
            hook();
        }
    }
    CallLog& log_;
    std::string name_;
};

// An engine in fixed-frame mode with a call log; Take() returns the calls so far and clears.
// The log is declared first: the engine's teardown still reports final callbacks into it.
struct SceneHarness {
    CallLog log;
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Scene& scene = engine.GetScene();

    Probe& AddProbe(GameObject& go, std::string name) {
        return go.AddComponent<Probe>(log, std::move(name));
    }
    CallLog Take() {
        CallLog out;
        out.swap(log);
        return out;
    }
    CallLog Frame() {
        engine.Tick();
        return Take();
    }
};

}  // namespace bh::test
