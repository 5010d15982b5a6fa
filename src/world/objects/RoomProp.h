// RoomProp: the base of the room props that react to the bottle. It finds the services a prop
// uses when its room is created through the container (the sound bank, the event log, the data
// service for the daily task "activateObj") and offers the few things every prop does: tell the
// bottle from anything else, relaunch it, count the task, play a named sound and write a "prop"
// event to the log.
//
// Rules: every service may be missing (tests, tools): the calls then do nothing. The bottle is
// the object tagged "Player". A relaunch is ResetJumps followed by Kick with countDailyProgress
// false, so a prop never counts the kick task. Events are {"kind", "room", "what"}: the prop's
// type name, the name of the room it stands in and what it did ("relaunch", "break",
// "teleport", "burn", "activate").
#pragma once

#include <string>
#include <string_view>

#include "platform/scene.h"

namespace bh {

class AudioManager;
class BottleControl;
class Collider;
class EventLog;
class IGameDataService;
class TweenManager;
struct Collision;

class RoomProp : public Component {
  public:
    explicit RoomProp(const char* kind) : kind_(kind) {}

    void Construct(Container& container) override;

    const char* Kind() const { return kind_; }

    static bool IsPlayer(const GameObject* object) {
        return object && object->CompareTag("Player");
    }
    static bool IsPlayer(const Collision& collision);
    static bool IsPlayer(const Collider& collider);

  protected:
    // ResetJumps, then Kick (withSound, false); returns false when there is no live bottle.
    bool Relaunch(bool withSound);
    void CountTask();
    void PlaySound(const std::string& name);
    void PlaySoundAtProp(const std::string& name);
    void Report(std::string_view what);
    TweenManager& Tweens() const;

    AudioManager* audio_ = nullptr;
    EventLog* events_ = nullptr;
    IGameDataService* data_ = nullptr;

  private:
    const char* kind_;
};

}  // namespace bh
