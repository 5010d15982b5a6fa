// A game scene with the data services and the start-up flows on a fixed-frame engine, for tests
// of the start-up: the event log is collected in memory, the stand-ins read a temporary data
// folder, and the preference store is handed in so a second run can reuse it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/startup_flows.h"
#include "data/default_services_installer.h"
#include "platform/audio.h"
#include "platform/clickable.h"
#include "platform/clock.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/event_lines.h"
#include "platform/event_log.h"
#include "platform/prefs.h"
#include "platform/resources.h"

namespace bh::test {

// A fresh temporary folder; removed with the object.
struct TempDir {
    std::filesystem::path path;
    // Made by mkdtemp: tests run in parallel processes, and an address-based name repeats across
    // processes whose heaps are laid out alike (as under AddressSanitizer).
    explicit TempDir(const std::string& name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (name + "_XXXXXX")).string();
        if (char* made = ::mkdtemp(pattern.data())) {
            path = made;
        } else {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        }
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    void Write(const std::string& file, const nlohmann::json& content) const {
        std::ofstream(path / file) << content.dump();
    }
};

struct StartupWorld {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    TestClock clock{UtcTime{}, "UTC"};
    Resources resources{Resources::DefaultRoot()};
    EventLog events;
    std::vector<nlohmann::json> lines;
    AudioManager audio{engine, std::make_unique<SilentAudioBackend>([] { return 0.0; })};
    Container container{engine.GetScene()};
    std::unique_ptr<DefaultServicesInstaller> installer;
    std::unique_ptr<StartupFlows> flows;

    StartupWorld(IPreferenceStore& prefs, StartupFlowsOptions options) {
        events.SetClock([this] { return engine.GetTime().unscaledTime; },
                        [this] { return engine.GetTime().frameCount; });
        events.SetObserver(
            [this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
        engine.GetScene().SetContainer(&container);
        container.BindInstance<IPreferenceStore>(prefs);
        container.BindInstance<IClock>(clock);
        container.BindInstance<Resources>(resources);
        container.BindInstance<EventLog>(events);
        container.BindInstance<AudioManager>(audio);
        DefaultServicesInstallerDeps deps;
        deps.prefs = &prefs;
        deps.clock = &clock;
        installer = std::make_unique<DefaultServicesInstaller>(deps);
        installer->InstallBindings(container);
        flows = StartupFlows::Install(container, std::move(options));
    }
    ~StartupWorld() {
        // Scene objects and routines first, then what they were given.
        engine.GetScene().FlushDestroyed();
        DefaultServicesInstaller::ResetStatics();
    }

    IGameDataService& Data() { return container.Resolve<IGameDataService>(); }
    bool Exists(const char* path) { return engine.GetScene().Find(path) != nullptr; }
    bool Click(const char* path) {
        GameObject* go = engine.GetScene().Find(path);
        if (!go) {
            return false;
        }
        go->GetComponent<IClickable>()->OnClick();
        return true;
    }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return true;
            }
            engine.Tick();
        }
        return condition();
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Tick();
        }
    }
    // The index of the first event log line of this type whose fields include `match`; -1 if none.
    int Find(const std::string& type,
             const nlohmann::json& match = nlohmann::json::object()) const {
        return FindEventLine(lines, type, match);
    }
};

}  // namespace bh::test
