/*
 * Spreads a chapter's challenges over the template's cards and guards its one-time prize.
 * SetChallenges has to run first: it fills used_, the list that every refresh and the completion
 * check go through. Completion is read from the cards' hasBestResult flags, so results must be
 * refreshed before it is checked. Whether the prize was paid is read from the service's list of
 * rewarded chapters each time, with no copy kept here.
 */
#include "meta/ChallengeChapter.h"

#include <algorithm>

#include "data/game_data_service.h"
#include "meta/Challenge.h"
#include "meta/ChallengesUI.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

void ChallengeChapter::Construct(Container& container) {
    gameDataService_ = container.TryResolve<IGameDataService>();
}

void ChallengeChapter::Awake() {
    Handle<ChallengeChapter> self(this);
    if (chapterPrizeBtn) {
        chapterPrizeBtn->onClick.AddForever([self] {
            if (ChallengeChapter* c = self.Get()) {
                c->OnChapterCompleteBtnClicked();
            }
        });
    }
    if (markerRect) {
        // The marker swings between its own scale and 1.2 in an endless back-and-forth loop, so it
        // needs starting only once.
        GetEngine().Tweens().Scale(*markerRect, kMarkerPulse, 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
}

void ChallengeChapter::Start() {
    CheckChallengesCompletion();
    if (Rewarded()) {
        ChapterRewardGranted();
    }
}

// Without the data service this answers false, and OnChapterCompleteBtnClicked tests the service
// separately so that nothing is paid then.
bool ChallengeChapter::Rewarded() const {
    if (!gameDataService_) {
        return false;
    }
    const std::vector<int32_t>& rewarded = gameDataService_->ChallengeService().RewardedChapters();
    return std::find(rewarded.begin(), rewarded.end(), chapterData.chapterId) != rewarded.end();
}

void ChallengeChapter::SetChallenges(const std::vector<ChallengeData>& datas, int chapterIndex,
                                     const ChallengeChapterData& data, ChallengesUI& screen) {
    challengesUI = &screen;
    chapterData = data;
    // Emptied first so that a second call doesn't leave cards of the earlier chapter data in the
    // refreshes.
    used_.clear();
    for (size_t i = 0; i < challenges.size(); ++i) {
        Challenge* card = challenges[i];
        if (!card) {
            continue;
        }
        // Cards are matched by position: with 3 challenges for 5 cards, cards 0 to 2 are filled
        // and 3 and 4 are hidden and kept out of used_, so they can't block completion.
        if (i >= datas.size()) {
            // A card without a challenge would show a default one that cannot be played.
            uikit::SetActive(&card->gameObject(), false);
            continue;
        }
        card->SetParameters(datas[i], screen);
        used_.push_back(card);
    }
    if (datas.size() < challenges.size()) {
        Log::Warning("challenges: chapter {} holds {} challenges for {} cards; the rest are hidden",
                     data.chapterId, datas.size(), challenges.size());
    }
    if (chapterIdText) {
        // chapterIndex counts from 0, so index 0 is titled "CHAPTER 1".
        chapterIdText->SetText("CHAPTER " + std::to_string(chapterIndex + 1));
    }
    // The screen may be closed, so the chapter's own start comes later; show its state now.
    CheckChallengesCompletion();
}

void ChallengeChapter::UpdateResults() {
    for (Challenge* card : used_) {
        card->UpdateBestResult();
    }
    // Comes after the loop because the check reads the hasBestResult flags the cards have just
    // updated.
    CheckChallengesCompletion();
}

void ChallengeChapter::UpdateIsUnlocked() {
    for (Challenge* card : used_) {
        card->UpdateIsUnlocked();
    }
}

void ChallengeChapter::UpdateButtons(bool playable) {
    for (Challenge* card : used_) {
        card->UpdateButton(playable);
    }
}

void ChallengeChapter::CheckChallengesCompletion() {
    bool complete = std::all_of(used_.begin(), used_.end(),
                                [](const Challenge* c) { return c->hasBestResult; });
    // A paid chapter still has all its results, so complete is forced to false here; otherwise the
    // marker would keep calling for a prize already taken.
    if (Rewarded()) {
        ChapterRewardGranted();
        complete = false;
    }
    if (chapterPrizeBtn) {
        chapterPrizeBtn->SetInteractable(complete);
    }
    if (markerImage) {
        uikit::SetActive(&markerImage->gameObject(), complete);
    }
}

void ChallengeChapter::ChapterRewardGranted() {
    if (chapterPrizeBtn) {
        uikit::SetActive(&chapterPrizeBtn->gameObject(), false);
    }
    uikit::SetActive(prizeGrantedBtnObj, true);
}

void ChallengeChapter::OnChapterCompleteBtnClicked() {
    if (!gameDataService_ || Rewarded()) {
        return;  // paid once
    }
    // The id is recorded before anything is paid, so a second click stops at the Rewarded test
    // above. The push changes the service's own list, which is also what Rewarded searches.
    gameDataService_->ChallengeService().RewardedChapters().push_back(chapterData.chapterId);
    if (chapterPrizeBtn) {
        chapterPrizeBtn->SetInteractable(false);
    }
    if (markerImage) {
        uikit::SetActive(&markerImage->gameObject(), false);
    }
    if (challengesUI) {
        challengesUI->ChapterReward(chapterData.skinReward, chapterData.hardChapter);
    }
    ChapterRewardGranted();
}

}  // namespace bh
