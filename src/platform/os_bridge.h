// The operating system as the game reaches it through the engine's bridge: its description (with
// the API level), the locales, the application's version and product name, opening links, and the
// application-set identifier provider.
//
// Rules: everything but the identity provider's answers is read on the main thread. The provider
// answers on the operating system's own thread, once per GetAppId call; callers only store it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace bh {

struct OsLocale {
    std::string language;  // as the system reports it ("iw" for Hebrew)
    std::string country;
};

class IOperatingSystemBridge {
  public:
    virtual ~IOperatingSystemBridge() = default;
    // Like "Android OS 13 / API-33 (TQ3A.230805.001)".
    virtual std::string OperatingSystemDescription() const = 0;
    // The system's default locale (read below API level 24); nullopt when there is none.
    virtual std::optional<OsLocale> DefaultLocale() const = 0;
    virtual bool HasCurrentActivity() const = 0;
    // The first locale of the activity's configuration (API level 24 on).
    virtual std::optional<OsLocale> ConfigurationLocale() const = 0;
    virtual std::string ApplicationVersion() const = 0;
    virtual std::string ProductName() const = 0;
    virtual void OpenUrl(const std::string& url) = 0;
};

// The maker's application-set identifier provider on the operating-system side.
class IAppIdProvider {
  public:
    virtual ~IAppIdProvider() = default;
    // onError receives nullopt when the system gave no message.
    virtual void GetAppId(
        std::function<void(const std::string& id)> onSuccess,
        std::function<void(const std::optional<std::string>& message)> onError) = 0;
};

}  // namespace bh
