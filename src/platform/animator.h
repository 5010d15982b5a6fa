// Animator: named states with lengths and tracks, switched by named triggers, defined in content.
//
// Owns: its current state, the time in it and the triggers set and not yet consumed.
// Content (an animator asset, JSON, loaded by name through Resources, e.g. "ui/animators/window"):
//   { "defaultState": "Hidden",
//     "states": [ { "name": "Show", "length": 0.25, "loop": false, "next": "Shown",
//                   "tracks": [ { "path": "Panel", "property": "alpha",
//                                 "keys": [[0, 0], [0.25, 1]] } ] }, ... ],
//     "transitions": [ { "from": "Any", "trigger": "show", "to": "Show" }, ... ] }
//   Track properties: "alpha" (the CanvasGroup at the path), "scale" (uniform local scale),
//   "scaleX", "scaleY", "x", "y" (the anchored position of a RectTransform, else the local
//   position), "rotation" (local angle about z), "active" (shown while the value is >= 0.5).
//   Keys are [time, value] pairs, linear between keys, constant outside them. "path" is relative
//   to the animator's object ("" is the object itself).
// Rules:
//  - SetTrigger keeps the trigger set until a transition consumes it (from the current state or
//    from "Any"); an unused trigger stays set, as ResetTrigger clears it. Triggers are checked
//    at the start of every advance, in the order they were set; a transition enters its target
//    state at time 0 (re-entering the current state restarts it).
//  - Entering a state applies its tracks at time 0 at once. Advancing moves the time and applies
//    the tracks; at the end of a non-looping state with "next" the animator enters it, carrying
//    the time left over; a looping state wraps.
//  - It advances every frame in Update by the scaled frame time (unscaled with
//    SetUnscaledTime), while enabled; Advance(dt) advances at once (a window shown this frame).
//  - A track whose target is missing is skipped with one warning per animator and path.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene.h"

namespace bh {

class Resources;

struct AnimatorTrack {
    std::string path;
    std::string property;
    std::vector<std::pair<float, float>> keys;  // sorted by time
    float Evaluate(float time) const;
};

struct AnimatorState {
    std::string name;
    float length = 0;
    bool loop = false;
    std::string next;  // "" : stays at its end
    std::vector<AnimatorTrack> tracks;
};

struct AnimatorTransition {
    std::string from;  // a state name or "Any"
    std::string trigger;
    std::string to;
};

struct AnimatorController {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* Find(std::string_view state) const;
    // Null and `error` naming the field when the description is not valid.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j,
                                                              const std::string& name,
                                                              std::string& error);
    static std::shared_ptr<const AnimatorController> Load(const Resources& resources,
                                                          const std::string& name);

  private:
    // FromJson without its guard against members of the wrong kind.
    static std::shared_ptr<const AnimatorController> ReadJson(const nlohmann::json& j,
                                                              const std::string& name,
                                                              std::string& error);
};

class Animator : public Component {
  public:
    void Construct(Container& container) override;
    void Update() override;

    // Names the asset Construct loads (set before the object becomes active).
    void SetControllerName(std::string name) { controllerName_ = std::move(name); }
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    static int StringToHash(std::string_view name);
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    bool IsTriggerSet(std::string_view name) const;

    void Play(std::string_view state, float normalizedTime = 0);
    void Advance(float dt);
    void SetUnscaledTime(bool unscaled) { unscaled_ = unscaled; }

    const std::string& CurrentState() const;
    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    float StateTime() const { return time_; }
    // Time over length (0 for a zero-length state).
    float NormalizedTime() const;

  private:
    void Enter(const AnimatorState* state, float time);
    void ConsumeTriggers();
    void Apply();
    GameObject* Target(const std::string& path);

    std::string controllerName_;
    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorState* state_ = nullptr;
    float time_ = 0;
    bool unscaled_ = false;
    std::vector<int> triggers_;  // in the order set
    std::set<std::string> warned_;
};

}  // namespace bh
