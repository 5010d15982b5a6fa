// ChallengeChapter: one chapter of the challenges screen: its title, a fixed row of challenge
// cards (the template's), and the one-time chapter prize once every card has a best result.
//
// Rules: a chapter holding fewer challenges than the template has cards hides the surplus cards
// (logged); extra challenges are ignored. A chapter whose id is among the rewarded chapters
// shows the granted mark and never offers its prize again. Main thread only.
#pragma once

#include <vector>

#include "data/config_assets.h"
#include "platform/scene.h"

namespace bh {

class Button;
class Challenge;
class ChallengesUI;
class IGameDataService;
class Image;
class Text;

class ChallengeChapter : public Component {
  public:
    static constexpr float kMarkerPulse = 1.2f;

    // Widgets, set by the layout.
    Text* chapterIdText = nullptr;
    std::vector<Challenge*> challenges;
    Button* chapterPrizeBtn = nullptr;
    GameObject* prizeGrantedBtnObj = nullptr;
    Image* markerImage = nullptr;
    Transform* markerRect = nullptr;

    ChallengesUI* challengesUI = nullptr;
    ChallengeChapterData chapterData;

    void Construct(Container& container) override;
    void Awake() override;
    void Start() override;

    void SetChallenges(const std::vector<ChallengeData>& datas, int chapterIndex,
                       const ChallengeChapterData& data, ChallengesUI& screen);
    // The cards that show a challenge (the template's cards that were given one).
    const std::vector<Challenge*>& Cards() const { return used_; }
    void UpdateResults();
    void UpdateIsUnlocked();
    void UpdateButtons(bool playable);
    void CheckChallengesCompletion();
    void ChapterRewardGranted();
    void OnChapterCompleteBtnClicked();

  private:
    bool Rewarded() const;

    IGameDataService* gameDataService_ = nullptr;
    std::vector<Challenge*> used_;
};

}  // namespace bh
