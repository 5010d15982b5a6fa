/*
 * Construct fills three borrowed service pointers, and the protected helpers test them at each
 * call, so derived props can call these freely. Relaunch and Tweens do not depend on Construct:
 * they reach the bottle and the engine through global access.
 */
#include "world/objects/RoomProp.h"

#include "data/game_data_service.h"
#include "gameplay/BottleControl.h"
#include "platform/audio.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "world/RoomDef.h"

namespace bh {

// An override has to call this too, as RoomLoudspeaker does, or sounds, task counts and events are
// silently dropped.
void RoomProp::Construct(Container& container) {
    audio_ = container.TryResolve<AudioManager>();
    events_ = container.TryResolve<EventLog>();
    data_ = container.TryResolve<IGameDataService>();
}

bool RoomProp::IsPlayer(const Collision& collision) {
    // A collision with a null gameObject is simply not the player.
    return IsPlayer(collision.gameObject);
}

bool RoomProp::IsPlayer(const Collider& collider) {
    return IsPlayer(&collider.gameObject());
}

bool RoomProp::Relaunch(bool withSound) {
    BottleControl* bottle = BottleControl::Instance();
    if (!bottle) {
        return false;
    }
    // Reset before the kick, so that whatever Kick does to the jumps is not wiped afterwards.
    bottle->ResetJumps();
    bottle->Kick(withSound, false);
    return true;
}

void RoomProp::CountTask() {
    if (data_) {
        data_->TaskProgressService().UpdateDailyTaskProgression("activateObj");
    }
}

void RoomProp::PlaySound(const std::string& name) {
    if (audio_) {
        audio_->Play(name);
    }
}

void RoomProp::PlaySoundAtProp(const std::string& name) {
    if (audio_) {
        audio_->PlayAt(name, gameObject());
    }
}

void RoomProp::Report(std::string_view what) {
    if (!events_) {
        return;
    }
    // The lambda captures by reference, so it has to run before Report returns. A prop outside any
    // RoomDef is logged with an empty room name.
    events_->WriteWith("prop", [&] {
        const RoomDef* room = gameObject().GetComponentInParent<RoomDef>();
        return EventLog::Fields{{"kind", kind_},
                                {"room", room ? room->gameObject().Name() : std::string()},
                                {"what", what}};
    });
}

TweenManager& RoomProp::Tweens() const {
    return GetEngine().Tweens();
}

}  // namespace bh
