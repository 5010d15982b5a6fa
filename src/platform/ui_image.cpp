/*
 * Turns an image's rectangle into textured quads or a fan for the draw context. Populate chooses
 * the path: Filled goes to DrawFilled, Sliced with a texture and borders goes to DrawSliced, and
 * the rest becomes one quad. Shapes are worked out as fractions of the rectangle, which At maps to
 * screen pixels, so the element's rotation and scale carry over.
 */
#include "platform/ui_image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui_sprites.h"

namespace bh {

namespace {

// A point of the rectangle at fractions (u, v), in screen pixels.
Vector2 At(const RectTransform& rect, float u, float v) {
    Rect r = rect.LocalRect();
    return rect.LocalToScreenPoint({r.x + r.width * u, r.y + r.height * v});
}

// The same fractions serve as positions and uvs, so a partial quad shows the matching part of the
// sprite instead of squeezing all of it in.
void Quad(UiDrawContext& ctx, const RectTransform& rect, const Sprite& s, float u0, float v0,
          float u1, float v1, const Color& color) {
    ctx.AddQuad(s.texture, {At(rect, u0, v0), At(rect, u0, v1), At(rect, u1, v1), At(rect, u1, v0)},
                {Vector2{u0, v0}, Vector2{u0, v1}, Vector2{u1, v1}, Vector2{u1, v0}}, color);
}

}  // namespace

void Image::Populate(UiDrawContext& ctx, const RectTransform& rect, const Color& color) {
    Vector2 size = rect.Size();
    // DrawSliced divides by the size, so an empty rectangle has to stop here.
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    if (type_ == ImageType::Filled) {
        DrawFilled(ctx, rect, color);
        return;
    }
    const Sprite& s = ctx.Sprites().Get(sprite_);
    // DrawSliced reads the texture's size without a check of its own, so a missing texture must
    // fall through to the plain quad.
    if (type_ == ImageType::Sliced && s.texture && s.HasBorder()) {
        DrawSliced(ctx, rect, color);
        return;
    }
    Quad(ctx, rect, s, 0, 0, 1, 1, color);
}

void Image::DrawSliced(UiDrawContext& ctx, const RectTransform& rect, const Color& color) {
    const Sprite& s = ctx.Sprites().Get(sprite_);
    Vector2 size = rect.Size();
    float tw = float(s.texture->width);
    float th = float(s.texture->height);
    float l = s.borderLeft, r = s.borderRight, b = s.borderBottom, t = s.borderTop;
    // Shrink the borders in proportion when the rectangle is smaller than both together.
    float kx = (l + r) > size.x ? size.x / (l + r) : 1.0f;
    float ky = (b + t) > size.y ? size.y / (b + t) : 1.0f;
    // Cut lines as fractions of the rectangle. Borders of 20 on a width of 100 give 0, 0.2, 0.8,
    // 1. On a width of 30, kx is 0.75 and the cuts are 0, 0.5, 0.5, 1.
    float xs[4] = {0, l * kx / size.x, 1 - r * kx / size.x, 1};
    float ys[4] = {0, b * ky / size.y, 1 - t * ky / size.y, 1};
    // The uv cuts use the unshrunk borders, so a shrunken corner still shows its whole piece of
    // the sprite.
    float us[4] = {0, s.borderLeft / tw, 1 - s.borderRight / tw, 1};
    float vs[4] = {0, s.borderBottom / th, 1 - s.borderTop / th, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips slices without extent: a border of 0, or the middle when shrunken borders
            // meet.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) {
                continue;
            }
            ctx.AddQuad(s.texture,
                        {At(rect, xs[i], ys[j]), At(rect, xs[i], ys[j + 1]),
                         At(rect, xs[i + 1], ys[j + 1]), At(rect, xs[i + 1], ys[j])},
                        {Vector2{us[i], vs[j]}, Vector2{us[i], vs[j + 1]},
                         Vector2{us[i + 1], vs[j + 1]}, Vector2{us[i + 1], vs[j]}},
                        color);
        }
    }
}

void Image::DrawFilled(UiDrawContext& ctx, const RectTransform& rect, const Color& color) {
    const Sprite& s = ctx.Sprites().Get(sprite_);
    float f = fillAmount_;
    if (f <= 0.0f) {
        return;
    }
    switch (fillMethod_) {
        case FillMethod::Horizontal:
            if (fillOrigin_ == 1) {
                // An amount of 0.25 from the right covers fractions 0.75 to 1.
                Quad(ctx, rect, s, 1 - f, 0, 1, 1, color);
            } else {
                Quad(ctx, rect, s, 0, 0, f, 1, color);
            }
            return;
        case FillMethod::Vertical:
            if (fillOrigin_ == 1) {
                Quad(ctx, rect, s, 0, 1 - f, 1, 1, color);
            } else {
                Quad(ctx, rect, s, 0, 0, 1, f, color);
            }
            return;
        case FillMethod::Radial360:
            break;
    }
    if (f >= 1.0f) {
        Quad(ctx, rect, s, 0, 0, 1, 1, color);
        return;
    }
    // A fan from the centre; each rim point is where the ray at that angle leaves the square of
    // fractions, and the corners the sweep passes are added so the outline stays exact.
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    // The clamp keeps an origin outside 0..3 from indexing past the table.
    float start = kStart[std::clamp(fillOrigin_, 0, 3)];
    // Angles grow anticlockwise, so a clockwise sweep is negative: a quarter from the bottom runs
    // from -90 to -180, the middle of the left edge.
    float sweep = 360.0f * f * (fillClockwise_ ? -1.0f : 1.0f);
    auto rim = [](float deg) {
        float a = deg * Mathf::Deg2Rad;
        float dx = std::cos(a), dy = std::sin(a);
        // Dividing by the larger component stretches the unit vector to the square's edge: 0
        // degrees lands on (1, 0.5) and 45 degrees on (1, 1).
        float m = std::max(std::fabs(dx), std::fabs(dy));
        return Vector2{0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
    };
    std::vector<float> angles{start};
    // Corners lie at 45 + 90k degrees.
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    std::vector<float> corners;
    for (int k = -8; k <= 8; ++k) {
        float c = 45.0f + 90.0f * float(k);
        // Strict comparisons leave out a corner that coincides with either end of the sweep, which
        // is added separately.
        if (c > lo && c < hi) {
            corners.push_back(c);
        }
    }
    // The corners were collected in rising order; a clockwise sweep meets them falling, and the
    // wrong order would fold the fan over itself.
    if (sweep < 0) {
        std::reverse(corners.begin(), corners.end());
    }
    angles.insert(angles.end(), corners.begin(), corners.end());
    angles.push_back(start + sweep);
    // The centre is the fan's shared vertex, so fills beyond one half work too. Half a clockwise
    // turn from the bottom uses the angles -90, -135, -225 and -270, giving three triangles.
    std::vector<Vector2> pos{At(rect, 0.5f, 0.5f)};
    std::vector<Vector2> uv{{0.5f, 0.5f}};
    for (float a : angles) {
        Vector2 p = rim(a);
        pos.push_back(At(rect, p.x, p.y));
        uv.push_back(p);
    }
    ctx.AddFan(s.texture, pos, uv, color);
}

}  // namespace bh
