/*
 * Supplies the path, visibility and data lookups that the menu handlers share, and gives up on a
 * menu button that has no effect.
 */
#include "app/autoplay/AutoplayMenuVisit.h"

#include "data/game_data_service.h"
#include "platform/container.h"
#include "platform/engine.h"

namespace bh {

IGameDataService* AutoplayGameData(AutoplayBot& bot) {
    return bot.GameData();
}

std::string AutoplayPathOf(const Transform& t) {
    std::string path = t.gameObject().Name();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
        path = p->gameObject().Name() + "/" + path;
    }
    return path;
}

bool AutoplayShown(const GameObject* go) {
    return go && go->ActiveInHierarchy();
}

bool AutoplayShown(const Component* c) {
    return c && AutoplayShown(&c->gameObject());
}

bool AutoplayMenuVisit::Open(AutoplayBot& bot, const std::string& path) {
    if (StuckOn(path)) {
        // Handlers that test Visited() stop trying the button until Leave() clears this and resets
        // the pacer.
        visited_ = true;
        return false;
    }
    return ClickWhenReady(bot, path);
}

}  // namespace bh
