/*
 * Contact enter and exit swap the shared material of one mesh, and a disable in mid-contact also
 * ends the lit look.
 */
#include "world/objects/RoomMicrowave.h"

namespace bh {

void RoomMicrowave::SetMaterial(const std::shared_ptr<Material>& material) {
    // With no mesh or material the look stays, but the contact is still counted and reported.
    if (MeshRenderer* mesh = microwaveMesh.Get(); mesh && material) {
        mesh->SetSharedMaterial(material);
    }
}

void RoomMicrowave::OnDisable() {
    SetMaterial(microwaveOffMat);
}

void RoomMicrowave::OnCollisionEnter(const Collision& collision) {
    if (!IsPlayer(collision)) {
        return;
    }
    SetMaterial(microwaveOnMat);
    CountTask();
    Report("activate");
}

void RoomMicrowave::OnCollisionExit(const Collision& collision) {
    if (IsPlayer(collision)) {
        SetMaterial(microwaveOffMat);
    }
}

}  // namespace bh
