// What the consent library knows in a run: the player's answers in four preference keys of its
// own ("cons", "consatt", "conscmp", "consver"), and in memory the consent platform's ready
// status, its initialisation error, the consents received and the "shown this time" flags.
//
// Rules: the answers are flushed to the store at once. The ready status and the error flag are
// written from the consent platform's thread and read on the main thread (both guarded here);
// everything else is main-thread only. The library never touches the game's save record.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/consent_platform.h"

namespace bh {

class IPreferenceStore;

class UserConsentContext {
  public:
    static constexpr const char* PrefsConsentKey = "cons";
    static constexpr const char* PrefsAttKey = "consatt";
    static constexpr const char* PrefsCmpKey = "conscmp";
    static constexpr const char* PrefsJtkVersion = "consver";

    UserConsentContext(IPreferenceStore& prefs, std::string version)
        : prefs_(prefs), version_(std::move(version)) {}

    bool GdprEverAnswered() const;
    bool AttEverAnswered() const;
    bool CmpEverShown() const;
    bool GdprConsent() const;
    void SetGdprConsent(bool value);
    void SetAttAnswered();
    void SetCmpAnswered();
    void ResetCmpAnswered();
    void SaveVersionOfJtkAsCurrent();

    // Consent-platform thread or main thread.
    void SetCmpReadyStatus(const CmpReadyStatus& status);
    std::optional<CmpReadyStatus> CmpReadyStatusSnapshot() const;
    void SetCmpInitializationError() { cmpInitializationError_ = true; }
    bool CmpInitializationError() const { return cmpInitializationError_; }

    std::vector<CmpConsent>& CmpConsents() { return cmpConsents_; }

    bool IsAttShownThisTime() const { return attShown_; }
    bool IsGdprShownThisTime() const { return gdprShown_; }
    bool IsCmpShownThisTime() const { return cmpShown_; }
    void SetAttShownThisTime() { attShown_ = true; }
    void SetGdprShownThisTime() { gdprShown_ = true; }
    void SetCmpShownThisTime() { cmpShown_ = true; }

  private:
    IPreferenceStore& prefs_;
    std::string version_;
    mutable std::mutex mutex_;
    std::optional<CmpReadyStatus> cmpReadyStatus_;
    std::atomic<bool> cmpInitializationError_{false};
    std::vector<CmpConsent> cmpConsents_;
    bool attShown_ = false;
    bool gdprShown_ = false;
    bool cmpShown_ = false;
};

}  // namespace bh
