/*
 * Plays keyframed states on scene objects, driven by triggers. A JSON description is checked and
 * turned into a controller, which is cached by root and name and shared by the animators that load
 * it. Each animator keeps a pointer into that controller's states, its time in the state and the
 * hashes of its pending triggers. A frame update consumes triggers, moves the time, follows "next"
 * states and then writes the track values to the targets. State names are checked when the
 * description is read, so the playing code looks them up without a null check.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/container.h"
#include "platform/engine.h"
#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_rect_transform.h"

namespace bh {

float AnimatorTrack::Evaluate(float t) const {
    if (keys.empty()) {
        return 0;
    }
    if (t <= keys.front().first) {
        return keys.front().second;
    }
    if (t >= keys.back().first) {
        return keys.back().second;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            auto [t0, v0] = keys[i - 1];
            auto [t1, v1] = keys[i];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    }
    return keys.back().second;
}

// The first state of that name wins. The pointer refers into the states list, so it is valid only
// while the controller lives and the list does not change.
const AnimatorState* AnimatorController::Find(std::string_view state) const {
    for (const AnimatorState& s : states) {
        if (s.name == state) {
            return &s;
        }
    }
    return nullptr;
}

// Stops at the first problem, with its field named in the error. References between states are
// checked only after all states are read, so a state may name one that is listed later.
std::shared_ptr<const AnimatorController> AnimatorController::ReadJson(const nlohmann::json& j,
                                                                       const std::string& name,
                                                                       std::string& error) {
    static const std::set<std::string> kProperties{"alpha", "scale", "scaleX",   "scaleY",
                                                   "x",     "y",     "rotation", "active"};
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    auto fail = [&](const std::string& msg) {
        error = "animator '" + name + "': " + msg;
        return nullptr;
    };
    if (!j.is_object() || !j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        return fail("field 'states' must be a non-empty list");
    }
    for (size_t i = 0; i < j["states"].size(); ++i) {
        const auto& js = j["states"][i];
        std::string at = "states[" + std::to_string(i) + "]";
        if (!js.is_object() || !js.contains("name") || !js["name"].is_string()) {
            return fail("field '" + at + ".name' must be a string");
        }
        AnimatorState s;
        s.name = js["name"].get<std::string>();
        if (js.contains("length") && !IsFloatNumber(js["length"])) {
            return fail("field '" + at + ".length' must be zero or more seconds");
        }
        s.length = js.value("length", 0.0f);
        // Written as a negated comparison so that NaN is refused along with negative lengths. A
        // missing length has become 0 by now and passes.
        if (!(s.length >= 0)) {
            return fail("field '" + at + ".length' must be zero or more seconds");
        }
        s.loop = js.value("loop", false);
        s.next = js.value("next", std::string());
        for (size_t k = 0; js.contains("tracks") && k < js["tracks"].size(); ++k) {
            const auto& jt = js["tracks"][k];
            std::string tat = at + ".tracks[" + std::to_string(k) + "]";
            AnimatorTrack t;
            t.path = jt.value("path", std::string());
            t.property = jt.value("property", std::string());
            if (!kProperties.count(t.property)) {
                return fail("field '" + tat +
                            ".property' must be one of alpha, scale, scaleX, "
                            "scaleY, x, y, rotation, active");
            }
            if (!jt.contains("keys") || !jt["keys"].is_array() || jt["keys"].empty()) {
                return fail("field '" + tat + ".keys' must be a non-empty list of [time, value]");
            }
            for (const auto& key : jt["keys"]) {
                if (!key.is_array() || key.size() != 2 || !IsFloatNumber(key[0]) ||
                    !IsFloatNumber(key[1])) {
                    return fail("field '" + tat +
                                ".keys' must be a non-empty list of [time, value]");
                }
                t.keys.emplace_back(key[0].get<float>(), key[1].get<float>());
            }
            // Keys may be listed in any order. The stable sort keeps keys of equal time in their
            // listed order, which decides the value before and after a jump between them.
            std::stable_sort(t.keys.begin(), t.keys.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            s.tracks.push_back(std::move(t));
        }
        c->states.push_back(std::move(s));
    }
    // Without a "defaultState" the first state listed is the default; the check above for a
    // non-empty list makes front() valid here.
    c->defaultState = j.value("defaultState", c->states.front().name);
    if (!c->Find(c->defaultState)) {
        return fail("field 'defaultState' names no state ('" + c->defaultState + "')");
    }
    for (const AnimatorState& s : c->states) {
        // Advance dereferences the state found for "next" without a test, so a name that leads
        // nowhere has to be refused here.
        if (!s.next.empty() && !c->Find(s.next)) {
            return fail("state '" + s.name + "': field 'next' names no state ('" + s.next + "')");
        }
    }
    for (size_t i = 0; j.contains("transitions") && i < j["transitions"].size(); ++i) {
        const auto& jt = j["transitions"][i];
        AnimatorTransition t;
        t.from = jt.value("from", std::string("Any"));
        t.trigger = jt.value("trigger", std::string());
        t.to = jt.value("to", std::string());
        std::string at = "transitions[" + std::to_string(i) + "]";
        if (t.trigger.empty()) {
            return fail("field '" + at + ".trigger' must be a name");
        }
        // "Any" is accepted only as a source. The target must be a real state, because
        // ConsumeTriggers enters whatever the lookup returns.
        if (!c->Find(t.to) || (t.from != "Any" && !c->Find(t.from))) {
            return fail("field '" + at + "' names a state that does not exist");
        }
        c->transitions.push_back(std::move(t));
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                       const std::string& name,
                                                                       std::string& error) {
    // The JSON library throws when a member has another type than the one asked for, such as
    // "loop": 1 read as a flag. The catch turns that into the same null and error text as a failed
    // check.
    try {
        return ReadJson(j, name, error);
    } catch (const nlohmann::json::exception&) {
        // A member of the wrong kind where a text, flag or list was expected.
        error = "animator '" + name + "': a field holds the wrong kind of value";
        return nullptr;
    }
}

// Null has two causes: the asset could not be loaded, which is not logged here, or its description
// is invalid, which is logged with the field's name.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const Resources& resources,
                                                                   const std::string& name) {
    auto j = resources.LoadJson(name);
    if (!j) {
        return nullptr;
    }
    std::string error;
    auto c = FromJson(*j, name, error);
    if (!c) {
        Log::Error("{}", error);
    }
    return c;
}

namespace {

// Controllers already read, by assets root and name: a controller is immutable once read, and
// every squashing prop of every room asks for the same few, so each file is parsed once. Only
// controllers that loaded are kept (a missing or bad file is reported again when asked again).
std::shared_ptr<const AnimatorController> CachedController(const Resources& resources,
                                                           const std::string& name) {
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const AnimatorController>,
                    std::less<>>
        loaded;
    auto key = std::make_pair(resources.Root(), name);
    if (auto it = loaded.find(key); it != loaded.end()) {
        return it->second;
    }
    auto controller = AnimatorController::Load(resources, name);
    if (controller) {
        loaded.emplace(std::move(key), controller);
    }
    return controller;
}

}  // namespace

void Animator::Construct(Container& container) {
    // A controller set beforehand takes precedence over the named asset. With no name, or no
    // Resources in the container, the animator stays without a controller and its Advance does
    // nothing.
    if (!controller_ && !controllerName_.empty()) {
        if (auto* res = container.TryResolve<Resources>()) {
            SetController(CachedController(*res, controllerName_));
        }
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // The old state pointer refers into the previous controller, which may just have been freed,
    // so it is cleared together with the triggers meant for that controller. The default state
    // then shows at once.
    state_ = nullptr;
    triggers_.clear();
    if (controller_) {
        Enter(controller_->Find(controller_->defaultState), 0);
    }
}

// FNV-1a over the bytes of the name, wrapping at 32 bits. The cast to uint8_t gives bytes above
// 127 the same hash whether char is signed or not. Triggers are stored and compared by this number
// alone.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char ch : name) {
        h ^= static_cast<uint8_t>(ch);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::SetTrigger(std::string_view name) {
    SetTrigger(StringToHash(name));
}

void Animator::SetTrigger(int id) {
    // A trigger is held once at most. Setting it again before it is consumed neither queues a
    // second transition nor changes its place in the order.
    if (std::find(triggers_.begin(), triggers_.end(), id) == triggers_.end()) {
        triggers_.push_back(id);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    ResetTrigger(StringToHash(name));
}

void Animator::ResetTrigger(int id) {
    std::erase(triggers_, id);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), StringToHash(name)) != triggers_.end();
}

const std::string& Animator::CurrentState() const {
    // The function returns a reference, so the empty name for "no state" needs storage that
    // outlives the call.
    static const std::string kNone;
    return state_ ? state_->name : kNone;
}

float Animator::NormalizedTime() const {
    // Can exceed 1: a non-looping state without "next" keeps counting past its end, so a length of
    // 0.25 at time 0.5 gives 2.
    return state_ && state_->length > 0 ? time_ / state_->length : 0.0f;
}

// Jumps straight to the state without needing a transition, and leaves pending triggers set. The
// start is a fraction of the length: 0.5 in a state of 0.4 seconds starts at 0.2. An unknown name
// keeps the current state.
void Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) {
        return;
    }
    if (const AnimatorState* s = controller_->Find(state)) {
        Enter(s, s->length * normalizedTime);
    } else {
        Log::Warning("animator '{}': no state '{}' to play", controller_->name, state);
    }
}

void Animator::Update() {
    const Time& t = GetTime();
    Advance(unscaled_ ? t.unscaledDeltaTime : t.deltaTime);
}

void Animator::Enter(const AnimatorState* state, float time) {
    state_ = state;
    time_ = time;
    Apply();
}

// For each trigger the first fitting transition in the controller's order wins. A trigger that
// fits none is passed over but stays set. Each transition taken removes one trigger, so the
// restarts from the front come to an end even when states lead back to each other.
void Animator::ConsumeTriggers() {
    for (size_t i = 0; i < triggers_.size();) {
        const AnimatorTransition* found = nullptr;
        for (const AnimatorTransition& tr : controller_->transitions) {
            if (StringToHash(tr.trigger) == triggers_[i] &&
                (tr.from == "Any" || (state_ && tr.from == state_->name))) {
                found = &tr;
                break;
            }
        }
        if (found) {
            triggers_.erase(triggers_.begin() + std::ptrdiff_t(i));
            Enter(controller_->Find(found->to), 0);
            i = 0;  // the new state may take another trigger
            if (triggers_.empty()) {
                break;
            }
            continue;
        }
        ++i;
    }
}

void Animator::Advance(float dt) {
    if (!controller_ || !state_) {
        return;
    }
    // Triggers come before the time step, so a state entered now already receives this dt. A
    // negative dt counts as 0, and time never runs backwards here.
    ConsumeTriggers();
    time_ += std::max(0.0f, dt);
    // Follow "next" states and loops; a chain of zero-length states ends after a few hops.
    for (int hop = 0; hop < 8; ++hop) {
        // A looping state wraps and ignores its "next": length 1 at time 2.3 goes on at 0.3. The
        // length test keeps fmod from dividing by zero, so a looping state of zero length is
        // treated like a non-looping one.
        if (state_->loop && state_->length > 0) {
            time_ = std::fmod(time_, state_->length);
            break;
        }
        if (time_ < state_->length || state_->next.empty()) {
            break;
        }
        // The surplus goes to the next state: length 0.25 at time 0.3 leaves 0.05, so a slow frame
        // does not delay the sequence.
        float left = time_ - state_->length;
        // The state's end values are shown before the next state takes over.
        time_ = state_->length;
        // Properties that the next state has no track for keep these end values, even when one
        // large step passes over the whole state.
        Apply();
        state_ = controller_->Find(state_->next);
        time_ = left;
    }
    Apply();
}

// The path is resolved again at each use instead of being cached, so no pointer to a target is
// held after that object is gone.
GameObject* Animator::Target(const std::string& path) {
    if (path.empty()) {
        return &gameObject();
    }
    Transform* t = transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void Animator::Apply() {
    if (!state_) {
        return;
    }
    // Time beyond the end shows the end values. Tracks are applied in listed order, so when two
    // write the same property of one object the later one wins.
    float t = std::min(time_, state_->length);
    for (const AnimatorTrack& track : state_->tracks) {
        GameObject* go = Target(track.path);
        if (!go) {
            // The insertion succeeds only the first time, which limits the warning to one per path
            // although this runs each frame. A missing CanvasGroup uses its own "#alpha" key, so
            // it is still reported after a missing object.
            if (warned_.insert(track.path).second) {
                Log::Warning("animator '{}' on '{}': no object at '{}'", controller_->name,
                             gameObject().Name(), track.path);
            }
            continue;
        }
        float v = track.Evaluate(t);
        Transform& tr = go->transform();
        const std::string& p = track.property;
        if (p == "alpha") {
            if (auto* g = go->GetComponent<CanvasGroup>()) {
                g->SetAlpha(v);
            } else if (warned_.insert(track.path + "#alpha").second) {
                Log::Warning("animator '{}': '{}' has no CanvasGroup for 'alpha'",
                             controller_->name, track.path);
            }
        } else if (p == "scale") {
            tr.SetLocalScale({v, v, v});
        } else if (p == "scaleX") {
            // The other axes are read back and kept, so separate "scaleX" and "scaleY" tracks can
            // work on the same object.
            Vector3 s = tr.LocalScale();
            tr.SetLocalScale({v, s.y, s.z});
        } else if (p == "scaleY") {
            Vector3 s = tr.LocalScale();
            tr.SetLocalScale({s.x, v, s.z});
        } else if (p == "x" || p == "y") {
            // The other coordinate is kept as it is, so "x" and "y" can be animated independently,
            // in anchored units or as a local position.
            if (auto* rt = go->GetComponent<RectTransform>()) {
                Vector2 a = rt->AnchoredPosition();
                rt->SetAnchoredPosition(p == "x" ? Vector2{v, a.y} : Vector2{a.x, v});
            } else {
                Vector3 l = tr.LocalPosition();
                tr.SetLocalPosition(p == "x" ? Vector3{v, l.y, l.z} : Vector3{l.x, v, l.z});
            }
        } else if (p == "rotation") {
            Vector3 e = tr.LocalEulerAngles();
            tr.SetLocalEulerAngles({e.x, e.y, v});
        } else if (p == "active") {
            // Has no effect on the animator's own object. For others the interpolated value is cut
            // at 0.5: keys [0, 0] and [1, 1] switch the object on halfway, at 0.5 seconds.
            if (go != &gameObject()) {
                go->SetActive(v >= 0.5f);
            }
        }
    }
}

}  // namespace bh
