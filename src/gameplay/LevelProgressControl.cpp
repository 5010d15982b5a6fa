/*
 * Turns travelled distance into a fraction of the level's length. Init has to follow the building
 * of the rooms, whose positions it measures, and precede UpdateDistance, which divides by the
 * stored length.
 */
#include "gameplay/LevelProgressControl.h"

#include "gameplay/GameManager.h"
#include "platform/math.h"
#include "world/RoomLibrary.h"
#include "world/WorldControl.h"

namespace bh {

float LevelProgressControl::MeasureLevel(const WorldControl& world, GameMode mode) {
    const auto& rooms = world.Rooms();
    if (mode == GameMode::TowerJump) {
        const Transform* finish = world.TowerJumpFinishTr();
        if (rooms.empty() || !rooms[0] || !finish) {
            return 0;
        }
        return finish->Position().y - rooms[0]->SpawnPointPos().y;
    }
    // The size test comes first because size() is unsigned and subtracting 3 from a smaller count
    // would wrap. With 8 rooms the measure runs from room 1 to room 5.
    if (rooms.size() < 3 || !rooms[1] || !rooms[rooms.size() - 3]) {
        return 0;
    }
    return rooms[rooms.size() - 3]->EndPointPos().x - rooms[1]->SpawnPointPos().x;
}

void LevelProgressControl::Init(const WorldControl& world) {
    const GameMode mode = GameManager::CurrentGameMode();
    Init(mode, world.CurrentWorldProgressLevel(),
         mode == GameMode::Endless ? DistanceRequired : MeasureLevel(world, mode));
}

void LevelProgressControl::Init(GameMode mode, int currentLevel, float distanceRequired) {
    CurrentLevel = currentLevel;
    if (mode != GameMode::Endless) {
        DistanceRequired = distanceRequired;
    }
    CurrentProgressNormalized = 0;
}

// Over a length of 120, a distance of 30 gives 0.25 and 150 is clamped to 1. The negated
// comparison also sends a NaN length to 0.
void LevelProgressControl::UpdateDistance(float distanceNow) {
    // A level without length has no progress to show (instead of a division by zero).
    if (!(DistanceRequired > 0)) {
        CurrentProgressNormalized = 0;
        return;
    }
    CurrentProgressNormalized = Mathf::Clamp01(distanceNow / DistanceRequired);
}

}  // namespace bh
