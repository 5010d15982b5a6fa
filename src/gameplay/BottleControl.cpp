/*
 * Drives the bottle's flight. A kick sets the velocity and starts a timed flip, Update adds
 * gravity and steers the rotation along that flip, and a collision with a surface that faces
 * upwards enough ends the flight. jumps_ and isInAir_ connect these steps: kicks raise them,
 * landings and revivals clear them. Crashes from falling, the screen's bottom edge, the ground or
 * fire all go through Die, whose state change runs Died_Enter. While the state is Undefined,
 * Update and collisions do nothing; ReviveAtPosition sets Grounded and so starts play.
 */
#include "gameplay/BottleControl.h"

#include <cmath>

#include "data/bottles_settings.h"
#include "data/game_data_service.h"
#include "gameplay/GameManager.h"
#include "gameplay/gameplay_events.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/random.h"
#include "world/WorldControl.h"

namespace bh {

namespace {
// Degrees to radians: a torqPower of 1000 becomes a spin limit of about 17.45 radians per second.
constexpr float kDegToRadKick = 0.0174533f;
// Screen heights (pixels) of the screen-bottom rule.
constexpr float kBannerLimit = 80;
constexpr float kBannerHysteresis = 165;
}  // namespace

const char* BottleControl::StateName(State s) {
    switch (s) {
        case State::Grounded:
            return "Grounded";
        case State::InAir:
            return "InAir";
        case State::Died:
            return "Died";
        case State::Undefined:
            return "Undefined";
    }
    return "";
}

void BottleControl::Construct(Container& container) {
    // Kept because UpdateModel creates skins from it long after construction.
    container_ = &container;
    // These four services may be absent, so the methods below test them before calling into them.
    gameManager_ = container.TryResolve<GameManager>();
    gameDataService_ = container.TryResolve<IGameDataService>();
    random_ = container.TryResolve<Random>();
    events_ = container.TryResolve<EventLog>();
    seams_ = GameplaySeams::From(container);
}

void BottleControl::Awake() {
    instance_ = this;
    body_ = GetComponent<Rigidbody>();
    fsm_.SetStateName([](State s) { return std::string(StateName(s)); });
    // Die just changes the state; the consequences of a crash hang on entering Died.
    fsm_.Bind(State::Died, [this] { Died_Enter(); });
    connections_ += fsm_.Changes().Subscribe([this](const StateMachine<State>::Change& c) {
        WriteStateEvent(events_, "BottleControl", StateName(c.oldState), StateName(c.newState));
    });
    if (gameDataService_) {
        connections_ += gameDataService_->BottleService().OnCurrentBottleChanged().Add(
            [this](EBottleType type) { UpdateModel(type); });
    }
    // Development keys: Space kicks, holding Left Shift slows time down.
    connections_ += GetEngine().GetInput().OnKey.Add([this](const KeyEvent& e) {
        if (e.key == "Left Shift") {
            GetEngine().SetTimeScale(e.down ? 0.01f : 1.0f);
        } else if (e.key == "Space" && e.down && fsm_.CurrentState() != State::Undefined &&
                   !IsDead()) {
            // Kick does not test for Undefined itself, so the condition above keeps a bottle that
            // is not yet in play from moving.
            Kick(true, true);
        }
    });
}

void BottleControl::Start() {
    // Puts on the skin already chosen; the subscription made in Awake handles later changes.
    if (gameDataService_) {
        UpdateModel(gameDataService_->BottleService().CurrentBottle());
    }
}

void BottleControl::OnDestroy() {
    // The subscribed callbacks capture this object, so they must be gone before it is.
    connections_.Clear();
    // Another bottle may have taken instance_ over in its own Awake, and that one must stay
    // registered.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

Vector3 BottleControl::GetVelocity(int jumpNumber) const {
    // Number 1 gives the first kick; any other number gives the second, including a third kick
    // allowed to a stuck bottle.
    return jumpNumber == 1 ? firstKickVector * firstKickPower : secondKickVector * secondKickPower;
}

float BottleControl::ClockwiseAngle(const Quaternion& rotation) {
    // Z angles grow counter-clockwise, hence the minus sign: an Euler Z of 270 becomes -270, then
    // 90 clockwise.
    float a = std::fmod(-rotation.EulerAngles().z, 360.0f);
    while (a < 0) {
        a += 360.0f;
    }
    // Adding 360 to a tiny negative remainder can round to exactly 360 in float, which is folded
    // back to 0.
    return a >= 360.0f ? 0.0f : a;
}

// finishAngle is the amount to turn, added to startAngle, not the angle to end at. A speedKoeff
// above 1 makes the flip fast at first and slow at the end: with 2, a quarter of the time gives
// the square root of 0.25, so half of the turn is done. A value of 1 or less turns evenly.
float BottleControl::FlipAngle(float startAngle, float finishAngle, float timer, float duration,
                               float speedKoeff) {
    if (speedKoeff <= 1) {
        speedKoeff = 1;
    }
    // A flip of no duration (a launch without upward speed) is complete at once.
    float p = duration > 0 ? std::pow(timer / duration, 1.0f / speedKoeff) : 1.0f;
    p = Mathf::Clamp01(p);
    return startAngle + finishAngle * p;
}

void BottleControl::Kick(bool withSound, bool countDailyProgress) {
    if (IsDead() || !CanJump) {
        return;
    }
    DoKick(KickDirection::Forward, withSound, countDailyProgress);
}

void BottleControl::KickBackward(bool withSound, bool countDailyProgress) {
    // CanJump is not consulted here, so a block on forward kicks does not stop a backward one.
    if (IsDead()) {
        return;
    }
    DoKick(KickDirection::Backward, withSound, countDailyProgress);
}

void BottleControl::DoKick(KickDirection direction, bool withSound, bool countDailyProgress) {
    Rigidbody* body = body_.Get();
    if (!body) {
        return;
    }
    seams_.tutorials->DisableTowerJumpTutorial();
    if (freeze_ && !seams_.tutorials->HasDoubleJumpTutorial()) {
        // The kick that ends a freeze lets the paused chairs fall on; with a double-jump
        // overlay, its closing at this kick does that.
        if (WorldControl* world = WorldControl::Instance()) {
            world->ResumeChairs();
        }
    }
    freeze_ = false;
    // Freeze makes the body kinematic, and a kinematic body would not fly with the velocity set
    // below.
    body->SetIsKinematic(false);
    // With its kicks used up, a bottle gets another one only if it counts as in the air yet hardly
    // moves. The squared limit 0.0001 means a speed below 0.01, as when it is wedged somewhere
    // without a landing having been counted.
    if (jumps_ >= flips) {
        if (!isInAir_) {
            return;
        }
        Vector3 v = body->Velocity();
        if (v.SqrMagnitude() >= 0.0001f) {
            return;
        }
        Log::Info("Bottle stucks");
    }
    body->ResetInertiaTensor();

    // jumps_ is raised further down, so the number of this kick is one more than its present
    // value.
    Vector3 v = GetVelocity(jumps_ + 1);
    if (direction == KickDirection::Backward) {
        v.x = -v.x;
    }
    body->SetVelocity(v);
    body->SetMaxAngularVelocity(torqPower * kDegToRadKick);

    jumpTimer_ = 0;
    // The flip lasts for the rise time stretched by overshootTimeKoeff: an upward speed of 10,
    // gravity of 20 and a factor of 1.2 give 0.5 x 1.2 = 0.6 seconds. A zero here makes FlipAngle
    // finish at once.
    jumpHalfTime_ = gravity != 0 ? overshootTimeKoeff * std::fabs(v.y / gravity) : 0.0f;

    // Read before isInAir_ is set below, because the choice of turn depends on where the kick
    // began.
    const bool wasInAir = isInAir_;
    const float a = ClockwiseAngle(body->Rotation());
    startAngle_ = a;
    if (direction == KickDirection::Forward) {
        // Turns on to upright, with a full turn added when too little is left or the kick came in
        // the air. From the ground, a = 0 gives 360, a = 200 gives 160 and a = 300 gives 60 + 360
        // = 420; in the air, a = 100 gives 260 + 360 = 620.
        finishAngle_ = 360.0f - a;
        if (finishAngle_ < 90.0f || wasInAir) {
            finishAngle_ += 360.0f;
        }
    } else {
        // From the ground with at least 90 degrees left, the turn still runs clockwise to upright.
        // Otherwise the bottle turns back the way it came: a = 300 gives -300 and ends at 0.
        finishAngle_ = (360.0f - a >= 90.0f && !wasInAir) ? 360.0f - a : -a;
    }

    isInAir_ = true;
    ++jumps_;
    currentStatus_.isLanded = false;
    // TryLanding compares against this frame to ignore contacts right after the kick.
    lastKickFrame_ = int64_t(GetTime().frameCount);

    if (countDailyProgress && gameDataService_) {
        gameDataService_->TaskProgressService().UpdateDailyTaskProgression(
            jumps_ == 1 ? "jump" : "doubleJump");
    }
    if (withSound) {
        seams_.sound->PlayOnce("bottle_jump");
    }
    seams_.tutorials->ShowDoubleJumpTutorial(false);

    const ChallengeType challenge = GameManager::ChallengeType;
    if (challenge == ChallengeType::Time || challenge == ChallengeType::TimeAndJumps) {
        seams_.hud->ToggleChallengeTimer(true, false);
    }
    if ((challenge == ChallengeType::Jumps || challenge == ChallengeType::TimeAndJumps) &&
        countDailyProgress) {
        seams_.hud->ChallengeJump();
    }
    if (direction == KickDirection::Forward) {
        if (GameManager::BossLevelType == BossLevelType::Jumps) {
            seams_.hud->ChallengeJump();
        } else if (GameManager::BossLevelType == BossLevelType::Time) {
            seams_.hud->ToggleChallengeTimer(true, false);
        }
        if (GameManager::CurrentGameMode() == GameMode::Endless && gameDataService_) {
            gameDataService_->GameModesService().SetModePlayed(GameMode::Endless);
        }
    }

    if (events_) {
        Vector3 p = transform().Position();
        events_->WriteWith("kick", [&] {
            return EventLog::Fields{
                {"direction", direction == KickDirection::Forward ? "forward" : "backward"},
                {"jump", jumps_},
                {"x", p.x},
                {"y", p.y}};
        });
    }
}

void BottleControl::SetBottleParameters() {
    const BottleConfig* config = configs.ForMode(GameManager::CurrentGameMode());
    // A mode without a config leaves the present kick and gravity values in force.
    if (!config) {
        return;
    }
    firstKickPower = config->firstKickPower;
    secondKickPower = config->secondKickPower;
    firstKickVector = config->firstKickVector;
    secondKickVector = config->secondKickVector;
    gravity = config->gravity;
}

void BottleControl::Update() {
    if (fsm_.IsInState(State::Undefined)) {
        return;
    }
    // Runs before the crash check, so distance gained in the frame of a crash still counts.
    UpdateStatus();
    if (!IsDead()) {
        CheckCrash();
    }
    if (GameManager::CurrentGameMode() == GameMode::TowerJump) {
        // Each frame of the countdown skips the wrap test, leaving the bottle where it was put.
        if (TeleportSkipFrames >= 1) {
            --TeleportSkipFrames;
        } else {
            TowerJumpWrap();
        }
    }
    // Not tied to IsDead, so a crashed bottle keeps its gravity and falls on.
    ApplyGravityAndFlip();
}

void BottleControl::FixedUpdate() {
    // An added acceleration acts on one physics step only. Update adds the bottle's gravity for
    // the first step of the next frame; a long frame runs more steps before the next Update, and
    // each of them gets the gravity here, as an Update between steps would have added it.
    const int64_t frame = int64_t(GetTime().frameCount);
    // With three steps in one frame, the first finds an older frame number and adds nothing; the
    // second and third match and add gravity once each.
    if (lastFixedStepFrame_ == frame && !fsm_.IsInState(State::Undefined)) {
        ApplyGravity();
    }
    lastFixedStepFrame_ = frame;
}

void BottleControl::UpdateStatus() {
    Vector3 p = transform().Position();
    // The tower mode measures height climbed, the other modes distance along X. The result only
    // grows during an attempt, so moving back does not reduce it.
    float d = GameManager::CurrentGameMode() == GameMode::TowerJump ? p.y - startY_ : p.x - startX_;
    if (d > currentStatus_.travelledDistance) {
        currentStatus_.travelledDistance = d;
        traveledDistance_ = d;
    }
    currentStatus_.isLanded = !isInAir_;
    subjBottleStatus_.OnNext(currentStatus_);
}

void BottleControl::CheckCrash() {
    Vector3 p = transform().Position();
    if (p.y < -1.0f) {
        Die("fell");
        return;
    }
    std::optional<Vector3> screen = seams_.camera->WorldToScreenPoint(p);
    // Without a screen position the rule for the screen's bottom edge cannot be applied, and just
    // the height limit above counts.
    if (!screen) {
        return;
    }
    const bool banner = seams_.camera->BannerEnabled();
    // Remembers that the bottle was low while no banner was shown. If it is at 50 pixels when the
    // banner appears, the limit stays 0 and it survives; once it rises above 165 the flag clears
    // and the limit becomes 80.
    if (screen->y < kBannerHysteresis && !banner) {
        offScreenWhenBannerWasDisabled_ = true;
    } else if (screen->y > kBannerHysteresis) {
        offScreenWhenBannerWasDisabled_ = false;
    }
    const float limit = banner && !offScreenWhenBannerWasDisabled_ ? kBannerLimit : 0.0f;
    if (screen->y < limit) {
        Die("screen");
    }
}

void BottleControl::TowerJumpWrap() {
    Vector3 p = transform().Position();
    std::optional<Vector3> screen = seams_.camera->WorldToScreenPoint(p);
    std::optional<Vector3> camera = seams_.camera->CameraPosition();
    if (!screen || !camera) {
        return;
    }
    const float width = float(GetEngine().GetInput().Screen().width);
    if (screen->x >= 0 && screen->x <= width) {
        return;
    }
    // ScreenToWorldPoint takes its third value as a distance from the camera, so the edge is found
    // at the bottle's own depth.
    const float depth = std::fabs(p.z - camera->z);
    std::optional<Vector3> edge = screen->x < 0
                                      ? seams_.camera->ScreenToWorldPoint({width, 0, depth})
                                      : seams_.camera->ScreenToWorldPoint({0, 0, depth});
    if (!edge) {
        return;
    }
    // Effects stop before the jump across the screen and restart after it, or a trail would be
    // drawn from one side to the other.
    StopSkinEffects();
    // Leaving on the left enters on the right and the reverse. The 0.03 puts the bottle just
    // inside the edge, so the next frame does not wrap it back.
    p.x = screen->x < 0 ? edge->x - 0.03f : edge->x + 0.03f;
    if (Rigidbody* body = body_.Get()) {
        body->SetPosition(p);
    } else {
        transform().SetPosition(p);
    }
    PlaySkinEffects();
}

void BottleControl::ApplyGravityAndFlip() {
    if (freeze_ || !body_.Get()) {
        return;
    }
    ApplyGravity();
    FlipUpdate();
}

void BottleControl::ApplyGravity() {
    Rigidbody* body = body_.Get();
    // Tested again although ApplyGravityAndFlip has done so, because FixedUpdate calls this method
    // directly.
    if (freeze_ || !body) {
        return;
    }
    if (isInAir_) {
        body->AddForce({0, -gravity, 0}, ForceMode::Acceleration);
        Vector3 v = body->Velocity();
        // No push from a collision may lift the bottle faster than its latest kick did: if that
        // kick gave 8 upwards, a speed of 11 is cut to 8. Falling speed is not limited.
        const float cap = GetVelocity(jumps_).y;
        if (v.y > cap) {
            v.y = cap;
            body->SetVelocity(v);
        }
    } else {
        body->AddForce({0, -kGroundGravity, 0}, ForceMode::Acceleration);
    }
}

void BottleControl::FlipUpdate() {
    Rigidbody* body = body_.Get();
    if (!isInAir_ || freeze_ || !body) {
        return;
    }
    if (speedKoeff_ <= 1) {
        speedKoeff_ = 1;
    }
    const float angle =
        FlipAngle(startAngle_, finishAngle_, jumpTimer_, jumpHalfTime_, speedKoeff_);
    // Advanced after the angle is computed, so the first update of a flip starts at startAngle_.
    // Stopping at jumpHalfTime_ holds the final angle until landing.
    jumpTimer_ = std::min(jumpTimer_ + GetTime().deltaTime, jumpHalfTime_);
    // The flip is counted clockwise, which is negative about Z.
    body->MoveRotation(Quaternion::Euler(0, 0, -angle));
}

void BottleControl::OnCollisionEnter(const Collision& collision) {
    if (fsm_.IsInState(State::Undefined)) {
        return;
    }
    if (collision.gameObject && collision.gameObject->Layer() == Layers::NameToLayer("Ground")) {
        // While a penalty runs, further ground contacts neither kill the bottle nor count as
        // landings.
        if (endlessDelay_) {
            return;
        }
        if (!IsDead()) {
            if (GameManager::CurrentGameMode() == GameMode::Endless &&
                GameManager::EndlessHealth >= 1) {
                StartEndlessPenalty();
            } else {
                if (GameManager::CurrentGameMode() == GameMode::Endless && gameManager_) {
                    gameManager_->ReviveUsedAfter80 = true;
                }
                if (gameManager_) {
                    gameManager_->DoHaptic(HapticForce::Heavy);
                }
                Die("ground");
                GameManager::TouchedGround = true;
            }
        }
    }
    TryLanding(collision);
}

void BottleControl::TryLanding(const Collision& collision) {
    const int64_t frame = int64_t(GetTime().frameCount);
    // The surface just left can still report contact in the first frames after a kick; accepting
    // it would clear jumps_ and end the flight at its start.
    if (std::llabs(frame - lastKickFrame_) < 3 || collision.contacts.empty()) {
        return;
    }
    const Vector3 n = collision.contacts.front().normal;
    // The direction of the surface normal: a level top gives 90, a wall 0 or 180, an underside
    // -90. Between 15 and 165 the bottle lands, so a slope of 45 degrees counts and a wall does
    // not.
    const float angle = std::atan2(n.y, n.x) * Mathf::Rad2Deg;
    if (!(angle > 15.0f && angle < 165.0f)) {
        return;
    }
    // Touching several colliders in one frame counts as one landing.
    if (lastCollideFrame_ == frame) {
        return;
    }
    Rigidbody* body = body_.Get();
    if (!body) {
        return;
    }
    if (gameManager_) {
        gameManager_->DoHaptic(HapticForce::Medium);
    }
    body->ResetInertiaTensor();
    Vector3 v = body->Velocity();
    // Sideways speed is dropped so that the bottle stays where it lands, while vertical speed is
    // left to the physics.
    body->SetVelocity({0, v.y, v.z});
    body->SetAngularVelocity(Vector3::Zero());
    jumps_ = 0;
    isInAir_ = false;
    currentStatus_.isLanded = true;
    ++totalLanded_;
    lastCollideFrame_ = frame;
    if (events_) {
        Vector3 p = transform().Position();
        events_->WriteWith("land", [&] {
            return EventLog::Fields{
                {"x", p.x},
                {"y", p.y},
                {"on", collision.gameObject ? collision.gameObject->Name() : ""},
                {"landed", totalLanded_}};
        });
    }
}

void BottleControl::StartEndlessPenalty() {
    CanJump = false;
    endlessDelay_ = true;
    endlessTimer_ = GetEngine().Async().Timer(*this, kEndlessPenaltySeconds, [this] {
        // Cleared before EndlessRevive, so a CancelEndlessPenalty reached from there returns early
        // and does not stop the timer that is running this callback.
        endlessDelay_ = false;
        GameManager::EndlessHealth -= 1;
        if (gameManager_) {
            gameManager_->EndlessRevive();
        }
        CanJump = true;
    });
}

void BottleControl::CancelEndlessPenalty() {
    // Without a running penalty CanJump keeps its value.
    if (!endlessDelay_) {
        return;
    }
    // A penalty stopped here costs no health, since the timer's callback is what subtracts it.
    endlessTimer_.Stop();
    endlessDelay_ = false;
    CanJump = true;
}

void BottleControl::Die(const char* reason) {
    // The first cause wins: later ones add no event and do not enter Died again.
    if (IsDead()) {
        return;
    }
    // Written before the state changes, so the cause stands ahead of the state event in the log.
    if (events_) {
        Vector3 p = transform().Position();
        events_->WriteWith("crash", [&] {
            return EventLog::Fields{{"reason", reason}, {"x", p.x}, {"y", p.y}};
        });
    }
    fsm_.ChangeState(State::Died);
}

void BottleControl::Died_Enter() {
    CancelEndlessPenalty();
    // Subscribers run before the velocity is cleared, so a velocity they set on this body would be
    // lost.
    onBottleCrashed_.Invoke();
    if (Rigidbody* body = body_.Get()) {
        body->SetVelocity(Vector3::Zero());
        // Each axis gets its own random spin; without a random source the bottle drops without
        // any.
        auto r = [this] { return random_ ? random_->Range(-150.0f, 150.0f) : 0.0f; };
        float r1 = r();
        float r2 = r();
        float r3 = r();
        body->SetAngularVelocity({r1, r2, r3});
    }
}

void BottleControl::OnTouchedFireGrill() {
    if (IsDead()) {
        return;
    }
    Die("fire");
    // skin_ is a plain pointer that does not notice its model being destroyed, so the model's
    // handle is checked with it here and in the other skin calls.
    if (skin_ && skinObject_.IsAlive()) {
        skin_->ApplyBurntEffect();
    }
    if (Rigidbody* body = body_.Get()) {
        // Must follow Die, because Died_Enter sets the velocity to zero and would cancel this
        // small hop.
        body->SetVelocity({0, 1, 0});
    }
}

void BottleControl::SpawnAtPosition(const Vector3& worldPos) {
    // Sets the zero point for travelled distance. ReviveAtPosition on its own keeps the old one,
    // so distance is still measured from the last spawn.
    startX_ = worldPos.x;
    startY_ = worldPos.y;
    if (Rigidbody* body = body_.Get()) {
        body->SetIsKinematic(false);
    }
    freeze_ = false;
    CancelEndlessPenalty();
    ReviveAtPosition(worldPos);
}

void BottleControl::DetachFromCarrier() {
    if (transform().Parent()) {
        transform().SetParent(nullptr, true);
    }
}

void BottleControl::ReviveAtPosition(const Vector3& worldPos) {
    StopSkinEffects();
    // Done before the move, or a moving parent would carry the bottle away from its new place.
    DetachFromCarrier();
    // The 0.4 is half of the 0.8 given to the collider in AddBottleBody and lifts the bottle above
    // worldPos. Z is set to 0 because movement along it is frozen and would not correct itself.
    const Vector3 p{worldPos.x, worldPos.y + 0.4f, 0};
    if (Rigidbody* body = body_.Get()) {
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
        body->ResetInertiaTensor();
        body->SetPosition(p);
        body->SetRotation(Quaternion::Identity());
    } else {
        transform().SetPosition(p);
        transform().SetRotation(Quaternion::Identity());
    }
    jumps_ = 0;
    totalLanded_ = 0;
    isInAir_ = false;
    fsm_.ChangeState(State::Grounded);
    currentStatus_.travelledDistance = 0;
    // Called after the flags and distance are reset, so observers see a landed bottle at once
    // instead of the old attempt's values.
    UpdateStatus();
    PlaySkinEffects();
}

void BottleControl::Freeze() {
    // Stops gravity and the flip until the next kick or spawn clears it; jumps_ and the flip's
    // progress are kept.
    freeze_ = true;
    if (Rigidbody* body = body_.Get()) {
        body->SetVelocity(Vector3::Zero());
        body->SetIsKinematic(true);
    }
}

void BottleControl::TeleportBottleToLocation(const Vector3& targetPos) {
    // Position alone changes: velocity, used kicks and the flip carry on as before.
    StopSkinEffects();
    if (Rigidbody* body = body_.Get()) {
        body->SetPosition(targetPos);
    } else {
        transform().SetPosition(targetPos);
    }
    PlaySkinEffects();
}

void BottleControl::TeleportBottleTowerJump(const Transform& target, bool leftWall) {
    Vector3 p = transform().Position();
    p.x = target.Position().x;
    TeleportBottleToLocation(p);
}

Vector3 BottleControl::GetBottleXPos() const {
    return transform().Position();
}

void BottleControl::ShowSmoke() {
    if (GameObject* s = smoke.Get()) {
        s->SetActive(true);
    }
}

void BottleControl::HideSmoke() {
    if (GameObject* s = smoke.Get()) {
        s->SetActive(false);
    }
}

void BottleControl::HideSmokeWithDelay(float seconds) {
    // The smoke's particles stop after the delay while the object stays on; without a particle
    // system there is nothing to stop, so only the delay's ownership is kept.
    smokeTimer_.Stop();
    smokeTimer_ = GetEngine().Async().Timer(*this, seconds, [] {});
}

void BottleControl::ShowSteam() {
    if (GameObject* s = steam.Get()) {
        s->SetActive(true);
    }
}

void BottleControl::HideSteam() {
    if (GameObject* s = steam.Get()) {
        s->SetActive(false);
    }
}

void BottleControl::ResetEffects() {
    if (skin_ && skinObject_.IsAlive()) {
        skin_->ResetColors();
    }
    HideSmoke();
}

void BottleControl::StopSkinEffects() {
    if (skin_ && skinObject_.IsAlive()) {
        skin_->StopEffects();
    }
}

void BottleControl::PlaySkinEffects() {
    if (skin_ && skinObject_.IsAlive()) {
        skin_->PlayEffects();
    }
}

void BottleControl::UpdateModel(EBottleType bottleType) {
    if (!bottlesSettings || !container_) {
        return;
    }
    const BottleData* data = bottlesSettings->GetBottleData(bottleType);
    GameObject* root = modelRoot.Get();
    // These checks come before the old skin is destroyed, so a bottle type without data or
    // template leaves the present skin on.
    if (!data || !root || !container_->HasTemplate(data->bottlePrefab)) {
        return;
    }
    // Works on a copy of the child list, since destroying objects may change the original during
    // the loop.
    for (Transform* child : std::vector<Transform*>(root->transform().Children())) {
        GetScene().Destroy(child->gameObject());
    }
    // Forgotten before the new model is made, so a failed creation leaves no pointer to the
    // destroyed skin.
    skin_ = nullptr;
    skinObject_.Reset();
    GameObject* model = container_->Instantiate(data->bottlePrefab, &root->transform());
    if (!model) {
        return;
    }
    skinObject_ = model;
    for (const auto& c : model->Components()) {
        // The first component with this interface becomes the skin; a model without one is still
        // shown, but effect and tint calls pass it by.
        if (auto* s = dynamic_cast<IBottleSkinModel*>(c.get())) {
            skin_ = s;
            break;
        }
    }
}

Rigidbody& AddBottleBody(GameObject& go) {
    go.SetTag("Player");
    RigidbodyDef def;
    // Built-in gravity is off because ApplyGravity supplies its own. The constraints leave
    // movement in X and Y and rotation about Z, which keeps the flight in one plane.
    def.useGravity = false;
    def.constraints = RigidbodyConstraints::FreezePositionZ |
                      RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY;
    Rigidbody& body = go.AddComponent<Rigidbody>(def);
    go.AddComponent<CylinderCollider>(0.17f, 0.8f);
    return body;
}

}  // namespace bh
