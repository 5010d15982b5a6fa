#include "app/autoplay/AutoplayChallenges.h"

#include "data/game_data_service.h"
#include "gameplay/GameManager.h"
#include "meta/Challenge.h"
#include "meta/ChallengeChapter.h"
#include "meta/ChallengesUI.h"
#include "meta/ChapterReward.h"
#include "meta/RefillLivesPopUp.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace bh {

namespace {

constexpr const char* kMenu = "UI/Screens/MainMenuScreen/Content";
constexpr const char* kScreen = "UI/Screens/MainMenuScreen/Content/ChallengesUI/Root";
constexpr const char* kRefill = "UI/Meta/RefillLivesPopUp/Root";

std::string PathOf(const Transform& t) {
    std::string path = t.gameObject().Name();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
        path = p->gameObject().Name() + "/" + path;
    }
    return path;
}

bool Shown(const Component* c) {
    return c && c->gameObject().ActiveInHierarchy();
}

}  // namespace

std::string ChallengeCardPath(const Challenge& card, const std::string& control) {
    return PathOf(card.transform()) + "/" + control;
}

bool AutoplayChallengesHandler::ClickWhenReady(AutoplayBot& bot, const std::string& path) {
    if (path != waitingOn_) {
        waitingOn_ = path;
        frames_ = 0;
    }
    if (++frames_ % kClickDelayFrames == 0) {
        bot.Click(path);
    }
    return true;
}

Challenge* AutoplayChallengesHandler::NextCard(ChallengesUI& screen) const {
    for (const auto* list : {&screen.normalChallenges, &screen.hardChallenges}) {
        for (Challenge* c : *list) {
            auto it = attempts_.find(c->challengeData.challengeId);
            const int tries = it == attempts_.end() ? 0 : it->second;
            if (c->isUnlocked && !c->hasBestResult && tries < kMaxAttempts) {
                return c;
            }
        }
    }
    return nullptr;
}

bool AutoplayChallengesHandler::Handle(AutoplayBot& bot) {
    Scene& scene = bot.GetEngine().GetScene();
    ChallengesUI* screen = ChallengesUI::Instance();
    GameManager* manager = bot.Manager();
    Container* container = scene.GetContainer();
    IGameDataService* data = container ? container->TryResolve<IGameDataService>() : nullptr;
    if (!bot.Options().visitChallenges || !screen || !manager || !screen->Loaded()) {
        return false;
    }
    if (manager->CurrentState() != GameManager::State::MainMenu || !scene.Find(kMenu) ||
        !bot.Bottle() || !data) {
        visitedThisMenu_ = false;
        waitingOn_.clear();
        return false;
    }
    const int lives = data ? data->ChallengeService().ChallengeHealth() : 0;

    if (scene.Find(kRefill)) {
        // Out of lives, a player who wants to go on watches the ad for one; else goes back.
        GameObject* ad = scene.Find(std::string(kRefill) + "/Panel/AdButton");
        Button* adButton = ad ? ad->GetComponent<Button>() : nullptr;
        const bool watch = lives == 0 && adButton && adButton->IsInteractable();
        return ClickWhenReady(
            bot, std::string(kRefill) + (watch ? "/Panel/AdButton" : "/Panel/BackButton"));
    }
    if (!scene.Find(kScreen)) {
        Challenge* next = NextCard(*screen);
        if (visitedThisMenu_ || !next || lives < 1) {
            return false;
        }
        const std::string button = std::string(kMenu) + "/ChallengesButton";
        // A button that does not open the screen (play not yet allowed) is left for this menu.
        if (button == waitingOn_ && frames_ >= kClickDelayFrames * 3) {
            visitedThisMenu_ = true;
            return false;
        }
        return ClickWhenReady(bot, button);
    }
    visitedThisMenu_ = true;
    if (screen->chapterReward && screen->chapterReward->IsShown()) {
        return ClickWhenReady(
            bot, PathOf(screen->chapterReward->transform()) + "/Root/Card/CollectButton");
    }
    for (ChallengeChapter* chapter : screen->challengeChapters) {
        if (chapter->chapterPrizeBtn && Shown(chapter->chapterPrizeBtn) &&
            chapter->chapterPrizeBtn->IsInteractable()) {
            return ClickWhenReady(bot, PathOf(chapter->chapterPrizeBtn->transform()));
        }
    }
    Challenge* next = NextCard(*screen);
    if (next && lives > 0) {
        // The card's tab first.
        const bool onTab = next->challengeData.hard ? !screen->normalChallengesTabOpened
                                                    : screen->normalChallengesTabOpened;
        if (!onTab) {
            return ClickWhenReady(
                bot, std::string(kScreen) + (next->challengeData.hard ? "/HardTab" : "/NormalTab"));
        }
        const std::string path = ChallengeCardPath(*next, "StartButton");
        if (path == waitingOn_ && (frames_ + 1) % kClickDelayFrames == 0) {
            ++attempts_[next->challengeData.challengeId];
        }
        return ClickWhenReady(bot, path);
    }
    return ClickWhenReady(bot, std::string(kScreen) + "/BackButton");
}

}  // namespace bh
