// Whether taps during play count while the consent flow may still be running. The ads
// controller answers it; without one bound, the save record's AnalyticsConsent decides.
//
// Rules: main thread; asked on every tap, so the answer may change during a run (it opens when
// the consent flow ends, and stays open for a run that started with ads switched off).
#pragma once

namespace bh {

class ITapConsentGate {
  public:
    virtual ~ITapConsentGate() = default;
    virtual bool TapsAllowed() const = 0;
};

}  // namespace bh
