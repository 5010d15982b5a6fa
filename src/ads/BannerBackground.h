// BannerBackground: the image behind a bottom banner. No banner is ever requested, so the image
// stays off unless a development shortcut (the B key) or the debug options switch it on.
//
// Rules: main thread. ToggleBackground waits for the next frame's update step, then switches
// the image only when its state differs. Instance: the last one created, cleared when it goes;
// ToggleInstance does nothing when the scene has none.
#pragma once

#include "platform/scene.h"

namespace bh {

class Image;
class RectTransform;

class BannerBackground final : public Component {
  public:
    static BannerBackground* Instance() { return instance_; }
    // The debug options' show and hide: nothing when the scene holds no banner background.
    static void ToggleInstance(bool on);

    Image* backgroundImage = nullptr;
    RectTransform* imageRect = nullptr;  // kept for the layout; the code does not use it

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void ToggleBackground(bool on);

  private:
    static inline BannerBackground* instance_ = nullptr;
};

}  // namespace bh
