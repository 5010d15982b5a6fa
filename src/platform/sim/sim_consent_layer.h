// The consent platform's first layer as the stand-in draws it: a canvas "ConsentLayer" with a
// dimmed backdrop and a sheet along the bottom of the screen holding the title, the body text
// and the buttons "ConsentLayer/DenyButton" and "ConsentLayer/AcceptButton", which scripts and
// the bot click by path.
//
// Texts come prepared for a renderer that draws left to right (the caller shapes right-to-left
// scripts into visual-order lines and marks Thai word breaks); a right-to-left body is joined
// into one paragraph and wrapped from the right, and its button row is mirrored. One font for
// the whole layer.
// Rules: main thread. One answer per Show: the first click wins, the layer is then destroyed.
// The layer adds its own event system only when the scene has no enabled one.
#pragma once

#include <functional>
#include <string>

#include "platform/scene.h"
#include "platform/sim/sim_consent_platform.h"

namespace bh {

class IFontEngine;

struct ConsentLayerTexts {
    std::string title = "We value your privacy";
    std::string body =
        "We and our partners use device identifiers to show you personalised ads and to measure "
        "how the game is used. You can change your choice at any time in the settings.";
    std::string acceptText = "Accept all";
    std::string denyText = "Deny";
    bool rightToLeft = false;     // visual-order lines, wrapped from the right
    IFontEngine* font = nullptr;  // null: the canvas's own
};

class ConsentLayerScreen final : public IConsentLayerPresenter {
  public:
    ConsentLayerScreen(Scene& scene, ConsentLayerTexts texts)
        : scene_(scene), texts_(std::move(texts)) {}
    void Show(std::function<void(bool accepted)> onAnswer) override;

    static constexpr int kSortingOrder = 1100;

  private:
    Scene& scene_;
    ConsentLayerTexts texts_;
};

}  // namespace bh
