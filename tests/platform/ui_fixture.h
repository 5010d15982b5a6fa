// A canvas, an event system and helpers to build widgets, over the scene harness.
#pragma once

#include <gtest/gtest.h>

#include "platform/probe.h"
#include "platform/ui.h"

namespace bh::test {

struct UiFixture : ::testing::Test {
    SceneHarness h;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    void SetUp() override {
        SetScreen(540, 960);
        canvas = &h.scene.CreateGameObject("Canvas").AddComponent<Canvas>();
        events = &h.scene.CreateGameObject("EventSystem").AddComponent<EventSystem>();
    }
    void SetScreen(int w, int hgt, Rect safe = {}) {
        ScreenInfo s;
        s.width = w;
        s.height = hgt;
        s.safeX = safe.x;
        s.safeY = safe.y;
        s.safeWidth = safe.width > 0 ? safe.width : float(w);
        s.safeHeight = safe.height > 0 ? safe.height : float(hgt);
        h.engine.GetInput().SetScreen(s);
    }
    Transform* Root() { return &canvas->transform(); }
    // A fixed-size element anchored at the centre of its parent (canvas units).
    GameObject& Box(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        GameObject& go = CreateUiObject(h.scene, name, parent ? parent : Root());
        go.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, pos, size);
        return go;
    }
    Button& MakeButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        GameObject& go = Box(name, parent, pos, size);
        go.AddComponent<Image>();
        return go.AddComponent<Button>();
    }
    // Screen pixels of a canvas point (canvas units from the centre).
    Vector2 ScreenOf(Vector2 canvasPoint) {
        canvas->UpdateLayout();
        float s = canvas->ScaleFactor();
        ScreenInfo sc = h.engine.GetInput().Screen();
        return {float(sc.width) * 0.5f + canvasPoint.x * s,
                float(sc.height) * 0.5f + canvasPoint.y * s};
    }
    void Tap(Vector2 canvasPoint) { events->Tap(ScreenOf(canvasPoint)); }
};

}  // namespace bh::test
