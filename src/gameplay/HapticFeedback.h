// HapticFeedback: the phone's vibration patterns. This platform has none: every operation logs
// "HapticFeedback is not support on this platform" and returns. Nothing in the game calls them.
#pragma once

#include "gameplay/BottleControl.h"

namespace bh {

class HapticFeedback {
  public:
    using HapticForce = bh::HapticForce;

    static void DoNotificationHapticError();
    static void DoNotificationHapticSuccess();
    static void DoNotificationHapticWarning();
    static void DoSelectionHaptic();
    static void DoLightImapactHaptic();
    static void DoMediumImapactHaptic();
    static void DoHeavyImapactHaptic();
    static void DoHaptic();
    static void DoHaptic(HapticForce force);
    static void DoHaptic(long milliseconds, int amplitude);
    static void DoFallbackHapticNope();

    static constexpr const char* kUnsupported = "HapticFeedback is not support on this platform";
};

}  // namespace bh
