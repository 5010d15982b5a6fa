/*
 * Turns a sprite name into a cached texture with slice borders. Get looks the name up and on a
 * miss calls Make, which loads an icon through LoadIcon or hands a shape function to Render. Most
 * shapes are distance functions sampled at pixel centres, with row 0 at the bottom of the image.
 * Apart from icons and the shaded button, the textures are white with the form in their alpha.
 */
#include "platform/ui_sprites.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

#include "platform/image_file.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace bh {

namespace {

// Signed distance (in pixels, negative inside) of a point of a size x size image.
using Shape = std::function<float(float x, float y, float size)>;

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Distance to a box of half extents hw and hh, centred on the origin, with corner radius r. The
// box is shrunk by r and the distance to the remainder reduced by r again, which rounds the
// corners. With 48, 48 and 32 the centre gives -16 - 32 = -48.
float RoundedBox(float x, float y, float hw, float hh, float r) {
    float qx = std::fabs(x) - hw + r;
    float qy = std::fabs(y) - hh + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(float px, float py, float ax, float ay, float bx, float by) {
    float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    // h is the nearest point's position along the segment, 0 at a and 1 at b; clamping it gives
    // round ends. The two ends must differ, as the squared length is the divisor.
    float h = Mathf::Clamp01((pax * bax + pay * bay) / (bax * bax + bay * bay));
    return Length(pax - bax * h, pay - bay * h);
}

// Inside test for a convex or star polygon by crossing count; distance to its edges.
float Polygon(float x, float y, const std::vector<Vector2>& pts) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        d = std::min(d, Segment(x, y, pts[j].x, pts[j].y, pts[i].x, pts[i].y));
        // A horizontal edge has both ends on the same side of y and fails the first test, so the
        // division never meets a zero height.
        if (((pts[i].y > y) != (pts[j].y > y)) &&
            (x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)) {
            inside = !inside;
        }
    }
    return inside ? -d : d;
}

// shape returns a distance, or with glow an opacity from 0 to 1. The colour stays 255 and just the
// alpha is written: distance 0 gives 0.5, stored as 128, while half a pixel inside is opaque.
std::shared_ptr<UiTexture> Render(int size, const Shape& shape, bool glow = false) {
    auto tex = std::make_shared<UiTexture>();
    tex->id = SpriteLibrary::NextTextureId();
    tex->version = 1;
    tex->width = size;
    tex->height = size;
    tex->rgba.assign(size_t(size) * size_t(size) * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = shape(float(x) + 0.5f, float(y) + 0.5f, float(size));
            float a = glow ? d : Mathf::Clamp01(0.5f - d);  // one pixel of antialiasing
            tex->rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(Mathf::Clamp01(a) * 255.0f));
        }
    }
    return tex;
}

// An icon drawn from its PNG file in the assets' icons/ folder; a file that is missing or bad
// is reported and gives a transparent sprite, so the button shows its colour alone.
std::shared_ptr<UiTexture> LoadIcon(std::string_view name) {
    auto tex = std::make_shared<UiTexture>();
    tex->id = SpriteLibrary::NextTextureId();
    tex->version = 1;
    const std::string file(name.substr(6));  // after "icons/"
    ImageRgba image;
    std::string error;
    // Separators and dots are refused before a path is built, so the name stays a plain file in
    // icons/. In that case error is still empty and the log uses its own text.
    if (file.empty() || file.find_first_of("/\\.") != std::string::npos ||
        !ReadPngFile(Resources::DefaultRoot() + "/icons/" + file + ".png", image, error)) {
        Log::Error("sprite '{}': {}", name, error.empty() ? "not an icon name" : error);
        tex->width = tex->height = 1;
        tex->rgba.assign(4, 0);
        return tex;
    }
    tex->width = image.width;
    tex->height = image.height;
    tex->rgba = std::move(image.rgba);
    return tex;
}

Sprite Make(std::string_view name, bool& known) {
    known = true;
    Sprite s;
    if (name.empty() || name == "White") {
        return s;
    }
    if (name.rfind("icons/", 0) == 0) {
        s.texture = LoadIcon(name);
        return s;
    }
    if (name == "RoundedButton") {
        // A rounded button with a light top, a darker foot and a lip under it: multiplied by the
        // button's colour it reads as a raised, shaded key.
        auto tex = Render(96, [](float x, float y, float n) {
            return RoundedBox(x - n / 2, y - n / 2, n / 2, n / 2, 32);
        });
        for (int y = 0; y < 96; ++y) {
            // Rows 0 to 9 are the lip at 0.62 (158 of 255). From row 10 the shade climbs from
            // 0.84; row 48 gets 0.84 + 0.16 * 38 / 76 = 0.92, stored as 235.
            float shade = y < 10 ? 0.62f : 0.84f + 0.16f * Mathf::Clamp01(float(y - 10) / 76.0f);
            if (y > 84) {
                shade = 1.0f + 0.08f * float(y - 84) / 12.0f;
            }
            for (int x = 0; x < 96; ++x) {
                uint8_t* p = &tex->rgba[(size_t(y) * 96 + size_t(x)) * 4];
                p[0] = p[1] = p[2] = uint8_t(std::lround(Mathf::Clamp01(shade) * 255.0f));
            }
        }
        s.texture = tex;
        // The borders equal the corner radius of 32, so the curves stay in the unstretched
        // corners; change both together.
        s.borderLeft = s.borderBottom = s.borderRight = s.borderTop = 32;
        return s;
    }
    if (name == "RoundedRect") {
        s.texture = Render(96, [](float x, float y, float n) {
            return RoundedBox(x - n / 2, y - n / 2, n / 2, n / 2, 32);
        });
        s.borderLeft = s.borderBottom = s.borderRight = s.borderTop = 32;
    } else if (name == "Circle") {
        s.texture = Render(128, [](float x, float y, float n) {
            return Length(x - n / 2, y - n / 2) - (n / 2 - 1);
        });
    } else if (name == "Ring") {
        // The band is centred on radius 55 and reaches 8 to either side, so it covers 47 to 63.
        s.texture = Render(128, [](float x, float y, float n) {
            return std::fabs(Length(x - n / 2, y - n / 2) - (n / 2 - 9)) - 8;
        });
    } else if (name == "SoftGlow") {
        s.texture = Render(
            128,
            [](float x, float y, float n) {
                float t = 1.0f - Length(x - n / 2, y - n / 2) / (n / 2);
                return Mathf::Clamp01(t) * Mathf::Clamp01(t);
            },
            true);
    } else if (name == "Star" || name == "Triangle" || name == "TriangleDown" ||
               name == "Diamond" || name == "Arrow") {
        std::vector<Vector2> pts;
        const float n = 128;
        if (name == "Star") {
            // Ten points 36 degrees apart, starting straight up; even ones lie on the outer radius
            // 62, odd ones on 26.
            for (int i = 0; i < 10; ++i) {
                float r = (i % 2 == 0) ? 62.0f : 26.0f;
                float ang = Mathf::PI / 2 + float(i) * Mathf::PI / 5;
                pts.push_back({n / 2 + r * std::cos(ang), n / 2 + r * std::sin(ang)});
            }
        } else if (name == "Triangle") {
            pts = {{4, 8}, {124, 8}, {64, 120}};
        } else if (name == "TriangleDown") {
            pts = {{4, 120}, {64, 8}, {124, 120}};
        } else if (name == "Diamond") {
            pts = {{64, 4}, {124, 80}, {100, 120}, {28, 120}, {4, 80}};
        } else {
            pts = {{8, 44}, {72, 44}, {72, 12}, {124, 64}, {72, 116}, {72, 84}, {8, 84}};
        }
        s.texture = Render(128, [pts](float x, float y, float) { return Polygon(x, y, pts); });
    } else if (name == "Heart") {
        s.texture = Render(128, [](float x, float y, float) {
            // Two circles and a triangle pointing down.
            float c1 = Length(x - 40, y - 80) - 34;
            float c2 = Length(x - 88, y - 80) - 34;
            std::vector<Vector2> tri{{10, 72}, {118, 72}, {64, 8}};
            return std::min({c1, c2, Polygon(x, y, tri)});
        });
    } else if (name == "Check") {
        s.texture = Render(128, [](float x, float y, float) {
            return std::min(Segment(x, y, 16, 64, 52, 26), Segment(x, y, 52, 26, 112, 100)) - 10;
        });
    } else if (name == "Cross") {
        s.texture = Render(128, [](float x, float y, float) {
            return std::min(Segment(x, y, 20, 20, 108, 108), Segment(x, y, 20, 108, 108, 20)) - 10;
        });
    } else {
        known = false;
    }
    return s;
}

// Starts at 1, so the first texture does not get id 0. Text textures draw from the same counter.
std::atomic<uint64_t> gNextTextureId{1};

}  // namespace

uint64_t SpriteLibrary::NextTextureId() {
    return gNextTextureId.fetch_add(1);
}

// The reference stays valid as more names are added, because std::map nodes do not move. Unknown
// names are stored as well, so later calls find them without another warning.
const Sprite& SpriteLibrary::Get(std::string_view name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) {
        return it->second;
    }
    bool known = false;
    Sprite s = Make(name, known);
    if (!known) {
        Log::Warning("sprite '{}' is unknown; drawn as a plain rectangle", name);
    }
    return sprites_.emplace(std::string(name), std::move(s)).first->second;
}

}  // namespace bh
