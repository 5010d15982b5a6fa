// Building blocks of the game's window layouts, in the 1080 x 1920 reference space: boxes,
// labels, buttons and the palette. Decorative images take no hits, so a tap on them falls
// through to what lies behind (the gameplay backdrop); only buttons and panels that are meant to
// block catch taps.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/ui.h"

namespace bh::uikit {

namespace palette {
inline constexpr Color kPanel{0.11f, 0.13f, 0.22f, 0.92f};
inline constexpr Color kDim{0.03f, 0.04f, 0.09f, 0.72f};
inline constexpr Color kGreen{0.22f, 0.78f, 0.36f, 1};
inline constexpr Color kBlue{0.22f, 0.52f, 0.95f, 1};
inline constexpr Color kOrange{1.0f, 0.58f, 0.16f, 1};
inline constexpr Color kPurple{0.58f, 0.36f, 0.92f, 1};
inline constexpr Color kGrey{0.42f, 0.45f, 0.52f, 1};
inline constexpr Color kRed{0.92f, 0.26f, 0.28f, 1};
inline constexpr Color kGem{0.36f, 0.86f, 1.0f, 1};
inline constexpr Color kGold{1.0f, 0.84f, 0.2f, 1};
inline constexpr Color kText{1, 1, 1, 1};
inline constexpr Color kShadowText{0.85f, 0.9f, 1.0f, 1};
// The backdrop of the full-screen panels inside the main menu (tasks, challenges, ...).
inline constexpr Color kMenuPanel{0.07f, 0.08f, 0.16f, 0.97f};
}  // namespace palette

// The points of a parent's rectangle an element is anchored at ((0, 0) its bottom-left corner).
namespace anchor {
inline constexpr Vector2 kTopLeft{0, 1};
inline constexpr Vector2 kTop{0.5f, 1};
inline constexpr Vector2 kTopRight{1, 1};
inline constexpr Vector2 kLeft{0, 0.5f};
inline constexpr Vector2 kCentre{0.5f, 0.5f};
inline constexpr Vector2 kRight{1, 0.5f};
inline constexpr Vector2 kBottomLeft{0, 0};
inline constexpr Vector2 kBottom{0.5f, 0};
inline constexpr Vector2 kBottomRight{1, 0};
}  // namespace anchor

// An element anchored at `anchor` of its parent, placed at `pos` with `size`.
GameObject& Box(Scene& scene, std::string name, Transform* parent, Vector2 anchor, Vector2 pos,
                Vector2 size);
// An element stretched over its parent.
GameObject& Fill(Scene& scene, std::string name, Transform* parent);
// An image on `object` (no hits unless `raycast`).
Image& AddImage(GameObject& object, const Color& color, std::string sprite = "RoundedRect",
                bool raycast = false);
// A centred label.
Text& Label(Scene& scene, std::string name, Transform* parent, Vector2 anchor, Vector2 pos,
            Vector2 size, std::string text, int fontSize, const Color& color = palette::kText,
            TextAnchor align = TextAnchor::MiddleCenter);
// A rounded button with a centred caption (child "Label").
Button& MakeButton(Scene& scene, std::string name, Transform* parent, Vector2 anchor, Vector2 pos,
                   Vector2 size, std::string caption, const Color& color, int fontSize = 56);
// The caption label of a button made by MakeButton.
Text* Caption(Button& button);
// Puts an icon (a sprite such as "icons/gear") on a button made by MakeButton in place of its
// caption: the icon (child "Icon") fills `share` of the button's shorter side; the caption
// stays, hidden, for whatever reads its text.
Image& SetIcon(Button& button, std::string sprite, float share = 0.64f);
// Marks a button whose reward needs a rewarded ad: the video icon at its right end, the caption
// moved left beside it.
GameObject& VideoMark(Button& button);
// A small pulsing-ready badge (the red "!" badge icon) at the top-right corner of `parent`.
GameObject& Badge(Scene& scene, std::string name, Transform* parent);
// The gem counter block: a panel with a gem icon and its label (child "Value").
Text& GemCounter(Scene& scene, std::string name, Transform* parent, Vector2 anchor, Vector2 pos);
// The panel of a gem counter made by GemCounter, from its label.
GameObject& GemCounterPanel(Text& value);

// The content of a full-screen panel inside the main menu: a child "Root" of `self` stretched
// over it on the panels' opaque backdrop, which takes every tap.
GameObject& MenuPanelRoot(Scene& scene, GameObject& self);
// The back button at the top-left corner of such a panel (child "BackButton", the back arrow).
Button& PanelBackButton(Scene& scene, Transform* parent);

// The full-screen root of an overlay built on `self`: gives `self` a canvas drawn at
// `sortingOrder` (unless it has one) and adds a stretched child "Root" tinted `dim`, which takes
// every tap so nothing behind the overlay can be touched.
GameObject& OverlayRoot(GameObject& self, int sortingOrder, const Color& dim);

void SetActive(GameObject* object, bool active);

}  // namespace bh::uikit
