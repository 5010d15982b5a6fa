/*
 * Routes every haptic request to one logging helper, so callers need no platform check and get no
 * result back.
 */
#include "gameplay/HapticFeedback.h"

#include "platform/log.h"

namespace bh {

namespace {
// The message is passed as an argument, not as the format string, so braces in it would not be
// read as placeholders.
void Unsupported() {
    Log::Info("{}", HapticFeedback::kUnsupported);
}
}  // namespace

void HapticFeedback::DoNotificationHapticError() {
    Unsupported();
}
void HapticFeedback::DoNotificationHapticSuccess() {
    Unsupported();
}
void HapticFeedback::DoNotificationHapticWarning() {
    Unsupported();
}
void HapticFeedback::DoSelectionHaptic() {
    Unsupported();
}
void HapticFeedback::DoLightImapactHaptic() {
    Unsupported();
}
void HapticFeedback::DoMediumImapactHaptic() {
    Unsupported();
}
void HapticFeedback::DoHeavyImapactHaptic() {
    Unsupported();
}
void HapticFeedback::DoHaptic() {
    Unsupported();
}
void HapticFeedback::DoHaptic(HapticForce) {
    Unsupported();
}
// Duration and amplitude stay unnamed because nothing reads them.
void HapticFeedback::DoHaptic(long, int) {
    Unsupported();
}
void HapticFeedback::DoFallbackHapticNope() {
    Unsupported();
}

}  // namespace bh
