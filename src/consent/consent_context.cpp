/*
 * Stores the player's answers as preference keys, where the presence of a key means "answered",
 * and flushes after each change. The platform's ready status stays in memory behind a mutex,
 * because two threads use it.
 */
#include "consent/consent_context.h"

#include "consent/user_consent_manager.h"
#include "platform/prefs.h"

namespace bh {

bool UserConsentContext::GdprEverAnswered() const {
    return prefs_.HasKey(PrefsConsentKey);
}
bool UserConsentContext::AttEverAnswered() const {
    return prefs_.HasKey(PrefsAttKey);
}
bool UserConsentContext::CmpEverShown() const {
    return prefs_.HasKey(PrefsCmpKey);
}
bool UserConsentContext::GdprConsent() const {
    return prefs_.GetInt(PrefsConsentKey, 0) > 0;
}

void UserConsentContext::SetGdprConsent(bool value) {
    if (value) {
        prefs_.SetInt(PrefsConsentKey, 1);
    } else {
        // A refusal removes the key instead of storing 0, so GdprEverAnswered() turns false again
        // and a refusal looks the same as no answer.
        prefs_.DeleteKey(PrefsConsentKey);
    }
    prefs_.Flush();
}

void UserConsentContext::SetAttAnswered() {
    prefs_.SetInt(PrefsAttKey, 1);
    prefs_.Flush();
}

void UserConsentContext::SetCmpAnswered() {
    prefs_.SetInt(PrefsCmpKey, 1);
    prefs_.Flush();
}

void UserConsentContext::ResetCmpAnswered() {
    prefs_.DeleteKey(PrefsCmpKey);
    prefs_.Flush();
}

void UserConsentContext::SaveVersionOfJtkAsCurrent() {
    prefs_.SetString(PrefsJtkVersion, version_);
    prefs_.Flush();
    UserConsentManager::Log("Save current version of JTK: " + version_ + "!");
}

void UserConsentContext::SetCmpReadyStatus(const CmpReadyStatus& status) {
    std::lock_guard lock(mutex_);
    cmpReadyStatus_ = status;
}

// Returns a copy made under the lock, so the caller can read it while the other thread stores a
// new status.
std::optional<CmpReadyStatus> UserConsentContext::CmpReadyStatusSnapshot() const {
    std::lock_guard lock(mutex_);
    return cmpReadyStatus_;
}

}  // namespace bh
