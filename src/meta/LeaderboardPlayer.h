// LeaderboardPlayer: one row of the weekly leaderboard: rank, nickname and distance, the
// player's own highlight and the arrow that tells the player how their rank moved.
//
// Rules: distances are shown in whole metres; an opponent's grown distance is stored untruncated
// for its nickname through the leaderboard facet (which stores nothing of 0 or less). The
// player's row is never grown. The arrow shows only on the player's row. Main thread only.
#pragma once

#include <array>
#include <string>

#include "platform/math.h"
#include "platform/scene.h"

namespace bh {

class ILeaderboardService;
class Image;
class Text;

class LeaderboardPlayer : public Component {
  public:
    // Widgets, set by the layout.
    Text* nicknameText = nullptr;
    Text* distanceText = nullptr;
    Text* numberText = nullptr;
    Image* backImage = nullptr;
    Image* positionProgressImage = nullptr;
    // Up (a better rank than the last one seen), unchanged, down.
    std::array<std::string, 3> positionProgressSprites{"Triangle", "Circle", "TriangleDown"};
    Color defaultColor{0.16f, 0.19f, 0.33f, 1};
    Color highlightedColor{1.0f, 0.84f, 0.2f, 1};
    Color textColor{1, 1, 1, 1};
    Color greenTriangleColor{0.22f, 0.78f, 0.36f, 1};
    Color redTriangleColor{0.92f, 0.26f, 0.28f, 1};

    bool IsPlayer = false;

    void Construct(Container& container) override;

    // position counts from the bottom row (0) to the top row (9): the rank is 10 - position.
    void SetParameters(float distance, const std::string& nickname, int position);
    void SetNickname(const std::string& nickname);
    void SetIsPlayer(float record);
    // Back to an opponent's look: the default background, the texts highlighted.
    void ResetPlayer();
    // Shows the arrow on the player's row against the rank last seen; returns the row's rank.
    int SetProgressImage(int lastPosition);
    void ResetProgressImage();
    // Grows the distance by k percent (stored for the nickname); the row shows whole metres.
    void UpdateDistance(float k);
    void ForceUpdateDistance(float d);

    const std::string& GetNickname() const { return nickname_; }
    float GetDistance() const { return distance_; }
    int GetCurrentPosition() const { return currentPosition_; }

  private:
    void ShowDistance();

    ILeaderboardService* leaderboard_ = nullptr;
    std::string nickname_;
    float distance_ = 0;  // whole metres, as shown
    int currentPosition_ = 0;
};

}  // namespace bh
