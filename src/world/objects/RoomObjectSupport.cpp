/*
 * Two groups of helpers: the carrier functions change the parent of the single bottle instance,
 * and RoomObjectServices wraps optional services so that callers need no null checks of their own.
 * The bottle's current parent is the only record of who carries it.
 */
#include "world/objects/RoomObjectSupport.h"

#include "data/game_data_service.h"
#include "gameplay/BottleControl.h"
#include "platform/audio.h"
#include "platform/container.h"
#include "platform/random.h"

namespace bh {

void CarryBottle(Transform& carrier) {
    if (BottleControl* bottle = BottleControl::Instance()) {
        // A bottle already riding this carrier is not parented again, so repeated calls change
        // nothing.
        if (bottle->transform().Parent() != &carrier) {
            bottle->transform().SetParent(&carrier, true);
        }
    }
}

void ReleaseBottle(Transform& carrier) {
    if (BottleControl* bottle = BottleControl::Instance()) {
        if (bottle->transform().Parent() == &carrier) {
            // The bottle goes to the scene root, not to the parent it had before the ride.
            bottle->transform().SetParent(nullptr, true);
        }
    }
}

// The pointers are borrowed, so the services must outlive this struct and its copies.
RoomObjectServices RoomObjectServices::From(const Container& container) {
    RoomObjectServices s;
    s.gameData = container.TryResolve<IGameDataService>();
    s.audio = container.TryResolve<AudioManager>();
    s.random = container.TryResolve<Random>();
    return s;
}

void RoomObjectServices::CountActivatedObject() const {
    if (gameData) {
        gameData->TaskProgressService().UpdateDailyTaskProgression("activateObj");
    }
}

void RoomObjectServices::Play(const char* sound) const {
    if (audio) {
        audio->Play(sound);
    }
}

void RoomObjectServices::PlayAt(const char* sound, GameObject& at) const {
    if (audio) {
        audio->PlayAt(sound, at);
    }
}

void RoomObjectServices::Stop(const char* sound) const {
    if (audio) {
        audio->Stop(sound);
    }
}

float RoomObjectServices::Range(float min, float max) const {
    // Without a random source, Range(1, 3) gives 1 on every call.
    return random ? random->Range(min, max) : min;
}

}  // namespace bh
