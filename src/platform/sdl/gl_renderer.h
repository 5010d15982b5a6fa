// The desktop renderer: OpenGL 3.3 core (through GLEW) drawing the render components of
// platform/render.h, then the UI draw list on top.
//
// Owns: the GL objects of meshes and textures it has seen (uploaded once, released when the
// last reference to the mesh or texture is gone or, for UI textures, when the UI stopped using
// them), its shader programs and per-frame buffers.
// Frame order: clear the window to the main camera's background colour; the background layer
// over the whole window; then in the game's area: opaque
// meshes; transparent meshes far to near; particles; trails; the UI. Meshes whose bounds lie
// outside the camera's view are skipped. Needs a current GL
// context on the calling thread (the main thread) from Init() to destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui_draw.h"

namespace bh {

class GlRenderer final : public IRenderer {
  public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Loads the GL entry points and builds the shaders; returns an error message, empty on
    // success.
    std::string Init();

    // The size of the game's area in drawable pixels and of the screen the game sees (they
    // differ on high-density displays).
    void SetViewport(int drawableWidth, int drawableHeight, int screenWidth, int screenHeight);
    // The whole drawable and where the game's area sits in it, in pixels from the bottom-left;
    // the rest of the window shows the scene's background. Without a call the area is the
    // whole drawable.
    void SetWindow(int drawableWidth, int drawableHeight, int areaX, int areaY);
    void SetUiSource(IUiDrawSource* source) { ui_ = source; }

    void Render(Scene& scene) override;
    // Waits until the GL has finished the frame (frame-time measurements).
    void Finish() const;

    // Writes the frame just rendered (the back buffer) as a PNG. Returns an error message,
    // empty on success.
    std::string SaveScreenshot(const std::string& path) const;

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int culled = 0;  // renderers outside the view
    };
    const Stats& LastFrameStats() const { return stats_; }

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
    IUiDrawSource* ui_ = nullptr;
    Stats stats_;
    int drawableWidth_ = 540, drawableHeight_ = 960;
    int screenWidth_ = 540, screenHeight_ = 960;
    int windowWidth_ = 0, windowHeight_ = 0;  // 0: the area's size
    int areaX_ = 0, areaY_ = 0;
};

}  // namespace bh
