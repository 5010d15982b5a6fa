// Sprites: the UI's images, drawn by us as procedural shapes, and the icons read from PNG files.
//
// Owns: one texture per sprite name, made on first use and kept for the library's lifetime.
// Names: "" or "White" (plain colour, no texture), "RoundedRect" (sliceable, 32-unit corners),
// "Circle", "Ring", "Star", "Heart", "Triangle", "Diamond" (a gem), "Check", "Cross", "Arrow"
// (pointing right), "SoftGlow" (a radial falloff), "RoundedButton" (sliceable, shaded: a light
// top and a darker lip at the foot). "icons/<name>" is the PNG file icons/<name>.png of the
// assets (made from the SVG sources in icons/src by tools/make_icons.sh); a missing or bad file
// is reported and draws nothing. An unknown name logs a warning once and draws
// as a plain rectangle.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui_draw.h"

namespace bh {

struct Sprite {
    std::shared_ptr<const UiTexture> texture;  // null: plain colour
    // Slice borders in texture pixels (left, bottom, right, top); all zero: not sliceable.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    bool HasBorder() const {
        return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0;
    }
};

class SpriteLibrary {
  public:
    const Sprite& Get(std::string_view name);
    static uint64_t NextTextureId();

  private:
    std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace bh
