// What the game scene shows and plays around the level: the camera rig (follow camera, the
// standard and VIP cameras of each world with their pitch, field-of-view adjusters, the parallax
// background), the lights, the room dressing, the level title, the bottle skins, the room colour
// sets, the mute controller, and the camera and sound seams of the level flow.
//
// Rules: InstallSceneVisuals runs before the scene is built (it binds the seams and registers
// the templates the builders look up); BuildSceneVisuals runs inside the scene's build, after
// the bottle and the game manager exist, so its components are injected with them. Headless
// runs build the same objects; nothing draws them there.
#pragma once

#include "gameplay/LevelColor.h"

namespace bh {

class AudioManager;
class Container;
class GameManager;
class Resources;
class Transform;
struct BottlesSettings;

void InstallSceneVisuals(Container& container, const BottlesSettings& bottles);

// The camera rig, lights, background, room dressing and mute controller under parent.
void BuildSceneVisuals(Container& container, Transform& parent, Transform& bottle);

// Reads and builds what the first frames that show them would otherwise read or build while
// they run: the title sign's image, every world's sky and every room model (the catalogue's
// pieces and the world dressing). The game does this once at start; each is made once per
// process either way.
void PreloadSceneVisuals(const Resources& resources);

// The room colour sets of the asset "settings/LevelColors"; empty when it is missing or bad
// (the rooms then keep their colours).
LevelColorData LoadLevelColors(const Resources& resources);

}  // namespace bh
