#include "app/game_app.h"

#include "platform/log.h"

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
    // The scene's objects go before the services they were given.
    engine_.reset();
    gameScene_.reset();
    container_.reset();
    Log::SetSink(nullptr);
}

std::string GameApp::Init() {
    if (!options_.eventsPath.empty() && !events_.Open(options_.eventsPath)) {
        return "cannot open the event log '" + options_.eventsPath + "'";
    }
    Log::SetSink([this](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) {
            events_.Write("log-error", {{"message", message}});
        }
    });

    std::unique_ptr<IPreferenceStore> store;
    if (options_.dataDir.empty() && options_.headless) {
        store = CreateMemoryPreferenceStore();
    } else {
        store = CreateFilePreferenceStore(options_.dataDir.empty() ? DefaultDataDir()
                                                                   : options_.dataDir);
    }
    prefs_ = std::make_unique<LoggedPreferenceStore>(std::move(store), events_);

    container_ = std::make_unique<Container>(engine_->GetScene());
    engine_->GetScene().SetContainer(container_.get());
    container_->BindInstance<IPreferenceStore>(*prefs_);
    container_->BindInstance<IClock>(*clock_);
    container_->BindInstance<Resources>(resources_);
    container_->BindInstance<Random>(random_);
    container_->BindInstance<EventLog>(events_);

    gameScene_ = std::make_unique<GameScene>();
    gameScene_->Build(*container_, *prefs_, *clock_, events_);
    return "";
}

void GameApp::Shutdown(const std::string& reason) {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    // The game saves when it loses focus; closing and quitting are a focus loss first.
    engine_->SetApplicationFocus(false);
    prefs_->Flush();
    events_.Write("quit", {{"reason", reason}});
    events_.Close();
}

}  // namespace bh
