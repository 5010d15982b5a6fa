// The game process: the engine, the platform services it is given (preference store, clock,
// resources, randomness, event log) and the game scene built on them. The desktop front end
// and the headless runner both drive one GameApp; only the clock, the store and the input
// source differ.
#pragma once

#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/game_scene.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/container.h"
#include "platform/data_folder_lock.h"
#include "platform/debug_console.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/headless/script.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/ui_font.h"

namespace bh {

class AppScreensServices;
class AutoplayBot;
class DebugOptions;
class StartupFlows;
class IGameDataService;

// Claims the run's data folder for this process (platform/data_folder_lock.h): null with an
// empty error for a run that keeps its store in memory (headless without --data-dir), null with
// the refusal message when another game holds the folder.
std::unique_ptr<DataFolderLock> ClaimDataFolder(const AppOptions& options, std::string& error);

class GameApp {
  public:
    GameApp(const AppOptions& options, std::unique_ptr<IClock> clock);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Takes the claim on the data folder that the caller made before Init (see ClaimDataFolder
    // below); Init then claims nothing itself.
    void AdoptDataFolderLock(std::unique_ptr<DataFolderLock> lock) {
        folderLock_ = std::move(lock);
        folderClaimed_ = true;
    }

    // Claims the data folder, opens the event log and the store, starts the audio on the given
    // backend (the silent one when null) and builds the game scene. Returns an error message (empty
    // on success).
    std::string Init(std::unique_ptr<IAudioBackend> audio = nullptr);

    // One engine frame.
    void Frame(double realDeltaSeconds) { engine_->Tick(realDeltaSeconds); }

    // The end of a run: the application loses focus (the game saves), the store is flushed
    // (logged as "save") and the quit is logged with its reason.
    void Shutdown(const std::string& reason);

    Engine& GetEngine() { return *engine_; }
    EventLog& Events() { return events_; }
    IPreferenceStore& Prefs() { return *prefs_; }
    IClock& Clock() { return *clock_; }
    Random& Rng() { return random_; }
    Resources& Assets() { return resources_; }
    Container& GetContainer() { return *container_; }
    GameScene* Game() { return game_.get(); }
    // The bot of an --autoplay run (null otherwise).
    AutoplayBot* Autoplay() { return autoplay_; }
    // The start-up flows (consent, identity, analytics, attribution, ads start); null before Init.
    StartupFlows* Startup() { return startup_.get(); }
    AudioManager& Audio() { return *audio_; }
    DebugConsole& Console() { return console_; }

    // A scripted click on the UI element at a scene path; reports a missing or unclickable
    // element with the script line.
    // Returns whether the click reached the element.
    bool ClickByPath(const std::string& path, int line);
    // Feeds a scripted tap, click or key press to the game, as both runners do. Returns false
    // for the actions each runner handles itself (clock, screenshot, quit).
    bool RunInputAction(const ScriptAction& action);
    // The script's debug lines name options of the console and values they accept: empty, or
    // the first bad line as "file:line: why". Call after Init (the options exist then).
    std::string CheckDebugActions(const std::vector<ScriptAction>& actions,
                                  const std::string& fileName) const;
    // A scripted wait starts now (an event wait counts the events logged from here on).
    void BeginScriptWait(const ScriptAction& wait);
    // Whether a scripted wait's condition holds.
    bool ScriptWaitMet(const ScriptAction& wait) const;
    const AppOptions& Options() const { return options_; }
    // False when the data folder could not be written: nothing of the run is kept.
    bool ProgressKept() const { return progressKept_; }
    // The exit status of a run that ended normally: kExitProgressNotKept when nothing was kept.
    static constexpr int kExitProgressNotKept = 3;
    int ExitStatus() const { return progressKept_ ? 0 : kExitProgressNotKept; }

  private:
    AppOptions options_;
    // Released last: the store's final write happens while this process still owns the folder.
    std::unique_ptr<DataFolderLock> folderLock_;
    bool folderClaimed_ = false;
    EventLog events_;
    std::unique_ptr<IClock> clock_;
    Random random_;
    Resources resources_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<IPreferenceStore> prefs_;
    std::unique_ptr<AudioManager> audio_;
    DebugConsole console_;
    std::unique_ptr<Container> container_;
    // The UI's font engine (null: the canvases' fixed box metrics); outlives the canvases.
    std::unique_ptr<IFontEngine> fonts_;
    // Destroyed after the engine: the scene's components read its settings.
    std::unique_ptr<GameScene> game_;
    AutoplayBot* autoplay_ = nullptr;
    IGameDataService* data_ = nullptr;  // resolved once the game scene is built (for the quit)
    // Destroyed after the engine too: the stand-ins and libraries the scene's components use.
    std::unique_ptr<StartupFlows> startup_;
    // The screens' seam into the start-up flows; bound before the scene is built.
    std::unique_ptr<AppScreensServices> screensServices_;
    // The debug console's options; made once the scene and the outside services are there.
    std::unique_ptr<DebugOptions> debugOptions_;
    bool shutDown_ = false;
    bool progressKept_ = true;
    uint64_t waitEventsBefore_ = 0;
};

}  // namespace bh
