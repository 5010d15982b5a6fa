// The start-up loading overlay as the start-up flows see it: the ads start shows it, the
// attribution start closes it. The screens draw it; LoadingScreenState is the default that only
// keeps its state (and the fill of its bar) for headless runs and tests.
//
// Rules: main thread. StartLoading(true) closes the overlay again one frame later.
#pragma once

namespace bh {

class ILoadingScreen {
  public:
    virtual ~ILoadingScreen() = default;
    virtual void StartLoading(bool fromSettings) = 0;
    virtual void CloseLoadingScreen() = 0;
    virtual bool IsShown() const = 0;
};

}  // namespace bh
