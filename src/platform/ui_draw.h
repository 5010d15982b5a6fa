// What the UI hands to the renderer each frame: indexed, textured, coloured triangles in screen
// pixels (origin bottom-left), grouped into batches by texture and clip rectangle, drawn in order
// on top of the 3D scene. Textures are CPU-side RGBA images owned by the UI (sprites, rasterised
// text); the renderer uploads one again whenever its version changes and may drop it when it is
// no longer referenced. The headless backend ignores draw lists.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"

namespace bh {

struct UiTexture {
    uint64_t id = 0;       // unique for the process's lifetime
    uint64_t version = 0;  // bumped whenever pixels change
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows bottom-up
    bool linearFilter = true;
};

struct UiVertex {
    Vector2 position;  // screen pixels
    Vector2 uv;        // 0..1; (0,0) is the bottom-left of the texture
    Color color;       // multiplied with the texture (white texture when none)
};

struct UiClipRect {
    float x = 0, y = 0, width = 0, height = 0;  // screen pixels; width <= 0: no clipping
};

struct UiDrawBatch {
    std::shared_ptr<const UiTexture> texture;  // null: plain colour
    UiClipRect clip;
    uint32_t indexOffset = 0;
    uint32_t indexCount = 0;
};

// Where one canvas's batches end (canvases are drawn one after another, in sorting order): what
// a UI camera draws over a canvas goes right after its batches.
struct UiCanvasSpan {
    const void* canvasObject = nullptr;  // the canvas's GameObject
    uint32_t batchEnd = 0;               // one past its last batch
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawBatch> batches;
    std::vector<UiCanvasSpan> canvases;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        canvases.clear();
    }
};

// Something that can produce the UI's triangles for a frame (the canvas).
class IUiDrawSource {
  public:
    virtual ~IUiDrawSource() = default;
    virtual const UiDrawList& BuildDrawList(int screenWidth, int screenHeight) = 0;
};

}  // namespace bh
