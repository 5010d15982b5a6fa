// Textures (with the built-in procedural ones) and materials of platform/render.h.
#include <cmath>
#include <map>

#include "platform/render.h"

namespace bh {

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba,
                 bool linearFilter)
    : id_(detail::NextRenderResourceId()),
      name_(std::move(name)),
      width_(width),
      height_(height),
      rgba_(std::move(rgba)),
      linear_(linearFilter) {
    // Makes the buffer exactly four bytes per pixel: missing bytes become 255, so an empty buffer
    // gives opaque white, and surplus bytes are cut. Negative sizes count as zero.
    rgba_.resize(size_t(std::max(width_, 0)) * size_t(std::max(height_, 0)) * 4, 255);
}

namespace {

// Small deterministic value noise for the procedural textures.
float Hash(int x, int y) {
    // The arithmetic is unsigned, so overflow wraps in a defined way and the same coordinates give
    // the same value on each run.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Dividing 16 bits by 65535 gives a range from 0 to 1 with both ends included.
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Blends the hashes of the four surrounding lattice points. The lattice repeats after period
// cells, so a texture tiles when period times the cell size equals its width: "noise" uses 8 cells
// of 8 pixels for 64.
float SmoothNoise(float x, float y, int period) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    auto h = [period](int a, int b) {
        // The remainder of a negative number is negative in C++, hence the added period: with
        // period 8, -1 becomes 7 and 8 becomes 0.
        return Hash(((a % period) + period) % period, ((b % period) + period) % period);
    };
    // This curve has zero slope at 0 and 1, so neighbouring cells join without visible creases.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = h(xi, yi) + (h(xi + 1, yi) - h(xi, yi)) * sx;
    float bottom = h(xi, yi + 1) + (h(xi + 1, yi + 1) - h(xi, yi + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Calls pixel once for each pixel with the coordinates of its centre (0.5, 1.5 and so on) and the
// size, then stores the colours row by row starting at y = 0. The half-pixel offset matters to the
// patterns, whose thresholds are compared with these centres.
template <class F>
std::shared_ptr<const Texture> Generate(const std::string& name, int size, F&& pixel) {
    std::vector<uint8_t> rgba(size_t(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color c = pixel(float(x) + 0.5f, float(y) + 0.5f, float(size));
            size_t i = size_t((y * size + x) * 4);
            // Clamping comes first because patterns may return values above 1, and converting an
            // out-of-range float to a byte is undefined. Adding 0.5 rounds to nearest: 0.7 becomes
            // 178.5 + 0.5 = 179.
            rgba[i + 0] = uint8_t(Mathf::Clamp01(c.r) * 255.0f + 0.5f);
            rgba[i + 1] = uint8_t(Mathf::Clamp01(c.g) * 255.0f + 0.5f);
            rgba[i + 2] = uint8_t(Mathf::Clamp01(c.b) * 255.0f + 0.5f);
            rgba[i + 3] = uint8_t(Mathf::Clamp01(c.a) * 255.0f + 0.5f);
        }
    }
    return std::make_shared<Texture>(name, size, size, std::move(rgba));
}

// Works like Generate for unequal sides, but pixel receives no size, so its callers write their
// own dimensions into the formulas. Those numbers must change together with the width and height
// passed here.
template <class F>
std::shared_ptr<const Texture> GenerateRect(const std::string& name, int width, int height,
                                            F&& pixel) {
    std::vector<uint8_t> rgba(size_t(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color c = pixel(float(x) + 0.5f, float(y) + 0.5f);
            size_t i = size_t((y * width + x) * 4);
            rgba[i + 0] = uint8_t(Mathf::Clamp01(c.r) * 255.0f + 0.5f);
            rgba[i + 1] = uint8_t(Mathf::Clamp01(c.g) * 255.0f + 0.5f);
            rgba[i + 2] = uint8_t(Mathf::Clamp01(c.b) * 255.0f + 0.5f);
            rgba[i + 3] = uint8_t(Mathf::Clamp01(c.a) * 255.0f + 0.5f);
        }
    }
    return std::make_shared<Texture>(name, width, height, std::move(rgba));
}

// Rises from 0 at edge0 to 1 at edge1 and stays flat outside. The edges must differ, or the
// division has a zero divisor; a falling curve is written as 1 - Smooth.
float Smooth(float edge0, float edge1, float x) {
    float t = Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

Color Grey(float v, float a = 1) {
    return {v, v, v, a};
}

// Each pattern is a function of pixel position alone, so a name gives the same picture each time.
// An unknown name falls through to null.
std::shared_ptr<const Texture> BuildNamed(const std::string& name) {
    if (name == "white") {
        return Generate(name, 4, [](float, float, float) { return Color::White(); });
    }
    if (name == "checker") {
        return Generate(name, 64, [](float x, float y, float) {
            // Squares are 16 pixels wide, and the parity of column plus row picks the shade: at
            // (20, 5) the sum is 1 + 0, so the pixel is white.
            return Grey(((int(x) / 16 + int(y) / 16) % 2) ? 1.0f : 0.75f);
        });
    }
    if (name == "stripes") {
        return Generate(name, 64, [](float x, float, float) {
            // Four whole waves fit into the 64 pixels, so the left and right edges meet without a
            // jump. Brightness stays between 0.6 and 1.
            return Grey(0.8f + 0.2f * std::sin(x / 64.0f * 2 * Mathf::PI * 4));
        });
    }
    if (name == "dots") {
        return Generate(name, 64, [](float x, float y, float) {
            // Measures from the centre of each 16-pixel cell; the squared distance is compared
            // with 16, which gives dots of radius 4.
            float dx = std::fmod(x, 16.0f) - 8, dy = std::fmod(y, 16.0f) - 8;
            return Grey(dx * dx + dy * dy < 16 ? 0.7f : 1.0f);
        });
    }
    if (name == "gradient") {
        return Generate(name, 64,
                        [](float, float y, float s) { return Grey(0.6f + 0.4f * y / s); });
    }
    if (name == "noise") {
        return Generate(name, 64, [](float x, float y, float) {
            return Grey(0.75f + 0.25f * SmoothNoise(x / 8, y / 8, 8));
        });
    }
    if (name == "wood") {
        return Generate(name, 128, [](float x, float y, float) {
            // The rings make 24 half waves over the height, a whole number of periods, and the
            // noise that bends them repeats after 8 x 16 = 128 pixels, so the pattern tiles both
            // ways.
            float grain =
                std::sin((y / 128.0f * 24 + SmoothNoise(x / 16, y / 16, 8) * 3) * Mathf::PI);
            float v = 0.8f + 0.12f * grain;
            return Color(v, v * 0.92f, v * 0.82f);
        });
    }
    if (name == "tiles") {
        return Generate(name, 64, [](float x, float y, float) {
            // Pixel centres 0.5 and 1.5 are below 2, so the grout is two pixels wide at the start
            // of each 32-pixel tile.
            bool grout = std::fmod(x, 32.0f) < 2 || std::fmod(y, 32.0f) < 2;
            return Grey(grout ? 0.65f : 0.95f);
        });
    }
    if (name == "clouds") {
        return Generate(name, 128, [](float x, float y, float s) {
            // The weights add up to 1, so n stays within 0 to 1, and both layers repeat after 128
            // pixels.
            float n = SmoothNoise(x / 32, y / 32, 4) * 0.6f + SmoothNoise(x / 16, y / 16, 8) * 0.4f;
            float sky = 0.75f + 0.25f * y / s;
            // Noise up to 0.45 leaves plain sky, and from about 0.78 the cloud is fully white.
            float c = Mathf::Clamp01((n - 0.45f) * 3);
            return Color::Lerp(Color(0.55f * sky, 0.75f * sky, 1.0f * sky), Color::White(), c);
        });
    }
    if (name == "shadow") {
        // A soft rounded rectangle: the contact shadow under furniture and the bottle.
        return Generate(name, 64, [](float x, float y, float s) {
            float dx = std::fabs(x / s - 0.5f) * 2, dy = std::fabs(y / s - 0.5f) * 2;
            // The fourth-power distance gives a square with rounded corners instead of a circle.
            // It is 0 at the centre and 1 at the middle of each side, so the alpha has faded to
            // nothing there and the texture's border does not show.
            float d = std::pow(std::pow(dx, 4.0f) + std::pow(dy, 4.0f), 0.25f);
            float a = 1 - Smooth(0.35f, 1.0f, d);
            return Color(1, 1, 1, a);
        });
    }
    if (name == "wallpaper") {
        // Pale stripes with a small diamond motif between them.
        return Generate(name, 64, [](float x, float y, float) {
            float stripe = std::fmod(x, 32.0f) < 3 ? 0.86f : 1.0f;
            float mx = std::fabs(std::fmod(x + 16, 32.0f) - 16),
                  my = std::fabs(std::fmod(y, 32.0f) - 16);
            float motif = mx + my < 5 ? 0.88f : 1.0f;
            return Grey(stripe * motif);
        });
    }
    if (name == "planks") {
        // Floorboards running along x, staggered joints.
        return Generate(name, 128, [](float x, float y, float) {
            int row = int(y / 16);
            // Each row moves its joint by about a third of the width: rows with remainder 0, 1 and
            // 2 have it starting near x = 0, 85 and 42.
            float joint = std::fmod(x + float(row % 3) * 43, 128.0f) < 2 ? 0.7f : 1.0f;
            float seam = std::fmod(y, 16.0f) < 1.2f ? 0.72f : 1.0f;
            float grain = 0.92f + 0.08f * std::sin((y * 0.9f + SmoothNoise(x / 24, y / 6, 16) * 4));
            // The hash depends on the row only, so a whole board shares one tone.
            float tone = 0.9f + 0.1f * Hash(row, 7);
            float v = joint * seam * grain * tone;
            return Color(v, v * 0.93f, v * 0.85f);
        });
    }
    if (name == "grass") {
        return Generate(name, 128, [](float x, float y, float) {
            float n = SmoothNoise(x / 6, y / 6, 21) * 0.5f + SmoothNoise(x / 2, y / 2, 64) * 0.5f;
            // The brightest spots exceed 1 and are clamped when stored. The smaller red and blue
            // factors give the green tint.
            float v = 0.8f + 0.3f * n;
            return Color(v * 0.95f, v, v * 0.85f);
        });
    }
    if (name == "asphalt") {
        return Generate(name, 128, [](float x, float y, float) {
            // Half of the value is separate grain for each pixel, and half is smooth variation
            // over patches of about 10 pixels.
            float n = Hash(int(x), int(y)) * 0.5f + SmoothNoise(x / 10, y / 10, 12) * 0.5f;
            return Grey(0.78f + 0.22f * n);
        });
    }
    if (name == "paving") {
        // Square paving slabs of a sidewalk or a park path.
        return Generate(name, 64, [](float x, float y, float) {
            // The centre 1.5 is not below 1.5, so this line is one pixel wide, thinner than the
            // one in "tiles".
            bool grout = std::fmod(x, 32.0f) < 1.5f || std::fmod(y, 32.0f) < 1.5f;
            float n = 0.92f + 0.08f * SmoothNoise(x / 8, y / 8, 8);
            return Grey(grout ? 0.7f : n);
        });
    }
    if (name == "bricks") {
        return Generate(name, 64, [](float x, float y, float) {
            // Bricks are 16 by 8 pixels, and odd rows shift by half a brick.
            int row = int(y / 8);
            float bx = std::fmod(x + (row % 2 ? 8.0f : 0.0f), 16.0f);
            bool mortar = std::fmod(y, 8.0f) < 1.2f || bx < 1.2f;
            // Uses the same shift as bx, so the tone changes exactly at the mortar joint and not
            // inside a brick.
            float tone = 0.85f + 0.15f * Hash(int((x + (row % 2 ? 8 : 0)) / 16), row);
            // The value 1.25 is clamped when stored, so the mortar comes out white, brighter than
            // the bricks.
            return mortar ? Grey(1.25f) : Grey(tone);
        });
    }
    if (name == "sky") {
        // A tall daylight sky: deep blue above, pale at the horizon, soft clouds between.
        return GenerateRect(name, 128, 256, [](float x, float y) {
            // Row 0 is the horizon and t grows towards the top of the sky, so the first colour of
            // the blend is the pale one.
            float t = y / 256.0f;
            Color sky = Color::Lerp(Color(0.78f, 0.90f, 0.98f), Color(0.42f, 0.68f, 0.95f), t);
            float n =
                SmoothNoise(x / 24, y / 12, 6) * 0.65f + SmoothNoise(x / 9, y / 5, 15) * 0.35f;
            // Limits the clouds to the middle: none below 0.35, full strength from 0.55 to 0.8,
            // none above 0.95.
            float band = Smooth(0.35f, 0.55f, t) * (1 - Smooth(0.8f, 0.95f, t));
            float c = Mathf::Clamp01((n - 0.5f) * 4) * band;
            return Color::Lerp(sky, Color::White(), c * 0.9f);
        });
    }
    if (name == "dusk") {
        // An evening sky over a far skyline with a few lit windows.
        return GenerateRect(name, 256, 512, [](float x, float y) {
            float t = y / 512.0f;
            Color sky = Color::Lerp(Color(0.98f, 0.70f, 0.50f), Color(0.30f, 0.32f, 0.58f),
                                    Smooth(0.2f, 0.85f, t));
            int column = int(x / 14);
            // Each 14-pixel column is one building, 0.12 to 0.44 of the picture high. The last
            // term is shared by three neighbouring columns, so heights vary in groups as well as
            // singly.
            float height = 0.12f + 0.22f * Hash(column, 3) + 0.1f * Hash(column / 3, 9);
            if (t < height) {
                // A window is 4 by 4 pixels in a 14 by 12 cell. The hash takes the cell's indices
                // and not the pixel's, so a window is lit as a whole; roughly two in five are, and
                // the others keep the wall colour.
                bool window = std::fmod(x, 14.0f) > 4 && std::fmod(x, 14.0f) < 8 &&
                              std::fmod(y, 12.0f) > 5 && std::fmod(y, 12.0f) < 9 &&
                              Hash(int(x / 14) * 7 + int(y / 12), 5) > 0.6f;
                return window ? Color(1.0f, 0.85f, 0.5f) : Color(0.24f, 0.22f, 0.34f);
            }
            return sky;
        });
    }
    if (name == "particle") {
        return Generate(name, 32, [](float x, float y, float s) {
            float dx = (x / s - 0.5f) * 2, dy = (y / s - 0.5f) * 2;
            float d = std::sqrt(dx * dx + dy * dy);
            // Alpha reaches zero at the circle touching the sides, and the corners are clamped to
            // zero. Squaring it below concentrates the glow in the centre.
            float a = Mathf::Clamp01(1 - d);
            return Color(1, 1, 1, a * a);
        });
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const Texture> Texture::Named(const std::string& name) {
    // Built on first use on the main thread and kept for the process's lifetime.
    static std::map<std::string, std::shared_ptr<const Texture>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) {
        return it->second;
    }
    auto texture = BuildNamed(name);
    // Only known names are stored, so an unknown one returns null and is looked up again on each
    // call. Repeated calls with a known name share one Texture object.
    if (texture) {
        cache.emplace(name, texture);
    }
    return texture;
}

Material::Material(std::string name, ShaderKind shader) : name_(std::move(name)), shader_(shader) {}

std::shared_ptr<Material> Material::Create(std::string name, Color color,
                                           std::shared_ptr<const Texture> mainTex) {
    auto m = std::make_shared<Material>(std::move(name));
    m->SetColor("_Color", color);
    // Without a texture the property is not created at all, so HasProperty("_MainTex") stays
    // false.
    if (mainTex) {
        m->SetTexture("_MainTex", std::move(mainTex));
    }
    return m;
}

// The property map is copied, so later changes to either material do not reach the other, while
// the textures themselves stay shared. The version restarts at 0, so it is comparable only within
// one material, not between a clone and its source.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->name_ = name_ + " (Instance)";
    m->version_ = 0;
    return m;
}

// True whatever type is stored, so GetFloat can still return its fallback for a name that exists
// as a colour or texture.
bool Material::HasProperty(const std::string& name) const {
    return properties_.count(name) != 0;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = properties_.find(name);
    if (it != properties_.end()) {
        // A value of another type counts as missing: the caller gets the fallback and not an
        // exception.
        if (const float* f = std::get_if<float>(&it->second)) {
            return *f;
        }
    }
    return fallback;
}

void Material::SetFloat(const std::string& name, float value) {
    // Replaces whatever the name held, including a texture with its offset and scale. The version
    // rises even if the value is the same.
    properties_[name] = value;
    ++version_;
}

Color Material::GetColor(const std::string& name, Color fallback) const {
    auto it = properties_.find(name);
    if (it != properties_.end()) {
        if (const Color* c = std::get_if<Color>(&it->second)) {
            return *c;
        }
    }
    return fallback;
}

void Material::SetColor(const std::string& name, const Color& value) {
    properties_[name] = value;
    ++version_;
}

// Null can also mean that the slot exists but only its offset or scale has been set.
std::shared_ptr<const Texture> Material::GetTexture(const std::string& name) const {
    auto it = properties_.find(name);
    if (it != properties_.end()) {
        if (const TextureSlot* t = std::get_if<TextureSlot>(&it->second)) {
            return t->texture;
        }
    }
    return nullptr;
}

namespace {

template <class Map>
TextureSlot& SlotOf(Map& properties, const std::string& name) {
    // Creates the entry if it is missing. A value of another type is replaced by an empty slot,
    // while an existing slot is returned untouched; that is why texture, offset and scale can be
    // set in any order without erasing each other.
    auto& value = properties[name];
    if (!std::holds_alternative<TextureSlot>(value)) {
        value = TextureSlot{};
    }
    return std::get<TextureSlot>(value);
}

}  // namespace

void Material::SetTexture(const std::string& name, std::shared_ptr<const Texture> texture) {
    SlotOf(properties_, name).texture = std::move(texture);
    ++version_;
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    auto it = properties_.find(name);
    if (it != properties_.end()) {
        if (const TextureSlot* t = std::get_if<TextureSlot>(&it->second)) {
            return t->offset;
        }
    }
    // This and the scale of (1, 1) below leave texture coordinates unchanged when nothing was set.
    return {0, 0};
}

void Material::SetTextureOffset(const std::string& name, Vector2 offset) {
    SlotOf(properties_, name).offset = offset;
    ++version_;
}

Vector2 Material::GetTextureScale(const std::string& name) const {
    auto it = properties_.find(name);
    if (it != properties_.end()) {
        if (const TextureSlot* t = std::get_if<TextureSlot>(&it->second)) {
            return t->scale;
        }
    }
    return {1, 1};
}

void Material::SetTextureScale(const std::string& name, Vector2 scale) {
    SlotOf(properties_, name).scale = scale;
    ++version_;
}

float Material::FinalAlpha() const {
    // A "_Transparency" of 1 is opaque and is also the default, so the property works as a
    // multiplier: colour alpha 0.5 with 0.5 gives 0.25. Only this factor is clamped, not the
    // colour's alpha.
    return GetColor("_Color").a * Mathf::Clamp01(GetFloat("_Transparency", 1));
}

}  // namespace bh
