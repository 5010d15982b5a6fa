/*
 * The lamp keeps no flag of its own: Switch sets the light object's active state and IsOn reads it
 * back, so a lamp without a light never counts as on.
 */
#include "world/objects/RoomLamp.h"

#include "gameplay/GameManager.h"

namespace bh {

void RoomLamp::Switch(bool on) {
    if (GameObject* light = lampLight.Get()) {
        light->SetActive(on);
    }
    if (MeshRenderer* mesh = lampMesh.Get()) {
        // A null material leaves the mesh as it is.
        if (const auto& mat = on ? lampOnMat : lampOffMat) {
            mesh->SetSharedMaterial(mat);
        }
    }
}

void RoomLamp::OnEnable() {
    Switch(false);
    GameManager::WarmUpLightShaderVariants();
}

void RoomLamp::OnDisable() {
    Switch(false);
}

void RoomLamp::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision) || IsOn()) {
        return;
    }
    Switch(true);
    PlaySound("light_on");
}

}  // namespace bh
