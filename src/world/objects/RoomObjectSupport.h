// Small helpers the room objects share: recognising the bottle, counting the daily task of
// activated objects, and the services a room object resolves when it is injected.
#pragma once

#include "platform/physics.h"
#include "platform/scene.h"

namespace bh {

class AudioManager;
class Container;
class IGameDataService;
class Random;

// The bottle is the object tagged "Player".
inline bool IsPlayer(const GameObject* go) {
    return go && go->CompareTag("Player");
}
inline bool IsPlayer(const Collision& c) {
    return IsPlayer(c.gameObject);
}
inline bool IsPlayer(const Collider& c) {
    return IsPlayer(&c.gameObject());
}

// Carriers: the bottle rides a moving object as its child (keeping its world pose), and is let go
// only by the object it still rides, so a carrier it left for another never takes it back off.
void CarryBottle(Transform& carrier);
void ReleaseBottle(Transform& carrier);

// What room objects reach through the container; each may be absent (tests, tools).
struct RoomObjectServices {
    IGameDataService* gameData = nullptr;
    AudioManager* audio = nullptr;
    Random* random = nullptr;

    static RoomObjectServices From(const Container& container);
    // Counts the daily task "activateObj" once.
    void CountActivatedObject() const;
    void Play(const char* sound) const;
    void PlayAt(const char* sound, GameObject& at) const;
    void Stop(const char* sound) const;
    // Uniform in [min, max] from the run's random source (min without one).
    float Range(float min, float max) const;
};

}  // namespace bh
