// Stand-ins for the device: the operating-system bridge (locale from --locale, else $LANG), the
// application-set identifier provider (answers on the SDK thread), network reachability
// (--offline) and the connectivity check's web request.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/network.h"
#include "platform/os_bridge.h"
#include "platform/sim/sim_config.h"
#include "platform/sim/sim_hub.h"

namespace bh {

// "pt_BR.UTF-8" -> {pt, BR}; "he_IL" -> {iw, IL} (the system reports Hebrew as iw); "pt-BR"
// also reads. nullopt for an empty text, "C" and "POSIX".
std::optional<OsLocale> ParseLocaleText(const std::string& text);

class SimOperatingSystem final : public IOperatingSystemBridge {
  public:
    SimOperatingSystem(const SimConfig& config, SimHub& hub);
    std::string OperatingSystemDescription() const override { return description_; }
    std::optional<OsLocale> DefaultLocale() const override { return locale_; }
    bool HasCurrentActivity() const override { return true; }
    std::optional<OsLocale> ConfigurationLocale() const override { return locale_; }
    std::string ApplicationVersion() const override;
    std::string ProductName() const override { return productName_; }
    // Opens http and https links with the desktop's opener when asked to (the window); headless
    // runs only log the request. Other addresses are refused with an error. A link handed to
    // the opener counts as leaving the game and coming back, as on a phone: the next frame
    // loses focus and pauses, the one after resumes and regains it.
    void OpenUrl(const std::string& url) override;
    void SetOpensLinks(bool opens) { opensLinks_ = opens; }
    // What starts the opener (tests replace it); true when it was started.
    void SetOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

  private:
    SimHub& hub_;
    bool opensLinks_ = false;
    std::function<bool(const std::string&)> opener_;
    std::string description_;
    std::string productName_;
    std::optional<OsLocale> locale_;
};

class SimAppIdProvider final : public IAppIdProvider {
  public:
    SimAppIdProvider(const SimConfig& config, SimHub& hub) : config_(config), hub_(hub) {}
    void GetAppId(std::function<void(const std::string&)> onSuccess,
                  std::function<void(const std::optional<std::string>&)> onError) override;

  private:
    const SimConfig& config_;
    SimHub& hub_;
};

class SimNetwork final : public INetworkReachability, public IWebRequestClient {
  public:
    SimNetwork(const SimConfig& config, SimHub& hub) : config_(config), hub_(hub) {}
    bool IsReachable() const override { return config_.reachable; }
    void Get(const std::string& url,
             std::function<void(const std::optional<std::string>&)> onComplete) override;

  private:
    const SimConfig& config_;
    SimHub& hub_;
};

}  // namespace bh
