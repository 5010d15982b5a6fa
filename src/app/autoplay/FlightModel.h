// The autoplay bot's model of a flight: a flat (x-y) picture of the level's colliders and a
// frame-by-frame prediction of the bottle after kicks at chosen frames.
//
// Owns: a snapshot of the solid colliders and finish volumes of the current rooms, taken by
// Capture; nothing in the scene is changed.
// Rules:
//  - The prediction replays the bottle's own rules per frame: a kick sets the velocity, the
//    bottle's own gravity acts from the next step, the flip turns the body linearly to upright,
//    and a landing needs 3 frames since the last kick and a contact on a top face.
//  - The bottle is a rectangle of its cylinder's side view, widened by a small margin, so the
//    model errs on the side of a collision.
//  - A contact that is not a clean landing on a top face, or any contact with the "Ground"
//    layer, ends the prediction as a crash (the real bottle might survive it; the bot does not
//    count on that).
//  - Main thread only; Capture reads live components and must run again after a rebuild.
//  - Cost: a predicted frame tests only the boxes filed under the bottle's 1 m column (in
//    snapshot order, so the outcome is that of testing them all), none when the bottle is above
//    or below all of them, a box clear of the bottle's bounds is passed over without the exact
//    test (a trigger only when clear by a wide margin), and the flip's progress after
//    a kick is read from a table worked out once per kick speed. Flights that differ only by a
//    later tap (FlightBranches) share the frames before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bh {

class BottleControl;
class PhysicsWorld;
class Rigidbody;
class WorldControl;

// A box in the x-y plane: centre, half sizes along its own axes, and its rotation.
struct FlatBox {
    Vector2 centre{};
    Vector2 half{};
    float cosA = 1, sinA = 0;
    // What the box does to the bottle besides being solid: the room props the bot knows.
    enum class Effect {
        None,
        Relaunch,      // solid: a landing on it kicks the bottle again (mushroom, trampoline)
        RelaunchZone,  // trigger: entering it kicks the bottle again (hydrant, toaster)
        Avoid,         // touching it loses (fire, furniture that gives way)
        Teleport,      // trigger: entering it moves the bottle to `target`
        Fan,           // trigger: pushes the bottle along +x while it is inside
        WrapX,         // trigger: a tower's side wall: the bottle goes on from x = `target.x`
    };
    bool ground = false;  // on the "Ground" layer: touching it is a crash
    bool goal = false;    // a finish volume: entering it wins
    bool trigger = false;
    Effect effect = Effect::None;
    Vector2 target{};  // teleport: the arrival point
    float fanX = 0;    // fan: the fan's x, its reach and its push
    float fanReach = 1;
    float fanPower = 0;
    int id = 0;  // index in the snapshot (landing surfaces are told apart by it)

    // The top face's height at x and its x range; only meaningful for near-level boxes.
    float TopY() const;
    float MinX() const;
    float MaxX() const;
    bool NearlyLevel() const;
};

// The bottle at the start of a prediction, as the bot reads it after the bottle's frame update.
struct FlightState {
    Vector2 position{};
    Vector2 velocity{};
    float angle = 0;         // clockwise degrees, 0 = upright (the pose the body has now)
    float pendingAngle = 0;  // the pose the flip update asked for at the next step
    float pendingAccel = 0;  // the vertical acceleration added for the next step
    bool inAir = false;
    int jumps = 0;
    float jumpTimer = 0;
    float jumpHalfTime = 0;
    float startAngle = 0;
    float finishAngle = 0;
    int framesSinceKick = 1000;
};

// The bottle's kick parameters.
struct FlightParams {
    Vector2 firstKick{2.615f, 11.138f};
    Vector2 secondKick{2.615f, 11.138f};
    float gravity = 25.082f;
    float overshoot = 1.6f;
    float speedKoeff = 1.0f;
    int flips = 2;
    float halfWidth = 0.17f;
    float halfHeight = 0.4f;
    // +1: kicks go forward (+x); -1: backward, with the backward kick's flip (tower jump).
    float direction = 1;
};

struct FlightResult {
    enum class Outcome { Win, Landed, Crash, Timeout };
    Outcome outcome = Outcome::Timeout;
    int frames = 0;
    Vector2 position{};  // bottle centre at the end
    float tilt = 0;      // degrees from upright at the landing
    int surface = -1;    // snapshot id of the landing surface
    float margin = 0;    // distance of the centre from the nearer edge of the surface
    std::string reason;  // what ended a crash ("ground", "side", "fell", "early")
};

class FlightModel {
  public:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr int kMaxFrames = 200;

    // Reads the colliders of the current rooms (the bottle's own body excluded).
    void Capture(const WorldControl& world, const Rigidbody* bottleBody);
    const std::vector<FlatBox>& Boxes() const { return boxes_; }
    void SetBoxes(std::vector<FlatBox> boxes);

    static FlightParams ParamsOf(const BottleControl& bottle);
    static FlightState StateOf(const BottleControl& bottle);
    // The bottle standing still and upright on a surface at x with its base at y.
    static FlightState StandingAt(float x, float baseY, const FlightParams& params);

    // Predicts the flight with taps processed at the given frames (1 = the next frame).
    FlightResult Predict(const FlightState& start, const FlightParams& params,
                         const std::vector<int>& kickFrames) const;

  private:
    friend class FlightBranches;
    // A prediction under way: the bottle and the props between two frames.
    struct Run {
        FlightState s;
        FlightResult result;
        int frame = 0;      // frames predicted so far
        int flipStep = -1;  // frames since a kick made in this prediction, -1 before one
        const std::vector<float>* flip = nullptr;
        // A relaunch waiting for the next frame, the trigger zones the bottle is inside, the
        // teleports used and the fan that tracks the bottle.
        bool relaunch = false;
        std::vector<int> inside, used;
        const FlatBox* fan = nullptr;
    };
    // Predicts the next frame (with a tap processed in it when `tap`); true when the flight
    // ended in it (run.result says how).
    bool Step(Run& run, const FlightParams& params, bool tap) const;
    // Step without a tap when it meets nothing: no prop under way (a relaunch, a fan, a zone
    // the bottle is in) and the bottle after the step above or below every box of its column
    // (reach: the bottle's, see Step). False, with nothing changed, when Step is needed.
    bool StepClear(Run& run, const FlightParams& params, float reach) const;
    // The bottle's frame update at the end of a step without a contact.
    static void FrameUpdate(Run& run, const FlightParams& params);
    // StepClear frame after frame, while frames stay clear, until run.frame reaches `limit`:
    // true when it stopped at a frame that needs Step. A frame in the column's band of heights
    // also counts as clear when Step would pass over every box of the column: with no zone the
    // bottle is in, a zone it is not near changes nothing.
    bool RunClear(Run& run, const FlightParams& params, float reach, int limit) const;
    // RunClear's frames up to `limit`, with what stays the same over them fixed at compile time:
    // the bottle in the air, its flip read from the table, the boxes filed by column.
    struct ClearFrames;
    template <bool kInAir, bool kTable, bool kFiled>
    bool RunClearFrames(ClearFrames& c, int limit) const;
    // Runs to the end of the flight, with taps at the frames of `taps` from index `next` on.
    FlightResult Finish(Run& run, const FlightParams& params, const std::vector<int>& taps,
                        size_t next) const;

    // The flip's progress (0 to 1) at each frame after a kick with this flip duration.
    struct FlipTable {
        float duration = 0;
        float speedKoeff = 0;
        std::vector<float> progress;
    };
    const std::vector<float>& FlipProgress(float duration, float speedKoeff) const;
    // A box as a column files it: what the first tests of a predicted frame read, side by side.
    struct Filed {
        Vector2 centre{};
        float reach = 0;   // the x distance beyond which the box is passed over at once
        Vector2 extent{};  // half the extent of the box's bounds along x and y
        int id = 0;        // index in the snapshot
        bool trigger = false;
        bool goal = false;
    };
    // The boxes that may touch a bottle centred at x (in snapshot order), and the band of
    // heights they and their trigger margins span.
    struct Column {
        std::vector<Filed> boxes;
        float low = 0, high = 0;
    };
    const Column& CandidatesAt(float x) const;
    // True when a box of the column is near enough to the bottle at `at` for Step's exact test.
    static bool NearAny(const Column& column, Vector2 at, float reach);

    std::vector<FlatBox> boxes_;
    // Per box: half its extent along x and y (the bounds of its rotated rectangle).
    std::vector<Vector2> extents_;
    float minX_ = 0, maxX_ = 0;
    // Boxes by 1 m column of x: a box is filed in every column within its reach (plus one on
    // each side); empty when the snapshot is too wide to file.
    float columnsOrigin_ = 0;
    std::vector<Column> columns_;
    float columnsEnd_ = 0;  // the number of columns (0: every box is tested)
    Column allBoxes_;       // when the snapshot is too wide to file
    Column noBoxes_;        // beyond the columns
    mutable std::vector<FlipTable> flipTables_;
};

// The flights from one start with the same first taps and one tap more at a later frame of
// choice: With(at) is Predict(start, params, taps + {at}) (at 0: no tap more). The flight with
// the first taps alone is predicted once, and each other flight only from its own tap on.
class FlightBranches {
  public:
    FlightBranches(const FlightModel& model, const FlightState& start, const FlightParams& params,
                   std::vector<int> taps);
    // `at` is 0 or after the last of the first taps.
    FlightResult With(int at) const;

  private:
    const FlightModel& model_;
    FlightParams params_;
    std::vector<int> taps_;
    // The prediction as it stood before each frame of the flight with the first taps alone.
    std::vector<FlightModel::Run> before_;
    FlightResult base_;
};

}  // namespace bh
