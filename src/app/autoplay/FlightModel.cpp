#include "app/autoplay/FlightModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "gameplay/BottleControl.h"
#include "gameplay/FinishTrigger.h"
#include "platform/physics.h"
#include "world/WorldControl.h"
#include "world/objects/DeskFanBlow.h"
#include "world/objects/FireGrill.h"
#include "world/objects/FireHydrant.h"
#include "world/objects/GarbageCan.h"
#include "world/objects/PaintingInteractive.h"
#include "world/objects/ParkMushroom.h"
#include "world/objects/ParkParasol.h"
#include "world/objects/ParkTrampoline.h"
#include "world/objects/RoomToaster.h"
#include "world/objects/Teleport.h"
#include "world/objects/TowerJumpWalls.h"
#include "world/objects/WheelBarrow.h"
#include "world/objects/WoodStack.h"

namespace bh {

namespace {

// Widening of the bottle's rectangle: the model rather sees a collision that does not happen.
constexpr float kBottleMargin = 0.02f;
// Overlaps shallower than this are resting contacts, not collisions.
constexpr float kPenetrationSlop = 0.004f;
// How far below a top face the bottle's base may have been one frame before a landing.
constexpr float kTopTolerance = 0.04f;
constexpr float kGroundGravity = BottleControl::kGroundGravity;

struct Rect {
    Vector2 c, half;
    float cosA, sinA;
};

Rect RectOf(const FlatBox& b) {
    return {b.centre, b.half, b.cosA, b.sinA};
}

// Half the extent of r along the unit axis (ax, ay).
float Extent(const Rect& r, float ax, float ay) {
    const float ux = r.cosA, uy = r.sinA;   // r's x axis
    const float vx = -r.sinA, vy = r.cosA;  // r's y axis
    return r.half.x * std::fabs(ux * ax + uy * ay) + r.half.y * std::fabs(vx * ax + vy * ay);
}

// Penetration depth of two rectangles (separating-axis test); negative when apart.
float Penetration(const Rect& a, const Rect& b) {
    const float axes[4][2] = {
        {a.cosA, a.sinA}, {-a.sinA, a.cosA}, {b.cosA, b.sinA}, {-b.sinA, b.cosA}};
    float depth = 1e9f;
    const float dx = b.c.x - a.c.x, dy = b.c.y - a.c.y;
    for (const auto& ax : axes) {
        const float dist = std::fabs(dx * ax[0] + dy * ax[1]);
        const float overlap = Extent(a, ax[0], ax[1]) + Extent(b, ax[0], ax[1]) - dist;
        depth = std::min(depth, overlap);
        if (depth < 0) {
            return depth;
        }
    }
    return depth;
}

// A solid box clear of the bottle's bounds by more than this cannot reach the penetration
// that counts as a contact.
constexpr float kClear = 1e-3f;

// The radius of the circle around the bottle's rectangle, whatever its turn, plus kClear.
float BottleReach(const FlightParams& params) {
    const float hw = params.halfWidth + kBottleMargin;
    const float hh = params.halfHeight + kBottleMargin;
    return std::sqrt(hw * hw + hh * hh) * 1.0001f + kClear;
}

// The bottle's half depth, and how far off its plane a collider may stand and still touch it.
constexpr float kBottlePlaneHalfDepth = 0.25f;

// What a trigger of a prop does to the bottle (false: a trigger the bot ignores).
bool TriggerEffect(const Collider& c, FlatBox& box) {
    const GameObject& go = c.gameObject();
    if (go.GetComponent<FireHydrant>() || go.GetComponent<RoomToaster>()) {
        box.effect = FlatBox::Effect::RelaunchZone;
        return true;
    }
    if (go.GetComponent<FireGrill>() || go.GetComponent<PaintingInteractive>()) {
        box.effect = FlatBox::Effect::Avoid;
        return true;
    }
    if (const Teleport* t = go.GetComponent<Teleport>(); t && !t->Teleported() && t->Target()) {
        const Vector3 p = t->Target()->transform().Position();
        box.effect = FlatBox::Effect::Teleport;
        box.target = {p.x, p.y};
        return true;
    }
    if (const TowerJumpWalls* wall = go.GetComponent<TowerJumpWalls>()) {
        const TowerJumpWalls* other = wall->otherWall.Get();
        if (!other || !other->teleportTr) {
            return false;
        }
        box.effect = FlatBox::Effect::WrapX;
        box.target = {other->teleportTr->transform().Position().x, 0};
        return true;
    }
    if (const DeskFanBlow* fan = go.GetComponent<DeskFanBlow>()) {
        box.effect = FlatBox::Effect::Fan;
        box.fanX = fan->transform().Position().x;
        box.fanReach = fan->maxDistance;
        box.fanPower = fan->blowPower;
        return true;
    }
    return false;
}

// What a solid collider of a prop does to the bottle.
FlatBox::Effect SolidEffect(const Collider& c) {
    const GameObject& go = c.gameObject();
    if (go.GetComponentInParent<ParkMushroom>() || go.GetComponentInParent<ParkTrampoline>()) {
        return FlatBox::Effect::Relaunch;
    }
    if (go.GetComponentInParent<ParkParasol>() || go.GetComponentInParent<WheelBarrow>() ||
        go.GetComponentInParent<WoodStack>() || go.GetComponent<GarbageCan>()) {
        return FlatBox::Effect::Avoid;
    }
    return FlatBox::Effect::None;
}

float Tilt(float clockwise) {
    float a = std::fmod(clockwise, 360.0f);
    if (a < 0) {
        a += 360.0f;
    }
    return std::min(a, 360.0f - a);
}

}  // namespace

float FlatBox::TopY() const {
    return centre.y + half.x * std::fabs(sinA) + half.y * std::fabs(cosA);
}
float FlatBox::MinX() const {
    return centre.x - (half.x * std::fabs(cosA) + half.y * std::fabs(sinA));
}
float FlatBox::MaxX() const {
    return centre.x + (half.x * std::fabs(cosA) + half.y * std::fabs(sinA));
}
bool FlatBox::NearlyLevel() const {
    // A box turned by less than 15 degrees (or close to a quarter turn) still has a level top.
    const float c = std::fabs(cosA), s = std::fabs(sinA);
    return std::max(c, s) > 0.966f;
}

namespace {
// The reach in x within which a box can touch the bottle (the test Predict makes first).
float Reach(const FlatBox& box) {
    return box.half.x + box.half.y + 1.0f;
}
constexpr float kColumn = 1.0f;
constexpr size_t kMaxColumns = 1 << 14;
// Triggers are passed over without the exact test only when clear of the bottle by this much.
constexpr float kZoneClear = 0.05f;
// Widening of a column's height band, so that a bottle outside it is outside every box's own
// band by far more than rounding.
constexpr float kBandMargin = 0.01f;
}  // namespace

void FlightModel::SetBoxes(std::vector<FlatBox> boxes) {
    boxes_ = std::move(boxes);
    allBoxes_ = {};
    extents_.clear();
    const float inf = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < boxes_.size(); ++i) {
        FlatBox& box = boxes_[i];
        box.id = int(i);
        const float c = std::fabs(box.cosA), sn = std::fabs(box.sinA);
        extents_.push_back({box.half.x * c + box.half.y * sn, box.half.x * sn + box.half.y * c});
        allBoxes_.boxes.push_back({box.centre, box.half.x + box.half.y + 1.0f, extents_.back(),
                                   box.id, box.trigger, box.goal});
    }
    allBoxes_.low = -inf;
    allBoxes_.high = inf;
    columns_.clear();
    columnsEnd_ = 0;
    if (boxes_.empty()) {
        return;
    }
    float lo = boxes_.front().centre.x, hi = lo;
    for (const FlatBox& box : boxes_) {
        lo = std::min(lo, box.centre.x - Reach(box));
        hi = std::max(hi, box.centre.x + Reach(box));
    }
    if (!std::isfinite(lo) || !std::isfinite(hi) || (hi - lo) / kColumn > float(kMaxColumns)) {
        return;  // every predicted frame tests every box
    }
    columnsOrigin_ = std::floor(lo / kColumn) * kColumn - kColumn;
    columns_.resize(size_t((hi - columnsOrigin_) / kColumn) + 3);
    columnsEnd_ = float(columns_.size());
    for (const FlatBox& box : boxes_) {
        const auto first = size_t(std::max(
            0.0f, std::floor((box.centre.x - Reach(box) - columnsOrigin_) / kColumn) - 1.0f));
        const auto last = std::min(
            columns_.size() - 1,
            size_t(std::floor((box.centre.x + Reach(box) - columnsOrigin_) / kColumn) + 1.0f));
        const Vector2 extent = extents_[size_t(box.id)];
        const float zone = box.trigger ? kZoneClear : 0.0f;
        const float low = box.centre.y - extent.y - zone - kBandMargin;
        const float high = box.centre.y + extent.y + zone + kBandMargin;
        for (size_t c = first; c <= last; ++c) {
            Column& column = columns_[c];
            column.low = column.boxes.empty() ? low : std::min(column.low, low);
            column.high = column.boxes.empty() ? high : std::max(column.high, high);
            column.boxes.push_back(allBoxes_.boxes[size_t(box.id)]);
        }
    }
}

inline const FlightModel::Column& FlightModel::CandidatesAt(float x) const {
    if (columnsEnd_ == 0.0f) {
        return allBoxes_;
    }
    // At or past 0 the conversion to an index rounds down as floor would.
    const float at = (x - columnsOrigin_) / kColumn;
    if (!(at >= 0.0f) || at >= columnsEnd_) {
        return noBoxes_;  // no box reaches that far
    }
    return columns_[size_t(at)];
}

const std::vector<float>& FlightModel::FlipProgress(float duration, float speedKoeff) const {
    for (const FlipTable& t : flipTables_) {
        if (t.duration == duration && t.speedKoeff == speedKoeff) {
            return t.progress;
        }
    }
    if (flipTables_.size() >= 8) {
        flipTables_.erase(flipTables_.begin());
    }
    FlipTable& t = flipTables_.emplace_back();
    t.duration = duration;
    t.speedKoeff = speedKoeff;
    // The timer runs as the bottle's does: from 0 in steps of one frame, held at the duration.
    float timer = 0;
    for (int k = 0; k <= kMaxFrames + 1; ++k) {
        t.progress.push_back(BottleControl::FlipAngle(0.0f, 1.0f, timer, duration, speedKoeff));
        timer = std::min(timer + kDt, duration);
    }
    return t.progress;
}

void FlightModel::Capture(const WorldControl& world, const Rigidbody* bottleBody) {
    std::vector<FlatBox> boxes;
    const int groundLayer = Layers::NameToLayer("Ground");
    for (const Handle<RoomDef>& room : world.Rooms()) {
        if (!room) {
            continue;
        }
        for (Collider* c : room->gameObject().GetComponentsInChildren<Collider>()) {
            if (!c->Enabled() || (bottleBody && c->attachedRigidbody() == bottleBody)) {
                continue;
            }
            FlatBox box;
            // Colliders the bottle cannot touch: off its plane, or on a layer it never meets.
            const Bounds bounds = c->GetBounds();
            if (bounds.Min().z > kBottlePlaneHalfDepth || bounds.Max().z < -kBottlePlaneHalfDepth) {
                continue;
            }
            const Rigidbody* owner = c->attachedRigidbody();
            const int ownLayer =
                owner && !c->IsTrigger() ? owner->gameObject().Layer() : c->gameObject().Layer();
            if (ownLayer == Layers::IgnoreCollision || ownLayer == Layers::UI) {
                continue;
            }
            if (c->IsTrigger()) {
                box.trigger = true;
                if (c->gameObject().GetComponent<FinishTrigger>()) {
                    box.goal = true;
                } else if (!TriggerEffect(*c, box)) {
                    continue;
                }
            } else {
                box.effect = SolidEffect(*c);
            }
            const Transform& t = c->transform();
            const ColliderShape shape = c->Shape();
            const Vector3 scale = t.LossyScale();
            Vector2 half;
            switch (shape.kind) {
                case ColliderShape::Kind::Box:
                    half = {shape.size.x * 0.5f, shape.size.y * 0.5f};
                    break;
                case ColliderShape::Kind::Sphere:
                    half = {shape.radius, shape.radius};
                    break;
                case ColliderShape::Kind::Capsule:
                case ColliderShape::Kind::Cylinder:
                    if (shape.direction == Axis::X) {
                        half = {shape.height * 0.5f, shape.radius};
                    } else if (shape.direction == Axis::Y) {
                        half = {shape.radius, shape.height * 0.5f};
                    } else {
                        half = {shape.radius, shape.radius};
                    }
                    break;
            }
            half.x *= std::fabs(scale.x);
            half.y *= std::fabs(scale.y);
            const float angle = t.Rotation().EulerAngles().z * Mathf::Deg2Rad;
            box.cosA = std::cos(angle);
            box.sinA = std::sin(angle);
            const Vector3 p = t.Position();
            const float ox = shape.center.x * scale.x, oy = shape.center.y * scale.y;
            box.centre = {p.x + box.cosA * ox - box.sinA * oy, p.y + box.sinA * ox + box.cosA * oy};
            box.half = half;
            const int layer = c->attachedRigidbody() ? c->attachedRigidbody()->gameObject().Layer()
                                                     : c->gameObject().Layer();
            box.ground = !box.trigger && layer == groundLayer;
            boxes.push_back(box);
        }
    }
    SetBoxes(std::move(boxes));
}

FlightParams FlightModel::ParamsOf(const BottleControl& bottle) {
    FlightParams p;
    const Vector3 first = bottle.GetVelocity(1);
    const Vector3 second = bottle.GetVelocity(2);
    p.firstKick = {first.x, first.y};
    p.secondKick = {second.x, second.y};
    p.gravity = bottle.gravity;
    p.overshoot = bottle.overshootTimeKoeff;
    p.speedKoeff = bottle.SpeedKoeff();
    p.flips = bottle.flips;
    return p;
}

FlightState FlightModel::StateOf(const BottleControl& bottle) {
    FlightState s;
    const Vector3 pos = bottle.transform().Position();
    s.position = {pos.x, pos.y};
    if (const Rigidbody* body = bottle.Body()) {
        const Vector3 v = body->Velocity();
        s.velocity = {v.x, v.y};
        s.angle = BottleControl::ClockwiseAngle(body->Rotation());
    }
    s.inAir = bottle.IsInAir();
    s.jumps = bottle.Jumps();
    s.jumpTimer = bottle.JumpTimer();
    s.jumpHalfTime = bottle.JumpHalfTime();
    s.startAngle = bottle.StartAngle();
    s.finishAngle = bottle.FinishAngle();
    s.pendingAccel = s.inAir ? -bottle.gravity : -kGroundGravity;
    s.pendingAngle = s.angle;
    if (s.inAir) {
        // The flip update of this frame used the timer from before its own increment.
        const float before = std::max(0.0f, s.jumpTimer - kDt);
        s.pendingAngle = BottleControl::FlipAngle(s.startAngle, s.finishAngle, before,
                                                  s.jumpHalfTime, bottle.SpeedKoeff());
    }
    return s;
}

FlightState FlightModel::StandingAt(float x, float baseY, const FlightParams& params) {
    FlightState s;
    s.position = {x, baseY + params.halfHeight};
    s.pendingAccel = -kGroundGravity;
    return s;
}

FlightResult FlightModel::Predict(const FlightState& start, const FlightParams& params,
                                  const std::vector<int>& kickFrames) const {
    Run run;
    run.s = start;
    return Finish(run, params, kickFrames, 0);
}

FlightResult FlightModel::Finish(Run& run, const FlightParams& params, const std::vector<int>& taps,
                                 size_t next) const {
    const float reach = BottleReach(params);
    while (run.frame < kMaxFrames) {
        const bool tap = next < taps.size() && taps[next] == run.frame + 1;
        if (tap) {
            ++next;
        } else {
            // Clear frames run up to the frame before the next tap (a tap whose frame has
            // passed never comes).
            const int limit = next < taps.size() && taps[next] > run.frame + 1
                                  ? std::min(taps[next] - 1, kMaxFrames)
                                  : kMaxFrames;
            if (!RunClear(run, params, reach, limit)) {
                continue;
            }
        }
        if (Step(run, params, tap)) {
            return run.result;
        }
    }
    run.result.outcome = FlightResult::Outcome::Timeout;
    return run.result;
}

inline bool FlightModel::NearAny(const Column& column, Vector2 at, float reach) {
    // Step's first two tests of each box: a box that fails both is one Step passes over.
    for (const Filed& filed : column.boxes) {
        const float dx = std::fabs(filed.centre.x - at.x);
        if (dx > filed.reach) {
            continue;
        }
        const float clear = filed.trigger ? reach + kZoneClear : reach;
        if (!(dx > clear + filed.extent.x ||
              std::fabs(filed.centre.y - at.y) > clear + filed.extent.y)) {
            return true;
        }
    }
    return false;
}

// What RunClear's frames carry from frame to frame and what stays the same over them.
struct FlightModel::ClearFrames {
    float px, py, vy, angle, pendingAngle, accel, jumpTimer;
    int frame;
    const float* flip;  // the flip's progress at the next frame (the table's)
    float stepX, reach, nextAccel, cap, startAngle, finishAngle, halfTime, speedKoeff;
};

template <bool kInAir, bool kTable, bool kFiled>
bool FlightModel::RunClearFrames(ClearFrames& c, int limit) const {
    // StepClear and FrameUpdate with the state in locals, one coordinate at a time: the same
    // operations in the same order, so every frame comes out bit for bit as theirs. With the
    // flip read from the table, the pose and the jump timer depend on nothing else from frame to
    // frame: they are worked out once the frames are known.
    float px = c.px, py = c.py, vy = c.vy, angle = c.angle, pendingAngle = c.pendingAngle;
    float accel = c.accel, jumpTimer = c.jumpTimer;
    const int first = c.frame;
    int frame = first;
    const float stepX = c.stepX, reach = c.reach, nextAccel = c.nextAccel, cap = c.cap;
    const float startAngle = c.startAngle, finishAngle = c.finishAngle, halfTime = c.halfTime;
    const float speedKoeff = c.speedKoeff;
    // CandidatesAt with the columns in locals. The column found is kept, with the span of `at`
    // it covers, until the bottle leaves it (`at` in [c, c + 1) is what size_t(at) == c means).
    const float origin = columnsOrigin_, end = columnsEnd_;
    const Column* const columns = columns_.data();
    const Column* column = &allBoxes_;
    const float inf = std::numeric_limits<float>::infinity();
    float columnFrom = -inf, columnTo = inf;
    if constexpr (kFiled) {
        columnFrom = columnTo = 0.0f;  // none yet
    }
    float low = column->low, high = column->high;
    bool stepNeeded = false;
    while (frame < limit) {
        const float nextVy = vy + accel * kDt;
        const float nx = px + stepX;
        const float ny = py + nextVy * kDt;
        if (ny < -1.0f) {
            stepNeeded = true;
            break;
        }
        if constexpr (kFiled) {
            const float at = (nx - origin) / kColumn;
            if (!(at >= columnFrom && at < columnTo)) {
                if (!(at >= 0.0f)) {
                    column = &noBoxes_;
                    columnFrom = -inf;
                    columnTo = 0.0f;
                } else if (at >= end) {
                    column = &noBoxes_;
                    columnFrom = end;
                    columnTo = inf;
                } else {
                    const size_t index = size_t(at);
                    column = &columns[index];
                    columnFrom = float(index);
                    columnTo = float(index + 1);
                }
                low = column->low;
                high = column->high;
            }
        }
        if (!(ny - reach > high || ny + reach < low) && NearAny(*column, {nx, ny}, reach)) {
            stepNeeded = true;
            break;
        }
        vy = nextVy;
        px = nx;
        py = ny;
        accel = nextAccel;
        if constexpr (kInAir) {
            vy = std::min(vy, cap);
            if constexpr (!kTable) {
                angle = pendingAngle;
                pendingAngle = BottleControl::FlipAngle(startAngle, finishAngle, jumpTimer,
                                                        halfTime, speedKoeff);
                jumpTimer = std::min(jumpTimer + kDt, halfTime);
            }
        } else {
            angle = pendingAngle;
        }
        ++frame;
    }
    if constexpr (kInAir && kTable) {
        const int frames = frame - first;
        if (frames > 0) {
            angle = frames >= 2 ? startAngle + finishAngle * c.flip[frames - 2] : pendingAngle;
            pendingAngle = startAngle + finishAngle * c.flip[frames - 1];
            for (int k = 0; k < frames; ++k) {
                jumpTimer = std::min(jumpTimer + kDt, halfTime);
            }
        }
        c.flip += frames;
    }
    c.px = px;
    c.py = py;
    c.vy = vy;
    c.angle = angle;
    c.pendingAngle = pendingAngle;
    c.accel = accel;
    c.jumpTimer = jumpTimer;
    c.frame = frame;
    return stepNeeded;
}

bool FlightModel::RunClear(Run& run, const FlightParams& params, float reach, int limit) const {
    if (run.relaunch || run.fan || !run.inside.empty()) {
        return true;
    }
    // What only counts frames (the frame, the frames since the kick, the flip's step) is added
    // up at the end. In the air the flip's progress comes from the table while it lasts, then
    // from FlipAngle.
    FlightState& s = run.s;
    const bool inAir = s.inAir;
    ClearFrames c{};
    c.px = s.position.x;
    c.py = s.position.y;
    c.vy = s.velocity.y;
    c.angle = s.angle;
    c.pendingAngle = s.pendingAngle;
    c.accel = s.pendingAccel;
    c.jumpTimer = s.jumpTimer;
    c.frame = run.frame;
    c.stepX = s.velocity.x * kDt;
    c.reach = reach;
    c.nextAccel = inAir ? -params.gravity : -kGroundGravity;
    c.cap = (s.jumps == 1 ? params.firstKick : params.secondKick).y;
    c.startAngle = s.startAngle;
    c.finishAngle = s.finishAngle;
    c.halfTime = s.jumpHalfTime;
    c.speedKoeff = params.speedKoeff;
    int tableFrames = 0;
    if (inAir && run.flip && run.flipStep >= 0 && size_t(run.flipStep) < run.flip->size()) {
        c.flip = run.flip->data() + run.flipStep;
        tableFrames = int(run.flip->size()) - run.flipStep;
    }
    const int first = run.frame;
    const bool filed = columnsEnd_ != 0.0f;
    bool stepNeeded = false;
    if (!inAir) {
        stepNeeded = filed ? RunClearFrames<false, false, true>(c, limit)
                           : RunClearFrames<false, false, false>(c, limit);
    } else {
        if (tableFrames > 0) {
            const int tableEnd = first + std::min(tableFrames, limit - first);
            stepNeeded = filed ? RunClearFrames<true, true, true>(c, tableEnd)
                               : RunClearFrames<true, true, false>(c, tableEnd);
        }
        if (!stepNeeded && c.frame < limit) {
            stepNeeded = filed ? RunClearFrames<true, false, true>(c, limit)
                               : RunClearFrames<true, false, false>(c, limit);
        }
    }
    const int frames = c.frame - first;
    if (frames == 0) {
        return stepNeeded;
    }
    run.result.frames = c.frame;
    run.result.position = {c.px, c.py};
    s.position = {c.px, c.py};
    s.velocity.y = c.vy;
    s.angle = c.angle;
    s.pendingAngle = c.pendingAngle;
    s.pendingAccel = c.accel;
    s.jumpTimer = c.jumpTimer;
    s.framesSinceKick += frames;
    if (inAir) {
        run.flipStep += std::min(frames, tableFrames);
    }
    run.frame = c.frame;
    return stepNeeded;
}

bool FlightModel::Step(Run& run, const FlightParams& params, bool tap) const {
    FlightState& s = run.s;
    FlightResult& result = run.result;
    const int frame = ++run.frame;
    const float hw = params.halfWidth + kBottleMargin;
    const float hh = params.halfHeight + kBottleMargin;
    auto contains = [](const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // Input: a tap kicks (the bottle's own rules for the number of kicks in the air); a prop's
    // relaunch is a kick after the jumps were reset.
    if (run.relaunch) {
        s.jumps = 0;
    }
    if (tap || run.relaunch) {
        run.relaunch = false;
        const bool stuck = s.velocity.x * s.velocity.x + s.velocity.y * s.velocity.y < 0.0001f;
        if (s.jumps < params.flips || (s.inAir && stuck)) {
            Vector2 v = s.jumps + 1 == 1 ? params.firstKick : params.secondKick;
            v.x *= params.direction;
            s.velocity = v;
            s.jumpTimer = 0;
            s.jumpHalfTime =
                params.gravity != 0 ? params.overshoot * std::fabs(v.y / params.gravity) : 0;
            float a = std::fmod(s.angle, 360.0f);
            if (a < 0) {
                a += 360.0f;
            }
            s.startAngle = a;
            if (params.direction < 0) {
                s.finishAngle = (360.0f - a >= 90.0f && !s.inAir) ? 360.0f - a : -a;
            } else {
                s.finishAngle = 360.0f - a;
                if (s.finishAngle < 90.0f || s.inAir) {
                    s.finishAngle += 360.0f;
                }
            }
            s.inAir = true;
            ++s.jumps;
            s.framesSinceKick = 0;
            run.flipStep = 0;
            run.flip = &FlipProgress(s.jumpHalfTime, params.speedKoeff);
        }
    }
    // A fan that tracks the bottle pushes it during the step (its FixedUpdate).
    if (const FlatBox* fan = run.fan) {
        const float k = 1.0f - (s.position.x - fan->fanX) / fan->fanReach;
        if (k < 0) {
            run.fan = nullptr;
        } else {
            s.velocity.x += fan->fanPower * std::min(k, 1.0f) * kDt;
        }
    }
    // The physics step.
    const Vector2 before = s.position;
    const float angleBefore = s.angle;
    s.velocity.y += s.pendingAccel * kDt;
    s.position = s.position + s.velocity * kDt;
    s.angle = s.pendingAngle;
    ++s.framesSinceKick;

    // Contacts after the step: a finish volume wins, anything else ends the flight. The bottle's
    // rectangle and bounds are worked out once a box is near enough to need them; a solid box
    // clear of the bounds by more than kClear cannot reach the penetration that counts as a
    // contact, so the exact test is not needed.
    // Before the bottle's rectangle is worked out (a sine and a cosine), a box is passed over
    // when it is clear of the circle around the rectangle, whatever its turn: a solid box by
    // more than kClear (so the test below would pass it over too), a trigger zone by a wide
    // margin (so it cannot overlap). A bottle above or below every box of its column skips the
    // column, unless it is inside a trigger zone whose exit the boxes would tell.
    const float reach = BottleReach(params);
    Rect bottle{};
    float bottleX = 0, bottleY = 0;
    bool bottleReady = false;
    const FlatBox* hit = nullptr;
    float deepest = kPenetrationSlop;
    bool won = false;
    std::vector<std::pair<const FlatBox*, bool>> zoneHits;
    const Column& column = CandidatesAt(s.position.x);
    const bool clearOfColumn = run.inside.empty() && (s.position.y - reach > column.high ||
                                                      s.position.y + reach < column.low);
    const Filed* const first = column.boxes.data();
    const Filed* const end = clearOfColumn ? first : first + column.boxes.size();
    for (const Filed* filed = first; filed != end; ++filed) {
        const float dx = std::fabs(filed->centre.x - s.position.x);
        if (dx > filed->reach) {
            continue;
        }
        const Vector2 extent = filed->extent;
        const float clear = filed->trigger ? reach + kZoneClear : reach;
        if (dx > clear + extent.x || std::fabs(filed->centre.y - s.position.y) > clear + extent.y) {
            if (filed->trigger && !filed->goal) {
                zoneHits.push_back({&boxes_[size_t(filed->id)], false});
            }
            continue;
        }
        const FlatBox& box = boxes_[size_t(filed->id)];
        if (!bottleReady) {
            const float rad = -s.angle * Mathf::Deg2Rad;
            bottle = {s.position, {hw, hh}, std::cos(rad), std::sin(rad)};
            bottleX = hw * std::fabs(bottle.cosA) + hh * std::fabs(bottle.sinA) + kClear;
            bottleY = hw * std::fabs(bottle.sinA) + hh * std::fabs(bottle.cosA) + kClear;
            bottleReady = true;
        }
        if (!box.goal && !box.trigger) {
            if (dx > bottleX + extent.x ||
                std::fabs(box.centre.y - s.position.y) > bottleY + extent.y) {
                continue;
            }
        }
        const float depth = Penetration(bottle, RectOf(box));
        if (box.goal) {
            won = won || depth > 0;
        } else if (box.trigger) {
            zoneHits.push_back({&box, depth > 0});
        } else if (depth > deepest) {
            deepest = depth;
            hit = &box;
        }
    }
    result.frames = frame;
    result.position = s.position;
    if (won) {
        result.outcome = FlightResult::Outcome::Win;
        return true;
    }
    // Trigger zones: entries and exits after the step.
    bool teleported = false;
    for (const auto& [zone, in] : zoneHits) {
        const bool was = contains(run.inside, zone->id);
        if (!in) {
            if (was) {
                std::erase(run.inside, zone->id);
                if (run.fan == zone) {
                    run.fan = nullptr;
                }
            }
            continue;
        }
        if (was) {
            continue;
        }
        run.inside.push_back(zone->id);
        switch (zone->effect) {
            case FlatBox::Effect::Avoid:
                result.outcome = FlightResult::Outcome::Crash;
                result.reason = "hazard";
                return true;
            case FlatBox::Effect::RelaunchZone:
                run.relaunch = true;
                break;
            case FlatBox::Effect::Teleport:
                if (!teleported && !contains(run.used, zone->id)) {
                    run.used.push_back(zone->id);
                    s.position = zone->target;
                    teleported = true;
                }
                break;
            case FlatBox::Effect::Fan:
                run.fan = zone;
                break;
            case FlatBox::Effect::WrapX:
                if (!teleported) {
                    s.position.x = zone->target.x;
                    teleported = true;
                }
                break;
            default:
                break;
        }
    }
    if (teleported) {
        run.inside.clear();
        run.fan = nullptr;
        hit = nullptr;
    }
    if (hit && hit->effect == FlatBox::Effect::Avoid) {
        result.outcome = FlightResult::Outcome::Crash;
        result.reason = "hazard";
        return true;
    }
    if (hit) {
        result.outcome = FlightResult::Outcome::Crash;
        if (hit->ground) {
            result.reason = "ground";
            return true;
        }
        const float radBefore = -angleBefore * Mathf::Deg2Rad;
        const Rect was{before, {hw, hh}, std::cos(radBefore), std::sin(radBefore)};
        const float baseBefore = before.y - Extent(was, 0, 1) + kBottleMargin;
        const bool fromAbove = hit->NearlyLevel() && baseBefore >= hit->TopY() - kTopTolerance;
        if (!fromAbove) {
            result.reason = "side";
            return true;
        }
        if (hit->effect == FlatBox::Effect::Relaunch) {
            // It bounces: the bottle stands on the top for the contact, then is kicked.
            s.position.y = hit->TopY() + params.halfHeight;
            s.velocity = {0, 0};
            s.inAir = false;
            run.relaunch = true;
            s.pendingAccel = -kGroundGravity;
            s.pendingAngle = s.angle;
            return false;
        }
        if (s.framesSinceKick < 3) {
            result.reason = "early";
            return true;
        }
        result.outcome = FlightResult::Outcome::Landed;
        result.surface = hit->id;
        result.tilt = Tilt(s.angle);
        result.margin = std::min(s.position.x - hit->MinX(), hit->MaxX() - s.position.x);
        result.position = {s.position.x, hit->TopY() + params.halfHeight};
        return true;
    }
    if (s.position.y < -1.0f) {
        result.outcome = FlightResult::Outcome::Crash;
        result.reason = "fell";
        return true;
    }
    FrameUpdate(run, params);
    return false;
}

inline void FlightModel::FrameUpdate(Run& run, const FlightParams& params) {
    // The bottle's frame update: its own gravity, the speed cap and the flip.
    FlightState& s = run.s;
    if (s.inAir) {
        s.pendingAccel = -params.gravity;
        const float cap = (s.jumps == 1 ? params.firstKick : params.secondKick).y;
        s.velocity.y = std::min(s.velocity.y, cap);
        if (run.flip && size_t(run.flipStep) < run.flip->size()) {
            // Bit for bit what FlipAngle gives: start + finish * progress.
            s.pendingAngle = s.startAngle + s.finishAngle * (*run.flip)[size_t(run.flipStep)];
            ++run.flipStep;
        } else {
            s.pendingAngle = BottleControl::FlipAngle(s.startAngle, s.finishAngle, s.jumpTimer,
                                                      s.jumpHalfTime, params.speedKoeff);
        }
        s.jumpTimer = std::min(s.jumpTimer + kDt, s.jumpHalfTime);
    } else {
        s.pendingAccel = -kGroundGravity;
    }
}

inline bool FlightModel::StepClear(Run& run, const FlightParams& params, float reach) const {
    FlightState& s = run.s;
    if (run.relaunch || run.fan || !run.inside.empty()) {
        return false;
    }
    // The physics step as Step makes it, kept only when nothing in the column is near.
    const float vy = s.velocity.y + s.pendingAccel * kDt;
    const Vector2 position = s.position + Vector2{s.velocity.x, vy} * kDt;
    const Column& column = CandidatesAt(position.x);
    if (position.y < -1.0f || (!column.boxes.empty() && !(position.y - reach > column.high ||
                                                          position.y + reach < column.low))) {
        return false;
    }
    run.result.frames = ++run.frame;
    run.result.position = position;
    s.velocity.y = vy;
    s.position = position;
    s.angle = s.pendingAngle;
    ++s.framesSinceKick;
    FrameUpdate(run, params);
    return true;
}

FlightBranches::FlightBranches(const FlightModel& model, const FlightState& start,
                               const FlightParams& params, std::vector<int> taps)
    : model_(model), params_(params), taps_(std::move(taps)) {
    FlightModel::Run run;
    run.s = start;
    size_t next = 0;
    before_.reserve(FlightModel::kMaxFrames);
    const float reach = BottleReach(params_);
    while (run.frame < FlightModel::kMaxFrames) {
        before_.push_back(run);
        const bool tap = next < taps_.size() && taps_[next] == run.frame + 1;
        if (tap) {
            ++next;
        } else if (model_.StepClear(run, params_, reach)) {
            continue;
        }
        if (model_.Step(run, params_, tap)) {
            base_ = run.result;
            return;
        }
    }
    run.result.outcome = FlightResult::Outcome::Timeout;
    base_ = run.result;
}

FlightResult FlightBranches::With(int at) const {
    // A tap after the flight has ended changes nothing.
    if (at <= 0 || size_t(at) > before_.size()) {
        return base_;
    }
    FlightModel::Run run = before_[size_t(at) - 1];
    const auto next = size_t(std::upper_bound(taps_.begin(), taps_.end(), at) - taps_.begin());
    if (model_.Step(run, params_, true)) {
        return run.result;
    }
    return model_.Finish(run, params_, taps_, next);
}

}  // namespace bh
