// RoomBlock: paints a room's wall and floor with the colour set of the current mode and level.
//
// Rules:
//  - Runs when the room starts and every time it is enabled.
//  - Without a game manager it warns "RoomColors not applied because manager is null".
//  - The sets are the current world's own list when it has one, else configColors.
//  - The set: Normal mode configColors[n mod count] with n the current world's progress level;
//    Endless configColors[0]; TowerJump configColors[2].
//  - The renderers' shared materials are changed, so every room that uses them shows the colours.
//  - A colour list too short for the set asked for (empty, or fewer than 3 in tower-jump mode)
//    leaves the colours as they are.
#pragma once

#include <optional>

#include "data/game_types.h"
#include "gameplay/LevelColor.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace bh {

class RoomBlock : public Component {
  public:
    Handle<MeshRenderer> wallRender;
    Handle<MeshRenderer> floorRender;  // may be empty

    void OnEnable() override { ApplyRoomColors(); }
    void Start() override { ApplyRoomColors(); }

    void ApplyRoomColors();

    // The index of the set for a mode and progress level in a list of count sets; none when
    // the list cannot serve it.
    static std::optional<size_t> ColorIndex(GameMode mode, int progressLevel, size_t count);
};

}  // namespace bh
