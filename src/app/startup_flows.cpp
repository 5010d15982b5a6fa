/*
 * Creates the simulated outside services, binds them into the container and starts the consent,
 * identity, analytics, ads and notification parts that use them. The configuration is settled
 * first, because the services are built from it; then come the services, their bindings, and last
 * the scene components that are injected with them. Most of these objects belong to the returned
 * StartupFlows, while the container and the components work with references to them. Screens and
 * presenters can be supplied by the caller and are otherwise built here.
 */
#include "app/startup_flows.h"

#include <optional>
#include <stdexcept>

#include "ads/ad_network_controller.h"
#include "analytics/AppAnalytics.h"
#include "analytics/analytics_config_controller.h"
#include "analytics/attribution_service.h"
#include "analytics/sdk_reporter.h"
#include "analytics/services_initializer.h"
#include "app/app_options.h"
#include "app/consent_layer_texts.h"
#include "consent/application_identity.h"
#include "consent/privacy_window.h"
#include "consent/privacy_window_screen.h"
#include "consent/text_shaping.h"
#include "consent/user_consent_manager.h"
#include "data/config_assets.h"
#include "data/game_data_service.h"
#include "notifications/NotificationManager.h"
#include "platform/clock.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/sdl/ttf_font_engine.h"
#include "platform/sim/sim_ad_network.h"
#include "platform/sim/sim_analytics_sdk.h"
#include "platform/sim/sim_consent_layer.h"
#include "platform/sim/sim_consent_platform.h"
#include "platform/sim/sim_device.h"
#include "platform/sim/sim_hub.h"
#include "platform/sim/sim_notifications.h"
#include "platform/sim/sim_reporting.h"
#include "platform/sim/sim_rewarded_ad_screen.h"
#include "ui/LoadingScreen.h"
#include "world/WorldControl.h"

namespace bh {

// Carries over the command-line side only. The consent layer, ad presenter and privacy window are
// left unset, which makes Install build its own screens.
StartupFlowsOptions StartupFlowsOptions::FromApp(const AppOptions& app) {
    StartupFlowsOptions o;
    o.dataDir = app.dataDir;
    o.offline = app.offline;
    o.locale = app.locale;
    o.consentScenario = app.consentScenario;
    o.identityAnswer = app.identityAnswer;
    o.fetchResult = app.fetchResult;
    // Derived, not copied: a headless run must not open links on the machine it runs on.
    o.opensLinks = !app.headless;
    o.openNotification = app.openNotification;
    return o;
}

StartupFlows::~StartupFlows() {
    // AppAnalytics holds a plain pointer to social_, which this object owns. The destructor body
    // runs before the members are destroyed, so the pointer is cleared while its target still
    // exists.
    AppAnalytics::Install(nullptr, nullptr, nullptr);
}

IAnalyticsSdk& StartupFlows::AnalyticsSdk() {
    return *analyticsSdk_;
}

namespace {

constexpr const char* kThaiFont = "/usr/share/fonts/truetype/tlwg/Loma.ttf";
constexpr const char* kThaiBoldFont = "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf";

}  // namespace

// The order of the steps matters, as later ones take pointers to what earlier ones made. The
// caller must keep the returned object for as long as the container's bindings are used, since
// they refer to its members.
std::unique_ptr<StartupFlows> StartupFlows::Install(Container& container,
                                                    StartupFlowsOptions options) {
    std::unique_ptr<StartupFlows> f(new StartupFlows());
    if (std::string error = LoadSimConfig(options.dataDir, f->config_); !error.empty()) {
        Log::Error("outside services: {}; the defaults are used", error);
        // Replaces the whole struct, so that values read before the error do not mix with the
        // defaults.
        f->config_ = SimConfig{};
    }
    SimConfig& c = f->config_;
    // Options override the file in one direction: offline can switch the network off, but leaving
    // it unset does not switch it on, and an empty string keeps the configured value. This must be
    // done before the services below are given c.
    if (options.offline) {
        c.reachable = false;
    }
    if (!options.locale.empty()) {
        c.locale = options.locale;
    }
    if (!options.consentScenario.empty()) {
        c.consentScenario = options.consentScenario;
    }
    if (!options.identityAnswer.empty()) {
        c.identityAnswer = options.identityAnswer;
    }
    if (!options.fetchResult.empty()) {
        c.fetchResult = options.fetchResult;
    }

    Scene& scene = container.GetScene();
    Engine& engine = scene.GetEngine();
    // The event log may be absent and is then passed on as null; the preference store and the
    // resources are requirements.
    EventLog* events = container.TryResolve<EventLog>();
    IPreferenceStore& prefs = container.Resolve<IPreferenceStore>();
    const Resources& resources = container.Resolve<Resources>();

    // The hub comes first because nearly all the services below are constructed with it.
    f->hub_ = std::make_unique<SimHub>(engine, events);
    f->os_ = std::make_unique<SimOperatingSystem>(c, *f->hub_);
    f->os_->SetOpensLinks(options.opensLinks);
    f->appId_ = std::make_unique<SimAppIdProvider>(c, *f->hub_);
    f->network_ = std::make_unique<SimNetwork>(c, *f->hub_);
    // The windows' fonts: the default face covers Latin, Arabic presentation forms and Hebrew.
    f->defaultFont_ = TtfFontEngine::Open();
    // Both fonts are opened before any window is made, because the screens receive plain pointers
    // to them while this object keeps the ownership.
    f->thaiFont_ = TtfFontEngine::Open(kThaiFont, kThaiBoldFont);
    std::unique_ptr<IConsentLayerPresenter> layer = std::move(options.consentLayer);
    // A presenter from the caller wins. The default screen picks its texts by the locale the
    // operating system service reports, which is why os_ is already built here.
    if (!layer) {
        layer = std::make_unique<ConsentLayerScreen>(
            scene, LoadConsentLayerTexts(resources, f->os_->ConfigurationLocale(),
                                         f->defaultFont_.get(), f->thaiFont_.get()));
    }
    f->consentPlatform_ =
        std::make_unique<SimConsentPlatform>(c, *f->hub_, std::move(layer), &prefs);
    f->analyticsSdk_ = std::make_unique<SimAnalyticsSdk>(c, *f->hub_);
    f->attributionSdk_ = std::make_unique<SimAttributionSdk>(*f->hub_);
    f->social_ = std::make_unique<SimSocialSdk>(*f->hub_);
    f->online_ = std::make_unique<SimOnlineServices>(c);
    std::unique_ptr<IRewardedAdPresenter> adPresenter = std::move(options.adPresenter);
    if (!adPresenter) {
        adPresenter = std::make_unique<RewardedAdScreen>(scene, f->defaultFont_.get());
    }
    f->adNetwork_ = std::make_unique<SimAdNetwork>(c, *f->hub_, std::move(adPresenter));
    SimNotificationsOptions notificationOptions;
    notificationOptions.dataDir = options.dataDir;
    notificationOptions.openNotification = options.openNotification;
    f->notifications_ = std::make_unique<SimLocalNotifications>(
        c, *f->hub_, container.Resolve<IClock>(), std::move(notificationOptions));

    // Bound before the components are instantiated further down, so that their injection can find
    // these services.
    container.BindInstance<IOperatingSystemBridge>(*f->os_);
    container.BindInstance<IAppIdProvider>(*f->appId_);
    container.BindInstance<INetworkReachability>(*f->network_);
    container.BindInstance<IWebRequestClient>(*f->network_);
    container.BindInstance<IConsentPlatform>(*f->consentPlatform_);
    container.BindInstance<IAnalyticsSdk>(*f->analyticsSdk_);
    container.BindInstance<IAttributionSdk>(*f->attributionSdk_);
    container.BindInstance<ISocialSdk>(*f->social_);
    container.BindInstance<IOnlineServices>(*f->online_);
    container.BindInstance<IAdNetworkSdk>(*f->adNetwork_);
    container.BindInstance<ILocalNotifications>(*f->notifications_);
    // The lambda below captures this local by reference, so it has to run before Install returns.
    const auto notificationTexts =
        LoadConfigAsset<NotificationsSettings>(resources, "settings/Notifications");

    // A window from the caller stays the caller's property; only the default one is owned here,
    // through defaultWindow_.
    IPrivacyWindow* window = options.privacyWindow;
    if (!window) {
        PrivacyWindowFonts fonts;
        fonts.defaultFont = f->defaultFont_.get();
        fonts.thaiFont = f->thaiFont_.get();
        f->defaultWindow_ = std::make_unique<PrivacyWindowScreen>(scene, *f->os_, fonts);
        window = f->defaultWindow_.get();
    }
    container.BindInstance<IPrivacyWindow>(*window);

    UserConsentManagerDeps deps;
    deps.prefs = &prefs;
    deps.resources = &resources;
    deps.platform = f->consentPlatform_.get();
    deps.network = f->network_.get();
    deps.os = f->os_.get();
    deps.window = window;
    deps.scheduler = &engine.Async();
    deps.time = &engine.GetTime();
    deps.events = events;
    // If the manager's constructor throws, consent_ stays null and no UserConsentManager is bound.
    // The error is logged and the rest of the start-up still runs, so users of the manager must
    // allow for its absence.
    try {
        f->consent_ = std::make_unique<UserConsentManager>(deps);
        container.BindInstance<UserConsentManager>(*f->consent_);
    } catch (const std::exception& e) {
        Log::Error("{}", e.what());
    }

    ApplicationIdentity::PrintVersion();
    // A chain in which each identity owns the next: application, then platform, then provider,
    // which gets the app id service.
    f->identity_ = std::make_unique<ApplicationIdentity>(
        std::make_unique<PlatformIdentity>(
            std::make_unique<ProviderIdentity>(*f->appId_, engine.GetTime())),
        engine.GetTime());
    container.BindInstance<ApplicationIdentity>(*f->identity_);

    // What the game's own analytics start does once per run: the SDK report and the social SDK.
    SdkReporter::ReportSdksToAnalytics(prefs, resources, f->os_->ApplicationVersion());
    f->social_->Init();
    // These are plain pointers, withdrawn again by the destructor. The game data service must
    // already be bound, while the world control may be null.
    AppAnalytics::Install(f->social_.get(), &container.Resolve<IGameDataService>(),
                          container.TryResolve<WorldControl>());

    // Built inactive so every component is injected (and bound) before any of them awakes.
    Container* ctr = &container;
    // Points at the heap object itself, so it stays valid when the unique_ptr is moved out to the
    // caller.
    StartupFlows* self = f.get();
    container.InstantiateWith([self, ctr, &notificationTexts](Container&,
                                                              Transform* parent) -> GameObject& {
        Scene& s = ctr->GetScene();
        GameObject& root = s.CreateGameObject("StartupServices", parent);
        GameObject& overlay = s.CreateGameObject("LoadingScreen", &root.transform());
        // Each component that others may ask for is bound right after it is added, so the ones
        // created later can be injected with it.
        self->loading_ = &overlay.AddComponent<LoadingScreen>();
        ctr->BindInstance<ILoadingScreen>(*self->loading_);
        self->attribution_ = &root.AddComponent<AttributionService>();
        ctr->BindInstance<AttributionService>(*self->attribution_);
        root.AddComponent<ServicesInitializer>();
        // One component serves two interfaces. From this binding on, the lookup in SceneAds finds
        // a controller and its requests stop taking the fallback path.
        self->ads_ = &root.AddComponent<AdNetworkController>();
        ctr->BindInstance<IAdsController>(*self->ads_);
        ctr->BindInstance<ITapConsentGate>(*self->ads_);
        self->analytics_ = &root.AddComponent<AnalyticsConfigController>();
        ctr->BindInstance<AnalyticsConfigController>(*self->analytics_);
        GameObject& notifications = s.CreateGameObject("NotificationManager", &root.transform());
        self->notificationManager_ = &notifications.AddComponent<NotificationManager>();
        self->notificationManager_->SetTexts(notificationTexts);
        ctr->BindInstance<NotificationManager>(*self->notificationManager_);
        ctr->BindInstance<ILeaderboardNotifications>(*self->notificationManager_);
        return root;
    });
    return f;
}

}  // namespace bh
