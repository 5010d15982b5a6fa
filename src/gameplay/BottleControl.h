// The player's bottle: kicks, its own gravity, the flip animation, landing and crash rules,
// spawn and revive, the tower-jump edge wrap, and the status published every frame.
//
// Owns: the bottle's state machine, its status stream, its crash event, the endless floor
// penalty timer and the skin model under modelRoot.
// Rules:
//  - Undefined until the first SpawnAtPosition: no status, gravity, crash test or flip.
//  - Kicks set the velocity directly (the old one is discarded); the body gets no world gravity:
//    the bottle adds its own acceleration for every physics step (gravity in the air, 9.8 on the
//    ground): in Update for the next frame's first step, in FixedUpdate for a frame's later ones.
//  - Flight is the flag IsInAir; the state stays Grounded while the bottle flies.
//  - A landing is a contact at least 3 frames after the last kick whose first normal is less
//    than 75 degrees from level, at most one per frame; it drops the horizontal speed.
//  - Died is left only by a revive. The crash event is raised synchronously by Died_Enter.
//  - The endless floor penalty (0.5 s) is cancelled when the bottle dies or is spawned anew.
//  - Skin-effect calls do nothing while no skin model exists.
//  - Instance is the live bottle (cleared when it is destroyed). Main thread only.
#pragma once

#include <string>

#include "data/bottle_types.h"
#include "data/config_assets.h"
#include "gameplay/gameplay_seams.h"
#include "platform/async.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/state_machine.h"

namespace bh {

class EventLog;
class GameManager;
class IGameDataService;
class Random;
struct BottlesSettings;

enum class HapticForce { Light = 0, Medium = 1, Heavy = 2 };

class BottleControl : public Component {
  public:
    enum class State { Grounded = 0, InAir = 1, Died = 2, Undefined = 3 };
    static const char* StateName(State s);

    struct BottleStatus {
        float travelledDistance = 0;
        bool isLanded = false;
    };

    // Kick parameters (editor data may replace the defaults; SetBottleParameters copies the
    // mode's entry of configs).
    BottleConfigList configs;
    float firstKickPower = 1.0f;
    Vector3 firstKickVector{2.615f, 11.138f, 0};
    float secondKickPower = 1.0f;
    Vector3 secondKickVector{2.615f, 11.138f, 0};
    float torqPower = -720;  // degrees per second
    int flips = 2;
    float overshootTimeKoeff = 1.6f;
    float gravity = 25.082f;
    bool CanJump = true;

    // Scene references: where the skin model goes, the steam and smoke objects.
    Handle<GameObject> modelRoot;
    Handle<GameObject> steam;
    Handle<GameObject> smoke;
    const BottlesSettings* bottlesSettings = nullptr;

    static BottleControl* Instance() { return instance_; }
    // Frames for which the tower-jump edge wrap is not tested (set by the cameras).
    static inline int TeleportSkipFrames = 0;

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;

    void Kick(bool withSound, bool countDailyProgress);
    void KickBackward(bool withSound, bool countDailyProgress);
    void ResetJumps() { jumps_ = 0; }
    void ResetJumpForVacuumCleaner() { jumps_ = 0; }
    void DisableJumps() { jumps_ = 5; }
    void SetBottleParameters();
    void SpawnAtPosition(const Vector3& worldPos);
    void ReviveAtPosition(const Vector3& worldPos);
    // Takes the bottle off any carrier it rides on (before the carrier's room is destroyed).
    void DetachFromCarrier();
    void Freeze();
    void Unfreeze() { freeze_ = false; }
    void TeleportBottleToLocation(const Vector3& targetPos);
    void TeleportBottleTowerJump(const Transform& target, bool leftWall);
    void OnTouchedFireGrill();

    void ShowSmoke();
    void HideSmoke();
    void HideSmokeWithDelay(float seconds);
    void ShowSteam();
    void HideSteam();
    void ResetEffects();

    void UpdateModel(EBottleType bottleType);

    bool IsDead() const { return fsm_.IsInState(State::Died); }
    bool IsInAir() const { return isInAir_; }
    int TotalLanded() const { return totalLanded_; }
    float TraveledDistance() const { return traveledDistance_; }
    Vector3 GetBottleXPos() const;
    void SetSpeedKoeff(float v) { speedKoeff_ = v; }
    void SetOvershootKoeff(float v) { overshootTimeKoeff = v; }
    // Launch velocity of a kick number (1: the first kick, any other: a later one).
    Vector3 GetVelocity(int jumpNumber) const;

    Subject<BottleStatus>& BottleStatusAsObservable() { return subjBottleStatus_; }
    Event<>& OnBottleCrashed() { return onBottleCrashed_; }

    // Read-outs for the HUD, tuning, tests and the autoplay bot.
    State CurrentState() const { return fsm_.CurrentState(); }
    const BottleStatus& CurrentStatus() const { return currentStatus_; }
    int Jumps() const { return jumps_; }
    bool IsFrozen() const { return freeze_; }
    bool EndlessDelay() const { return endlessDelay_; }
    float JumpTimer() const { return jumpTimer_; }
    float JumpHalfTime() const { return jumpHalfTime_; }
    float StartAngle() const { return startAngle_; }
    float FinishAngle() const { return finishAngle_; }
    float SpeedKoeff() const { return speedKoeff_; }
    Vector2 StartPoint() const { return {startX_, startY_}; }
    Rigidbody* Body() const { return body_.Get(); }
    IBottleSkinModel* SkinModel() const { return skin_; }

    // The clockwise tilt in degrees, 0 inclusive to 360 exclusive, 0 = upright.
    static float ClockwiseAngle(const Quaternion& rotation);
    // The flip curve: the angle after `timer` seconds of a flip of `duration` seconds.
    static float FlipAngle(float startAngle, float finishAngle, float timer, float duration,
                           float speedKoeff);

    // The ground acceleration while not in the air.
    static constexpr float kGroundGravity = 9.8f;
    // Delay of the endless floor penalty's revive.
    static constexpr float kEndlessPenaltySeconds = 0.5f;

  private:
    enum class KickDirection { Forward, Backward };
    void DoKick(KickDirection direction, bool withSound, bool countDailyProgress);
    void Died_Enter();
    void UpdateStatus();
    void CheckCrash();
    void TowerJumpWrap();
    void ApplyGravityAndFlip();
    void ApplyGravity();
    void FlipUpdate();
    void TryLanding(const Collision& collision);
    void StartEndlessPenalty();
    void CancelEndlessPenalty();
    void Die(const char* reason);
    void StopSkinEffects();
    void PlaySkinEffects();
    void WriteEvent(const char* type, const char* detail);

    Container* container_ = nullptr;
    GameManager* gameManager_ = nullptr;
    IGameDataService* gameDataService_ = nullptr;
    Random* random_ = nullptr;
    EventLog* events_ = nullptr;
    GameplaySeams seams_ = GameplaySeams::Null();
    IBottleSkinModel* skin_ = nullptr;
    Handle<GameObject> skinObject_;
    Handle<Rigidbody> body_;

    StateMachine<State> fsm_{State::Undefined};
    Subject<BottleStatus> subjBottleStatus_;
    Event<> onBottleCrashed_;
    ConnectionBag connections_;
    TimerHandle endlessTimer_;
    TimerHandle smokeTimer_;

    bool isInAir_ = false;
    bool freeze_ = false;
    bool endlessDelay_ = false;
    bool offScreenWhenBannerWasDisabled_ = false;
    int jumps_ = 0;
    float speedKoeff_ = 1.0f;
    float jumpTimer_ = 0;
    float jumpHalfTime_ = 0;
    float startAngle_ = 0;
    float finishAngle_ = 0;
    float startX_ = 0;
    float startY_ = 0;
    int64_t lastKickFrame_ = -1000;
    int64_t lastCollideFrame_ = -1000;
    int64_t lastFixedStepFrame_ = -1;
    int totalLanded_ = 0;
    float traveledDistance_ = 0;
    BottleStatus currentStatus_;

    static inline BottleControl* instance_ = nullptr;
};

// Makes `go` the bottle's body: tagged "Player", a rigidbody without world gravity (BottleControl
// adds its own) that stays in the x-y plane and turns about z only, and the bottle's collider.
Rigidbody& AddBottleBody(GameObject& go);

}  // namespace bh
