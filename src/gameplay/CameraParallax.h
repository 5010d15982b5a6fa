// CameraParallax: scrolls the background texture with the distance the follow camera travelled.
// CameraParallaxRoot: holds the parallax lists of the rig (kept empty; nothing reads them).
//
// Rules: each frame the "_MainTex" offset of parallaxMaterial := (TotalTraveled x parallaxSpeed,
// 0); nothing happens without a material or a follow camera.
#pragma once

#include <memory>
#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

namespace bh {

class CameraParallax : public Component {
  public:
    Handle<GameObject> cameraTransform;
    std::shared_ptr<Material> parallaxMaterial;
    float parallaxSpeed = 0.02f;
    std::vector<Handle<MeshRenderer>> meshRenderers;

    void Update() override;
};

class CameraParallaxRoot : public Component {
  public:
    std::vector<Handle<CameraParallax>> cameraParallaxes;
    std::vector<std::shared_ptr<Material>> materials;
};

}  // namespace bh
