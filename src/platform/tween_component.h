// TweenComponent: one tween set up in content on an object, which the game plays, pauses,
// rewinds or restarts (a pulsing button, a popping badge, flying gems).
//
// Owns: its tween (owned by this component: it dies with it).
// Content (JSON, e.g. inside a screen description):
//   { "type": "scale", "to": [1.1, 1.1, 1], "from": [1, 1, 1], "duration": 0.5, "delay": 0,
//     "ease": "InOutSine", "loops": -1, "loopType": "Yoyo", "autoPlay": true, "unscaled": false }
//   types: "move" (world position), "localMove", "anchorPos" (RectTransform anchored position,
//   x and y), "scale" (local scale), "rotate" (local euler angles), "fade" (CanvasGroup alpha on
//   the object, else the Graphic's alpha; the first number of "to"/"from").
// Rules: the tween is made on the first Play/Restart (at Start when autoPlay) and is kept after
// it completes, so it can be rewound and played again. The start value is "from" when given,
// else the value when the tween is first made. Play resumes from where it is (after a completed
// run it plays again from the start), Pause holds, Rewind returns to the start value and holds,
// Restart plays from the start, delay included.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene.h"
#include "platform/tween.h"

namespace bh {

enum class TweenComponentType { Move, LocalMove, AnchorPos, Scale, Rotate, Fade };

struct TweenComponentDef {
    TweenComponentType type = TweenComponentType::Scale;
    Vector3 to{1, 1, 1};
    std::optional<Vector3> from;
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;
    bool unscaled = false;

    // False and `error` naming the field when the description is not valid.
    static bool FromJson(const nlohmann::json& j, TweenComponentDef& out, std::string& error);
};

bool ParseEase(std::string_view name, Ease& out);

class TweenComponent : public Component {
  public:
    void Start() override;

    void SetDefinition(const TweenComponentDef& def) { def_ = def; }
    const TweenComponentDef& Definition() const { return def_; }

    void Play();
    void Pause();
    void Rewind();
    void Restart();
    bool IsPlaying() const { return tween_.IsPlaying(); }
    bool IsComplete() const { return tween_.IsComplete(); }

  private:
    void Create();
    Vector3 Read() const;
    void Write(const Vector3& v);

    TweenComponentDef def_;
    Tween tween_;
    Vector3 start_;
    bool created_ = false;
};

}  // namespace bh
