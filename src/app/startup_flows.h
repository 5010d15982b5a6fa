// The start-up flows that run beside the first level: the stand-ins of the outside services,
// the consent library, the identity library, and the scene object "StartupServices" with the
// analytics controller, the attribution service, the online-services start, the loading overlay
// state and the ads controller.
//
// Owns: the stand-ins, the libraries and their bindings. Keep the returned object until the
// engine is gone (the game scene holds it); destroying it stops the stand-ins' thread.
// Rules: Install runs after the services installer (it needs the data services) and before the
// first frame. The windows the player answers are seams: the privacy window (IPrivacyWindow)
// and the consent platform's first layer (IConsentLayerPresenter); by default both are drawn
// with the UI toolkit, in the window and headless alike, and scripts and the bot click
// "PrivacyWindow/AcceptButton" and "ConsentLayer/AcceptButton" (or "ConsentLayer/DenyButton").
// A rewarded ad is a full-screen window ("RewardedAd", IRewardedAdPresenter) with its
// "RewardedAd/CloseButton".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sim/sim_ad_network.h"
#include "platform/sim/sim_config.h"
#include "platform/sim/sim_consent_platform.h"

namespace bh {

struct AppOptions;
class AdNetworkController;
class AnalyticsConfigController;
class ApplicationIdentity;
class AttributionService;
class IAnalyticsSdk;
class IFontEngine;
class PrivacyWindowScreen;
class Container;
class GameObject;
class IPrivacyWindow;
class LoadingScreen;
class ServicesInitializer;
class SimAdNetwork;
class SimAnalyticsSdk;
class SimAppIdProvider;
class SimAttributionSdk;
class SimConsentPlatform;
class SimHub;
class SimLocalNotifications;
class NotificationManager;
class SimNetwork;
class SimOnlineServices;
class SimOperatingSystem;
class SimSocialSdk;
class UserConsentManager;

struct StartupFlowsOptions {
    std::string dataDir;  // services.json and remote_config.json; empty: defaults only
    bool offline = false;
    std::string locale;
    std::string consentScenario;
    std::string identityAnswer;
    std::string fetchResult;
    bool opensLinks = false;  // links go to the desktop's opener (the window), else only logged
    std::optional<int> openNotification;
    // The screens' windows; null: the clickable headless defaults.
    IPrivacyWindow* privacyWindow = nullptr;
    std::unique_ptr<IConsentLayerPresenter> consentLayer;
    // The rewarded ad's window; null: the full-screen ad drawn with the UI toolkit.
    std::unique_ptr<IRewardedAdPresenter> adPresenter;

    static StartupFlowsOptions FromApp(const AppOptions& app);
};

class StartupFlows {
  public:
    // Never null; configuration errors are logged and the defaults used.
    static std::unique_ptr<StartupFlows> Install(Container& container, StartupFlowsOptions options);
    ~StartupFlows();
    StartupFlows(const StartupFlows&) = delete;
    StartupFlows& operator=(const StartupFlows&) = delete;

    SimConfig& Config() { return config_; }
    SimHub& Hub() { return *hub_; }
    UserConsentManager* ConsentManager() { return consent_.get(); }
    ApplicationIdentity& Identity() { return *identity_; }
    AdNetworkController& Ads() { return *ads_; }
    AnalyticsConfigController& Analytics() { return *analytics_; }
    IAnalyticsSdk& AnalyticsSdk();
    AttributionService& Attribution() { return *attribution_; }
    LoadingScreen& Loading() { return *loading_; }
    SimLocalNotifications& Notifications() { return *notifications_; }
    NotificationManager& NotificationsManager() { return *notificationManager_; }

  private:
    StartupFlows() = default;

    SimConfig config_;
    std::unique_ptr<SimHub> hub_;
    std::unique_ptr<SimOperatingSystem> os_;
    std::unique_ptr<SimAppIdProvider> appId_;
    std::unique_ptr<SimNetwork> network_;
    std::unique_ptr<SimConsentPlatform> consentPlatform_;
    std::unique_ptr<SimAnalyticsSdk> analyticsSdk_;
    std::unique_ptr<SimAttributionSdk> attributionSdk_;
    std::unique_ptr<SimSocialSdk> social_;
    std::unique_ptr<SimOnlineServices> online_;
    std::unique_ptr<SimAdNetwork> adNetwork_;
    std::unique_ptr<SimLocalNotifications> notifications_;
    std::unique_ptr<IFontEngine> defaultFont_;
    std::unique_ptr<IFontEngine> thaiFont_;
    std::unique_ptr<PrivacyWindowScreen> defaultWindow_;
    std::unique_ptr<UserConsentManager> consent_;
    std::unique_ptr<ApplicationIdentity> identity_;
    AdNetworkController* ads_ = nullptr;
    AnalyticsConfigController* analytics_ = nullptr;
    AttributionService* attribution_ = nullptr;
    LoadingScreen* loading_ = nullptr;
    NotificationManager* notificationManager_ = nullptr;
};

}  // namespace bh
