// RoomVisuals: dresses the rooms of the current scene for drawing. Every room the world builder
// made gets, once: a lit mesh over each solid collider (the floor with the shared floor
// material, furniture in its own colours), a wall behind the row with the shared wall material,
// a RoomBlock that paints both with the room colours, and the contact sounds of the floor and
// the furniture (ColliderSound).
//
// Rules: rooms are dressed in LateUpdate of the frame they appear in (before drawing); the
// meshes are children of the collider objects, so moving furniture carries them. Triggers get
// nothing. Dressing adds no colliders and changes nothing the physics sees.
#pragma once

#include <memory>
#include <string>

#include "platform/render.h"
#include "platform/scene.h"

namespace bh {

class RoomDef;
class WorldControl;

class RoomVisuals : public Component {
  public:
    // Sounds played when the bottle touches furniture and the floor.
    std::string furnitureSound = "bottle_land";
    std::string floorSound = "floor_hit";
    float wallDepth = 2.3f;  // z of the wall's front
    float wallHeight = 9.0f;

    void Construct(Container& container) override;
    void Awake() override;
    void LateUpdate() override;

    // Dresses one room (does nothing when it is dressed already).
    void Dress(RoomDef& room);

    const std::shared_ptr<Material>& WallMaterial() const { return wall_; }
    const std::shared_ptr<Material>& FloorMaterial() const { return floor_; }

  private:
    std::shared_ptr<Material> FurnitureMaterial(const std::string& name);
    WorldControl* world_ = nullptr;
    std::shared_ptr<Material> wall_;
    std::shared_ptr<Material> floor_;
};

// Marks a dressed room.
class RoomDressed : public Component {};

}  // namespace bh
