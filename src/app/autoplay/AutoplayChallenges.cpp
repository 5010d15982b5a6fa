/*
 * Takes the bot from the main menu to the challenges screen, where it collects rewards, starts
 * challenge cards and then goes back. Handle works out its next step from the game's state on each
 * call, so the steps need no stored sequence; what carries over between frames is the visit's
 * pacing, the drag under way and the tries counted per challenge. Prize buttons and cards are
 * first brought into view by ScrollIntoView, which begins a drag that StepDrag feeds to the input
 * queue one frame at a time. A click on such a target is considered only once that drag has ended.
 */
#include "app/autoplay/AutoplayChallenges.h"

#include <algorithm>

#include "app/autoplay/AutoplayMenuVisit.h"
#include "data/game_data_service.h"
#include "gameplay/GameManager.h"
#include "meta/Challenge.h"
#include "meta/ChallengeChapter.h"
#include "meta/ChallengesUI.h"
#include "meta/ChapterReward.h"
#include "meta/RefillLivesPopUp.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace bh {

namespace {

constexpr const char* kScreen = "UI/Screens/MainMenuScreen/Content/ChallengesUI/Root";
constexpr const char* kRefill = "UI/Meta/RefillLivesPopUp/Root";

// The drag: pointer down, kDragSteps frames of moving, kDragHold frames held still (so the list
// keeps no speed), then up.
constexpr int kDragSteps = 12;
constexpr int kDragHold = 20;
// How far inside the view a target is brought, in screen pixels.
constexpr float kViewMargin = 8;

}  // namespace

// Advances the drag by one frame and returns true while it owns the frame, including the frame of
// the release. A negative frame number means no drag is under way.
bool AutoplayChallengesHandler::StepDrag(AutoplayBot& bot) {
    if (drag_.frame < 0) {
        return false;
    }
    Input& input = bot.GetEngine().GetInput();
    const int f = drag_.frame++;
    if (f == 0) {
        input.QueuePointer({PointerPhase::Down, drag_.from});
    } else if (f <= kDragSteps) {
        // Step 6 of 12 is halfway, and step 12 lands exactly on the end point, where the release
        // also happens.
        const float k = float(f) / float(kDragSteps);
        input.QueuePointer({PointerPhase::Move, drag_.from + (drag_.to - drag_.from) * k});
    } else if (f == kDragSteps + kDragHold) {
        // With 12 steps and a hold of 20 this is frame 32; frames 13 to 31 queue nothing, which
        // keeps the pointer still.
        input.QueuePointer({PointerPhase::Up, drag_.to});
        drag_.frame = -1;
    }
    return true;
}

// Returns true while the frame is spent on scrolling, so the caller must not click yet. False
// means the target can be clicked, can be brought no closer, or has no scrolling list above it. A
// drag already under way is finished first, whichever target is passed.
bool AutoplayChallengesHandler::ScrollIntoView(AutoplayBot& bot, const RectTransform& target) {
    if (StepDrag(bot)) {
        return true;
    }
    ScrollRect* list = nullptr;
    for (Transform* t = target.transform().Parent(); t && !list; t = t->Parent()) {
        list = t->gameObject().GetComponent<ScrollRect>();
    }
    auto* view = list ? list->GetComponent<RectTransform>() : nullptr;
    if (!view) {
        return false;
    }
    // Positions measured while the list still moves would be out of date by the time the drag ran.
    if (list->IsMoving()) {
        return true;
    }
    const Rect v = view->ScreenRect();
    const Rect r = target.ScreenRect();
    float move = 0;  // screen pixels the content must go up (positive) or down
    if (r.YMin() < v.YMin() + kViewMargin) {
        move = v.YMin() + kViewMargin - r.YMin();
    } else if (r.YMax() > v.YMax() - kViewMargin) {
        move = v.YMax() - kViewMargin - r.YMax();
    }
    // A positive move raises the content and goes with a growing scroll position. Without the end
    // checks, a target at the edge of the list that cannot clear the margin would be dragged for
    // ever.
    if (move == 0 || (move > 0 && list->ScrollPosition() >= list->ScrollSize()) ||
        (move < 0 && list->ScrollPosition() <= 0)) {
        return false;  // in view, or as far as the list goes
    }
    // One drag covers at most most of the view; the next look decides whether another is due.
    const float reach = v.height * 0.7f;
    // For a view from 100 to 700, a target whose bottom is at 50 needs 100 + 8 - 50 = 58 pixels,
    // so the pointer goes from 371 to 429. A target needing 1000 is cut to 420 and gets another
    // drag later.
    move = std::clamp(move, -reach, reach);
    const Vector2 centre = v.Center();
    drag_.from = {centre.x, centre.y - move * 0.5f};
    drag_.to = {centre.x, centre.y + move * 0.5f};
    drag_.frame = 0;
    return StepDrag(bot);
}

std::string ChallengeCardPath(const Challenge& card, const std::string& control) {
    return AutoplayPathOf(card.transform()) + "/" + control;
}

// Picks the first unlocked card without a best result that has tries left, normal cards before
// hard ones; null when there is none.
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
    ChallengesUI* screen = ChallengesUI::Instance();
    GameManager* manager = bot.Manager();
    IGameDataService* data = AutoplayGameData(bot);
    if (!bot.Options().visitChallenges || !screen || !manager || !screen->Loaded()) {
        return false;
    }
    if (manager->CurrentState() != GameManager::State::MainMenu || !bot.Find(kAutoplayMenu) ||
        !bot.Bottle() || !data) {
        visit_.Leave();
        // Past frame 0 the press has been queued, so it is released here; otherwise the pointer
        // would stay down after the menu is gone.
        if (drag_.frame > 0) {
            bot.GetEngine().GetInput().QueuePointer({PointerPhase::Up, drag_.to});
        }
        drag_.frame = -1;
        return false;
    }
    const int lives = data ? data->ChallengeService().ChallengeHealth() : 0;

    if (bot.Find(kRefill)) {
        // Out of lives, a player who wants to go on watches the ad for one; else goes back.
        GameObject* ad = bot.Find(std::string(kRefill) + "/Panel/AdButton");
        Button* adButton = ad ? ad->GetComponent<Button>() : nullptr;
        const bool watch = lives == 0 && adButton && adButton->IsInteractable();
        return visit_.ClickWhenReady(
            bot, std::string(kRefill) + (watch ? "/Panel/AdButton" : "/Panel/BackButton"));
    }
    if (!bot.Find(kScreen)) {
        Challenge* next = NextCard(*screen);
        // At least one life is needed to go in, even if only a prize is waiting there.
        if (visit_.Visited() || !next || lives < 1) {
            return false;
        }
        const std::string button = std::string(kAutoplayMenu) + "/ChallengesButton";
        // A button that is not shown, or does not open the screen (play not yet allowed), is
        // left for this menu.
        if (!bot.Find(button)) {
            visit_.SetVisited();
            return false;
        }
        return visit_.Open(bot, button);
    }
    // Set however the screen was opened, so that going back to the menu does not open it again at
    // once.
    visit_.SetVisited();
    if (screen->chapterReward && screen->chapterReward->IsShown()) {
        return visit_.ClickWhenReady(
            bot, AutoplayPathOf(screen->chapterReward->transform()) + "/Root/Card/CollectButton");
    }
    for (ChallengeChapter* chapter : screen->challengeChapters) {
        if (chapter->chapterPrizeBtn && AutoplayShown(chapter->chapterPrizeBtn) &&
            chapter->chapterPrizeBtn->IsInteractable()) {
            if (auto* rect = chapter->chapterPrizeBtn->GetComponent<RectTransform>();
                rect && ScrollIntoView(bot, *rect)) {
                return true;
            }
            return visit_.ClickWhenReady(bot,
                                         AutoplayPathOf(chapter->chapterPrizeBtn->transform()));
        }
    }
    Challenge* next = NextCard(*screen);
    if (next && lives > 0) {
        // The card's tab first.
        const bool onTab = next->challengeData.hard ? !screen->normalChallengesTabOpened
                                                    : screen->normalChallengesTabOpened;
        // A hard card while the normal tab is open gives false, so the hard tab is clicked and the
        // card is looked at again on a later frame.
        if (!onTab) {
            return visit_.ClickWhenReady(
                bot, std::string(kScreen) + (next->challengeData.hard ? "/HardTab" : "/NormalTab"));
        }
        if (auto* rect = next->GetComponent<RectTransform>(); rect && ScrollIntoView(bot, *rect)) {
            return true;
        }
        const std::string path = ChallengeCardPath(*next, "StartButton");
        // Must be asked before ClickWhenReady, which moves the count on. A try is thus counted per
        // click and not per frame waited, and a card whose clicks lead nowhere still runs out of
        // tries.
        if (visit_.ClicksNext(path)) {
            ++attempts_[next->challengeData.challengeId];
        }
        return visit_.ClickWhenReady(bot, path);
    }
    // Reached when no card qualifies or the lives are used up.
    return visit_.ClickWhenReady(bot, std::string(kScreen) + "/BackButton");
}

}  // namespace bh
