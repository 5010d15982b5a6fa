/*
 * Picks one colour set from the game manager's list and writes it to the wall and floor materials.
 * ApplyRoomColors gathers the world, mode and level, and ColorIndex turns them into a checked list
 * position.
 */
#include "gameplay/RoomBlock.h"

#include "gameplay/GameManager.h"
#include "platform/log.h"
#include "world/WorldControl.h"

namespace bh {

std::optional<size_t> RoomBlock::ColorIndex(GameMode mode, int progressLevel, size_t count) {
    if (count == 0) {
        // Leaving here also keeps the modulo below from dividing by zero.
        return std::nullopt;
    }
    size_t index = 0;
    switch (mode) {
        case GameMode::Normal: {
            // A negative level counts as 0; with 3 sets, level 7 gives 7 % 3 = 1.
            const int n = progressLevel < 0 ? 0 : progressLevel;
            index = size_t(n) % count;
            break;
        }
        case GameMode::Endless:
            index = 0;
            break;
        case GameMode::TowerJump:
            index = 2;
            break;
    }
    // Guards the fixed index of tower-jump mode: with 2 sets, index 2 is out of range and yields
    // none.
    if (index >= count) {
        return std::nullopt;
    }
    return index;
}

void RoomBlock::ApplyRoomColors() {
    GameManager* manager = GameManager::Instance();
    if (!manager) {
        Log::Warning("RoomColors not applied because manager is null");
        return;
    }
    const WorldControl* world = WorldControl::Instance();
    // Without a world control, the House list and level 0 are used.
    const auto& colors = manager->levelColors.ColorsFor(
        std::string(WorldTypeName(world ? world->CurrentWorld() : WorldType::House)));
    const int level = world ? world->CurrentWorldProgressLevel() : 0;
    const std::optional<size_t> index =
        ColorIndex(GameManager::CurrentGameMode(), level, colors.size());
    if (!index) {
        return;
    }
    const LevelColor& c = colors[*index];
    if (MeshRenderer* wall = wallRender.Get()) {
        if (auto material = wall->SharedMaterial()) {
            material->SetMainColor(c.wallColor);
        }
    }
    if (MeshRenderer* floor = floorRender.Get()) {
        if (auto material = floor->SharedMaterial()) {
            material->SetMainColor(c.floorColor);
        }
    }
}

}  // namespace bh
