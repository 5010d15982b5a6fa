/*
 * Turns a JSON description into a tween definition and plays it on the component's own object.
 * FromJson checks and fills a definition; Start, Play or Restart then reach Create, which fixes
 * start_ and makes one engine tween whose float runs from 0 to 1. Each step of that tween calls
 * back into Write with a blend of start_ and the definition's end value. Read and Write choose the
 * animated property by the same type, so they must stay in step. Until created_ is set, tween_ is
 * an empty handle.
 */
#include "platform/tween_component.h"

#include <array>

#include "platform/engine.h"
#include "platform/json_text.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_graphic.h"

namespace bh {

namespace {
struct EaseName {
    const char* name;
    Ease ease;
};
// The size is written out, so a new ease needs both an entry and a higher count: an entry left
// unfilled would hold a null name, which ParseEase must not compare.
constexpr std::array<EaseName, 16> kEases{{{"Linear", Ease::Linear},
                                           {"InSine", Ease::InSine},
                                           {"OutSine", Ease::OutSine},
                                           {"InOutSine", Ease::InOutSine},
                                           {"InQuad", Ease::InQuad},
                                           {"OutQuad", Ease::OutQuad},
                                           {"InOutQuad", Ease::InOutQuad},
                                           {"InCubic", Ease::InCubic},
                                           {"OutCubic", Ease::OutCubic},
                                           {"InOutCubic", Ease::InOutCubic},
                                           {"InBack", Ease::InBack},
                                           {"OutBack", Ease::OutBack},
                                           {"InOutBack", Ease::InOutBack},
                                           {"InBounce", Ease::InBounce},
                                           {"OutBounce", Ease::OutBounce},
                                           {"InOutBounce", Ease::InOutBounce}}};

// A single number, or a list of one, fills all three axes; a list of two leaves z at 0. So 2 and
// [2] give (2, 2, 2), while [2, 3] gives (2, 3, 0), which matters for a scale. On failure `out`
// keeps its old value, because the numbers are gathered in a local array first.
bool ReadVector(const nlohmann::json& j, Vector3& out) {
    if (IsFloatNumber(j)) {
        float v = j.get<float>();
        out = {v, v, v};
        return true;
    }
    if (!j.is_array() || j.empty() || j.size() > 3) {
        return false;
    }
    float v[3] = {0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!IsFloatNumber(j[i])) {
            return false;
        }
        v[i] = j[i].get<float>();
    }
    if (j.size() == 1) {
        v[1] = v[2] = v[0];
    }
    out = {v[0], v[1], v[2]};
    return true;
}
}  // namespace

// The match is exact, case included: "outquad" is not found. `out` is untouched when the name is
// unknown.
bool ParseEase(std::string_view name, Ease& out) {
    for (const EaseName& e : kEases) {
        if (name == e.name) {
            out = e.ease;
            return true;
        }
    }
    return false;
}

// Works on a local copy, so `out` changes only when the whole description is valid. Each field's
// JSON kind is checked before j.value() reads it, because value() throws on a mismatched kind
// instead of returning the default. Absent fields take defaults, except "to", which is required.
bool TweenComponentDef::FromJson(const nlohmann::json& j, TweenComponentDef& out,
                                 std::string& error) {
    TweenComponentDef d;
    if (!j.is_object()) {
        error = "tween: must be an object";
        return false;
    }
    if (j.contains("type") && !j["type"].is_string()) {
        error = "tween: field 'type' must be move, localMove, anchorPos, scale, rotate or fade";
        return false;
    }
    std::string type = j.value("type", std::string("scale"));
    static const std::pair<const char*, TweenComponentType> kTypes[] = {
        {"move", TweenComponentType::Move},           {"localMove", TweenComponentType::LocalMove},
        {"anchorPos", TweenComponentType::AnchorPos}, {"scale", TweenComponentType::Scale},
        {"rotate", TweenComponentType::Rotate},       {"fade", TweenComponentType::Fade}};
    bool known = false;
    for (auto& [n, t] : kTypes) {
        if (type == n) {
            d.type = t;
            known = true;
        }
    }
    if (!known) {
        error = "tween: field 'type' must be move, localMove, anchorPos, scale, rotate or fade";
        return false;
    }
    if (!j.contains("to") || !ReadVector(j["to"], d.to)) {
        error = "tween: field 'to' must be a number or a list of up to three numbers";
        return false;
    }
    // Left empty when absent, which tells Create to read the object's current value instead.
    if (j.contains("from")) {
        Vector3 f;
        if (!ReadVector(j["from"], f)) {
            error = "tween: field 'from' must be a number or a list of up to three numbers";
            return false;
        }
        d.from = f;
    }
    for (const char* key : {"duration", "delay"}) {
        if (j.contains(key) && !IsFloatNumber(j[key])) {
            error = "tween: fields 'duration' and 'delay' must be zero or more seconds";
            return false;
        }
    }
    if (j.contains("loopType") && !j["loopType"].is_string()) {
        error = "tween: field 'loopType' must be Restart, Yoyo or Incremental";
        return false;
    }
    for (const char* key : {"autoPlay", "unscaled"}) {
        if (j.contains(key) && !j[key].is_boolean()) {
            error = std::string("tween: field '") + key + "' must be true or false";
            return false;
        }
    }
    if (j.contains("loops") && !IsIntNumber(j["loops"])) {
        error = "tween: field 'loops' must be a whole number";
        return false;
    }
    d.duration = j.value("duration", 1.0f);
    d.delay = j.value("delay", 0.0f);
    // Written as a negated comparison so that NaN is refused along with negative numbers. Zero
    // passes for both.
    if (!(d.duration >= 0) || !(d.delay >= 0)) {
        error = "tween: fields 'duration' and 'delay' must be zero or more seconds";
        return false;
    }
    if (j.contains("ease") &&
        !(j["ease"].is_string() && ParseEase(j["ease"].get<std::string>(), d.ease))) {
        error = "tween: field 'ease' must name an ease (Linear, OutQuad, InOutSine, ...)";
        return false;
    }
    d.loops = j.value("loops", 1);
    std::string lt = j.value("loopType", std::string("Restart"));
    if (lt == "Restart") {
        d.loopType = LoopType::Restart;
    } else if (lt == "Yoyo") {
        d.loopType = LoopType::Yoyo;
    } else if (lt == "Incremental") {
        d.loopType = LoopType::Incremental;
    } else {
        error = "tween: field 'loopType' must be Restart, Yoyo or Incremental";
        return false;
    }
    d.autoPlay = j.value("autoPlay", true);
    d.unscaled = j.value("unscaled", false);
    out = d;
    return true;
}

void TweenComponent::Start() {
    // A Play or Restart before Start has already made the tween; making a second would read the
    // start value again and leave two tweens writing to one property.
    if (def_.autoPlay && !created_) {
        Create();
    }
}

Vector3 TweenComponent::Read() const {
    const Transform& t = transform();
    switch (def_.type) {
        case TweenComponentType::Move:
            return t.Position();
        case TweenComponentType::LocalMove:
            return t.LocalPosition();
        case TweenComponentType::AnchorPos: {
            // Without a RectTransform the start reads as (0, 0), and Write then does nothing.
            auto* rt = GetComponent<RectTransform>();
            Vector2 a = rt ? rt->AnchoredPosition() : Vector2{};
            return {a.x, a.y, 0};
        }
        case TweenComponentType::Scale:
            return t.LocalScale();
        case TweenComponentType::Rotate:
            return t.LocalEulerAngles();
        // A CanvasGroup takes precedence over a Graphic, as in Write; with neither, alpha counts
        // as 1. The value is copied to all three axes, but Write uses only x.
        case TweenComponentType::Fade: {
            float a = 1;
            if (auto* g = GetComponent<CanvasGroup>()) {
                a = g->Alpha();
            } else if (auto* gr = GetComponent<Graphic>()) {
                a = gr->Alpha();
            }
            return {a, a, a};
        }
    }
    return {};
}

// The target component is looked up on every call, so no pointer is kept between steps and a
// missing component makes the write a no-op.
void TweenComponent::Write(const Vector3& v) {
    Transform& t = transform();
    switch (def_.type) {
        case TweenComponentType::Move:
            t.SetPosition(v);
            break;
        case TweenComponentType::LocalMove:
            t.SetLocalPosition(v);
            break;
        case TweenComponentType::AnchorPos:
            if (auto* rt = GetComponent<RectTransform>()) {
                rt->SetAnchoredPosition({v.x, v.y});
            }
            break;
        case TweenComponentType::Scale:
            t.SetLocalScale(v);
            break;
        case TweenComponentType::Rotate:
            t.SetLocalEulerAngles(v);
            break;
        case TweenComponentType::Fade:
            if (auto* g = GetComponent<CanvasGroup>()) {
                g->SetAlpha(v.x);
            } else if (auto* gr = GetComponent<Graphic>()) {
                gr->SetAlpha(v.x);
            }
            break;
    }
}

void TweenComponent::Create() {
    created_ = true;
    start_ = def_.from ? *def_.from : Read();
    // Shows the start value at once, so an object with a "from" does not keep its old look during
    // the delay.
    Write(start_);
    // The setter outlives this call, so it holds a handle and checks it at every step rather than
    // capturing `this`.
    Handle<TweenComponent> self = this;
    // Linear interpolation between the start and the end through a 0..1 value, so the start
    // value is fixed when made and rewinding returns exactly to it.
    tween_ = GetEngine()
                 .Tweens()
                 .Value<float>(
                     *this, [] { return 0.0f; },
                     [self](float k) {
                         if (TweenComponent* c = self.Get()) {
                             const Vector3& a = c->start_;
                             const Vector3& b = c->def_.to;
                             // k is the eased fraction plus, for incremental loops, the loops
                             // already done, so it can leave 0..1. With start 0 and end 10,
                             // halfway through the second linear incremental loop k is 1.5 and the
                             // value 15. At exactly 1 the end is assigned as it stands, since a +
                             // (b - a) may round differently.
                             c->Write(k == 1.0f ? b : a + (b - a) * k);
                         }
                     },
                     1.0f, def_.duration)
                 .SetEase(def_.ease)
                 .SetDelay(def_.delay)
                 .SetLoops(def_.loops, def_.loopType)
                 .SetUpdate(def_.unscaled)
                 .SetAutoKill(false);
}

void TweenComponent::Play() {
    if (!created_) {
        // A new tween is already playing, so nothing more is needed.
        Create();
        return;
    }
    // A completed tween ignores further time, so unpausing it would show nothing; it has to
    // restart. The check works because Create turns auto-kill off, which keeps the handle valid
    // after completion.
    if (tween_.IsComplete()) {
        tween_.Restart();
        return;
    }
    tween_.Play();
}

void TweenComponent::Pause() {
    // Before the tween is made this has no effect, and autoPlay will still begin it at Start.
    tween_.Pause();
}

void TweenComponent::Rewind() {
    if (!created_) {
        return;
    }
    tween_.Rewind();
    // Writes the start value directly, so the object shows it without relying on the tween to call
    // its setter.
    Write(start_);
}

void TweenComponent::Restart() {
    if (!created_) {
        Create();
        return;
    }
    // start_ is not read again, so every replay begins from the value fixed in Create, even if the
    // object has been moved since.
    tween_.Restart();
}

}  // namespace bh
