// The consent-management platform as the game reaches it: configuration, initialisation with a
// ready status, the first layer the player answers, and clearing the user session.
//
// Rules: Initialize, ShowFirstLayer and ClearUserSession answer through their callbacks on the
// platform's own thread; callers only store what arrives and pick it up on the main thread.
// IsInitialized may be read from any thread. Every callback is called at most once per request.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bh {

struct CmpConsent {
    std::string templateId;
    std::string name;
    bool status = false;
};

struct CmpLocation {
    std::string countryCode;
    std::string regionCode;
};

struct CmpReadyStatus {
    bool shouldCollectConsent = false;
    std::vector<CmpConsent> consents;
    bool bannerRequiredAtLocation = false;  // the geolocation ruleset's answer
    CmpLocation location;
};

struct CmpUserResponse {
    std::vector<CmpConsent> consents;
};

struct CmpMediationEntry {
    std::string name;
    std::string templateId;
    bool mediated = false;
};

struct CmpOptions {
    std::string rulesetId;
    int initTimeoutMillis = 10000;
    int requestTimeoutMillis = 10000;
    bool debugMode = false;
    bool consentMediation = false;
    // Called on the platform's thread with the entries consent mediation applied to.
    std::function<void(const std::vector<CmpMediationEntry>&)> onMediation;
    bool disableSystemBackButton = false;
    std::string objectName;  // the platform's own scene object
};

class IConsentPlatform {
  public:
    virtual ~IConsentPlatform() = default;
    virtual void Configure(const CmpOptions& options) = 0;
    virtual void Initialize(std::function<void(const CmpReadyStatus&)> onReady,
                            std::function<void(const std::string& error)> onError) = 0;
    virtual bool IsInitialized() const = 0;
    // Shows the first layer; onResponse runs once the player answered it, onError when it could
    // not be shown.
    virtual void ShowFirstLayer(std::function<void(const CmpUserResponse&)> onResponse,
                                std::function<void(const std::string& error)> onError) = 0;
    virtual void ClearUserSession(std::function<void()> onSuccess,
                                  std::function<void(const std::string& error)> onError) = 0;
};

}  // namespace bh
