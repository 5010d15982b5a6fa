// Builds the game scene on a GameApp's services: the data services (save record and facets,
// through the services installer) and the scene's objects.
#pragma once

#include <memory>

namespace bh {

class Container;
class EventLog;
class IClock;
class IPreferenceStore;
class DefaultServicesInstaller;
class EventLogDataAnalytics;

class GameScene {
  public:
    GameScene();
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Runs the services installer, then creates the scene's objects.
    void Build(Container& container, IPreferenceStore& prefs, const IClock& clock, EventLog& log);

  private:
    std::unique_ptr<EventLogDataAnalytics> analytics_;
    std::unique_ptr<DefaultServicesInstaller> installer_;
};

}  // namespace bh
