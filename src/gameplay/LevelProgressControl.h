// The level's length and the progress of the running attempt, shared by the level state
// machine, the HUD, the game manager and analytics (one instance, bound in the container).
//
// Rules: Init measures the level just built (regular, challenge and boss rows: from the spawn
// point of room 1 to the end point of the third room from the end; tower jump: from the tower's
// spawn point up to its finish height; endless: the length is kept) and resets the progress.
// UpdateDistance keeps the progress within 0..1; a level of length 0 has progress 0.
#pragma once

#include "data/game_types.h"

namespace bh {

class WorldControl;

class LevelProgressControl {
  public:
    int CurrentLevel = 0;
    float CurrentProgressNormalized = 0;
    float DistanceRequired = 0;

    // Measures the scene of `world` for the current game mode.
    void Init(const WorldControl& world);
    // The same for a given mode, world progress and row measure (tests and tools).
    void Init(GameMode mode, int currentLevel, float distanceRequired);
    void UpdateDistance(float distanceNow);

    // The row measure of the current scene for a mode (0 when the row is too short).
    static float MeasureLevel(const WorldControl& world, GameMode mode);
};

}  // namespace bh
