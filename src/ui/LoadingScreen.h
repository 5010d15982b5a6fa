// The loading overlay shown while the ads and consent start-up runs: a full-screen canvas
// "LoadingScreen" whose child "Root" (the overlay: a dimmed backdrop that takes every tap, the
// game's name and a bar) is switched on by StartLoading and off by CloseLoadingScreen. The bar's
// fill starts at 0 and grows by 0.00175 a frame up to 1 (about 9.5 s at 60 frames a second).
// StartLoading(true) closes the overlay again one frame later; a second StartLoading restarts the
// fill from 0.
//
// Owns: its objects (built when it awakes, unless content set root and fillImage) and its two
// routines.
// Rules: main thread. The start-up flows reach it through ILoadingScreen.
#pragma once

#include "platform/async.h"
#include "platform/scene.h"

namespace bh {

class Image;

class ILoadingScreen {
  public:
    virtual ~ILoadingScreen() = default;
    virtual void StartLoading(bool fromSettings) = 0;
    virtual void CloseLoadingScreen() = 0;
    virtual bool IsShown() const = 0;
};

class LoadingScreen final : public Component, public ILoadingScreen {
  public:
    static constexpr float FillPerFrame = 0.00175f;
    static constexpr int kSortingOrder = 900;

    static LoadingScreen* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    void StartLoading(bool fromSettings) override;
    void CloseLoadingScreen() override;
    bool IsShown() const override;
    float Fill() const;

    Handle<GameObject> root;
    Handle<Image> fillImage;

  private:
    void Build();
    static Task<> FillRoutine(LoadingScreen* self);
    static Task<> CloseNextFrame(LoadingScreen* self);

    static inline LoadingScreen* instance_ = nullptr;
    float fill_ = 0;
    RoutineHandle fillRoutine_;
};

}  // namespace bh
