#include "app/game_app.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/app_screens_services.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/scene_visuals.h"
#include "app/startup_flows.h"
#include "data/game_data_service.h"
#include "debug/DebugOptions.h"
#include "gameplay/tap_consent_gate.h"
#include "platform/clickable.h"
#include "platform/log.h"
#include "platform/sdl/ttf_font_engine.h"
#include "ui/UIManager.h"
#include "ui/WindowUI.h"
#include "ui/screen_type.h"
#include "world/RoomLibrary.h"

namespace bh {

namespace {

// Forwards to the real store and records every successful flush in the event log.
class LoggedPreferenceStore final : public IPreferenceStore {
  public:
    LoggedPreferenceStore(std::unique_ptr<IPreferenceStore> inner, EventLog& log)
        : inner_(std::move(inner)), log_(log) {}

    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    void DeleteKey(const std::string& key) override { inner_->DeleteKey(key); }
    void DeleteAll() override { inner_->DeleteAll(); }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return inner_->GetString(key, fallback);
    }
    int GetInt(const std::string& key, int fallback) const override {
        return inner_->GetInt(key, fallback);
    }
    float GetFloat(const std::string& key, float fallback) const override {
        return inner_->GetFloat(key, fallback);
    }
    void SetString(const std::string& key, const std::string& value) override {
        inner_->SetString(key, value);
    }
    void SetInt(const std::string& key, int value) override { inner_->SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { inner_->SetFloat(key, value); }
    bool Flush() override {
        bool ok = inner_->Flush();
        log_.Write("save", {{"ok", ok}});
        return ok;
    }

  private:
    std::unique_ptr<IPreferenceStore> inner_;
    EventLog& log_;
};

// Why the folder cannot hold the store (empty when it can): it is created when missing, and a
// file of a unique name is created in it exclusively, written and removed.
std::string DataDirUnwritable(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        return ec.message();
    }
    std::string probe = (std::filesystem::path(dir) / ".write-test-XXXXXX").string();
    int fd = mkstemp(probe.data());
    if (fd < 0) {
        return std::strerror(errno);
    }
    const bool written = write(fd, "0", 1) == 1;
    const int writeErrno = errno;
    close(fd);
    unlink(probe.c_str());
    return written ? "" : std::strerror(writeErrno);
}

EngineOptions EngineOptionsFor(const AppOptions& o) {
    EngineOptions e;
    e.fixedFrameTime = o.headless;
    return e;
}

}  // namespace

GameApp::GameApp(const AppOptions& options, std::unique_ptr<IClock> clock)
    : options_(options),
      clock_(std::move(clock)),
      random_(options.seed),
      resources_(Resources::DefaultRoot()),
      engine_(std::make_unique<Engine>(EngineOptionsFor(options))) {
#ifdef BH_DEBUG_BUILD
    Log::SetEnabled(true);
#else
    Log::SetEnabled(options.verbose);
#endif
    events_.SetClock([this] { return engine_->GetTime().unscaledTime; },
                     [this] { return engine_->GetTime().frameCount; });
}

GameApp::~GameApp() {
    debugOptions_.reset();
    // The scene's objects go first (with the engine); then the services they used and the game
    // scene's settings and physics world.
    engine_.reset();
    container_.reset();
    game_.reset();
    if (screensServices_) {
        screensServices_->Attach(nullptr);
    }
    startup_.reset();
    fonts_.reset();
    audio_.reset();
    Log::SetSink(nullptr);
}

std::unique_ptr<DataFolderLock> ClaimDataFolder(const AppOptions& options, std::string& error) {
    error.clear();
    if (options.dataDir.empty() && options.headless) {
        return nullptr;
    }
    return DataFolderLock::Acquire(options.dataDir.empty() ? DefaultDataDir() : options.dataDir,
                                   error);
}

std::string GameApp::Init(std::unique_ptr<IAudioBackend> audio) {
    // Before anything is opened: a second game on the folder must not touch its files (the event
    // log may live there too).
    // A folder that cannot be written is said once, here; the run plays on with a store that
    // keeps nothing (so there is nothing to lock), and its exit status says so.
    const bool memoryOnly = options_.dataDir.empty() && options_.headless;
    const std::string dir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
    if (!memoryOnly && progressKept_) {
        if (std::string why = DataDirUnwritable(dir); !why.empty()) {
            std::fprintf(stderr,
                         "bottlehop: the data folder '%s' cannot be written (%s); the game runs, "
                         "but this run's progress is not kept\n",
                         dir.c_str(), why.c_str());
            progressKept_ = false;
        }
    }
    if (!folderClaimed_ && progressKept_) {
        std::string error;
        folderLock_ = ClaimDataFolder(options_, error);
        if (!error.empty()) {
            return error;
        }
        folderClaimed_ = true;
    }
    if (!options_.eventsPath.empty() && !events_.Open(options_.eventsPath)) {
        return "cannot open the event log '" + options_.eventsPath + "'";
    }
    Log::SetSink([this](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) {
            events_.Write("log-error", {{"message", message}});
        }
    });

    std::unique_ptr<IPreferenceStore> store;
    if (memoryOnly || !progressKept_) {
        store = CreateMemoryPreferenceStore();
    } else {
        store = CreateFilePreferenceStore(dir);
    }
    prefs_ = std::make_unique<LoggedPreferenceStore>(std::move(store), events_);

    if (!audio) {
        // The engine outlives every voice query: the manager is released after it.
        Engine* engine = engine_.get();
        audio = std::make_unique<SilentAudioBackend>(
            [engine] { return engine->GetTime().unscaledTime; });
    }
    audio_ = std::make_unique<AudioManager>(*engine_, std::move(audio));
    audio_->LoadBank(resources_, "audio/sounds");

    container_ = std::make_unique<Container>(engine_->GetScene());
    engine_->GetScene().SetContainer(container_.get());
    container_->BindInstance<IPreferenceStore>(*prefs_);
    container_->BindInstance<IClock>(*clock_);
    container_->BindInstance<Resources>(resources_);
    container_->BindInstance<Random>(random_);
    container_->BindInstance<EventLog>(events_);
    container_->BindInstance<AudioManager>(*audio_);
    container_->BindInstance<DebugConsole>(console_);
    // Headless runs measure text with the same faces as the window.
    fonts_ = TtfFontEngine::Open();
    if (fonts_) {
        container_->BindInstance<IFontEngine>(*fonts_);
    }

    screensServices_ = std::make_unique<AppScreensServices>();
    container_->BindInstance<IScreensServices>(*screensServices_);

    // The console's options come first in its list; they find the game's parts at each use.
    DebugOptionsDeps debugDeps;
    debugDeps.console = &console_;
    debugDeps.prefs = prefs_.get();
    debugDeps.container = container_.get();
    debugDeps.mainThread = &engine_->MainThread();
    debugOptions_ = std::make_unique<DebugOptions>(debugDeps);

    GameSceneDeps deps;
    deps.engine = engine_.get();
    deps.container = container_.get();
    deps.prefs = prefs_.get();
    deps.clock = clock_.get();
    deps.resources = &resources_;
    deps.events = &events_;
    game_ = std::make_unique<GameScene>(deps);
    game_->Build();
    // The models and images the first level and each world's first visit show are read now,
    // not in the frames that show them.
    PreloadSceneVisuals(resources_);
    // So is the main menu's screen, which the first frame shows: it is injected and awoken then,
    // as a screen built in that frame would be.
    container_->Prebuild(ScreenTemplateName(EScreenType::MainMenuScreen));
    // And the room files, which the first build of each room would read.
    if (auto* rooms = container_->TryResolve<RoomLibrary>()) {
        rooms->ReadAll();
    }
    data_ = container_->TryResolve<IGameDataService>();
    if (options_.autoplay) {
        AutoplayDeps bot;
        bot.physics = &game_->Physics();
        bot.click = [this](const std::string& path) { return ClickByPath(path, 0); };
        autoplay_ = &InstallAutoplay(*engine_, *container_, std::move(bot));
    }
    startup_ = StartupFlows::Install(*container_, StartupFlowsOptions::FromApp(options_));
    screensServices_->Attach(startup_.get());
    return "";
}

bool GameApp::ClickByPath(const std::string& path, int line) {
    GameObject* target = engine_->GetScene().Find(path);
    if (!target) {
        Log::Error("script line {}: no active object at '{}'", line, path);
        return false;
    }
    for (const auto& c : target->Components()) {
        if (auto* clickable = dynamic_cast<IClickable*>(c.get());
            clickable && c->Enabled() && clickable->IsClickable()) {
            clickable->OnClick();
            return true;
        }
    }
    Log::Error("script line {}: '{}' cannot be clicked", line, path);
    return false;
}

bool GameApp::RunInputAction(const ScriptAction& action) {
    Input& input = engine_->GetInput();
    switch (action.kind) {
        case ScriptAction::Kind::Tap:
            input.QueuePointer({PointerPhase::Down, action.position});
            input.QueuePointer({PointerPhase::Up, action.position});
            return true;
        case ScriptAction::Kind::Click:
            ClickByPath(action.text, action.line);
            return true;
        case ScriptAction::Kind::Key:
            // F1 opens and closes the debug console, as the window's own key does.
            if (action.text == "F1") {
                console_.Toggle();
                events_.Write("debug-console", {{"visible", console_.IsVisible()}});
            }
            input.QueueKey({action.text, true});
            input.QueueKey({action.text, false});
            return true;
        case ScriptAction::Kind::Debug: {
            std::string after;
            if (std::string error = console_.Run(action.text, action.value, after);
                !error.empty()) {
                Log::Error("script line {}: {}", action.line, error);
                return true;
            }
            events_.Write("debug", {{"option", action.text}, {"value", after}});
            return true;
        }
        default:
            return false;
    }
}

std::string GameApp::CheckDebugActions(const std::vector<ScriptAction>& actions,
                                       const std::string& fileName) const {
    for (const ScriptAction& a : actions) {
        if (a.kind != ScriptAction::Kind::Debug) {
            continue;
        }
        if (std::string error = console_.Check(a.text, a.value); !error.empty()) {
            return fileName + ":" + std::to_string(a.line) + ": " + error;
        }
    }
    return "";
}

void GameApp::BeginScriptWait(const ScriptAction& wait) {
    waitEventsBefore_ = wait.waitFor == ScriptAction::WaitFor::Event ? events_.Count(wait.text) : 0;
}

bool GameApp::ScriptWaitMet(const ScriptAction& wait) const {
    switch (wait.waitFor) {
        case ScriptAction::WaitFor::Screen:
            if (UIManager* ui = UIManager::Instance()) {
                for (WindowUI* w : ui->Stack()) {
                    if (w->IsShown() && ScreenTypeName(w->ScreenType()) == wait.text) {
                        return true;
                    }
                }
            }
            return false;
        case ScriptAction::WaitFor::Object:
            return engine_->GetScene().Find(wait.text) != nullptr;
        case ScriptAction::WaitFor::Event:
            return events_.Count(wait.text) > waitEventsBefore_;
        case ScriptAction::WaitFor::TapGate:
            if (auto* gate = container_->TryResolve<ITapConsentGate>()) {
                return gate->TapsAllowed();
            }
            return false;
    }
    return false;
}

void GameApp::Shutdown(const std::string& reason) {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    // The game saves when it loses focus; closing and quitting are a focus loss first.
    engine_->SetApplicationFocus(false);
    if (data_) {
        data_->SavePending();
    }
    prefs_->Flush();
    events_.Write("quit", {{"reason", reason}});
    events_.Close();
}

}  // namespace bh
