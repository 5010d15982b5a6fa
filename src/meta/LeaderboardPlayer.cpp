/*
 * Draws one leaderboard row and passes an opponent's growth on to the leaderboard service.
 * SetParameters fills the row as an opponent's and clears the player mark, so SetIsPlayer has to
 * follow it, and SetProgressImage comes last because it reads both the rank and the mark. The row
 * works in whole metres, while the service receives the grown value with its fraction.
 */
#include "meta/LeaderboardPlayer.h"

#include <cmath>

#include "data/game_data_service.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

constexpr float kArrowStartScale = 0.1f;
constexpr float kArrowSameScale = 0.5f;
constexpr float kArrowPopSeconds = 0.3f;
constexpr int kRows = 10;

// Cuts the fraction instead of rounding: 143.9 reads "143 m".
std::string Metres(float d) {
    return std::to_string(static_cast<long long>(std::trunc(d))) + " m";
}

void Paint(Text* text, const Color& c) {
    if (text) {
        text->SetColor(c);
    }
}

}  // namespace

void LeaderboardPlayer::Construct(Container& container) {
    if (auto* data = container.TryResolve<IGameDataService>()) {
        leaderboard_ = &data->LeaderboardService();
    }
}

void LeaderboardPlayer::ShowDistance() {
    if (distanceText) {
        distanceText->SetText(Metres(distance_));
    }
}

void LeaderboardPlayer::SetParameters(float distance, const std::string& nickname, int position) {
    distance_ = std::trunc(distance);
    // Position 9 gives rank 1 and position 0 gives rank 10. A caller can pass -1 for a player
    // below the board, which gives rank 11.
    currentPosition_ = kRows - position;
    ShowDistance();
    IsPlayer = false;
    // For ranks 1 to 3 the nickname and distance colours are not touched either, so they keep what
    // ResetPlayer or an earlier call painted.
    if (currentPosition_ <= 3) {
        // The top three keep their own backgrounds.
        Paint(numberText, defaultColor);
    } else {
        if (backImage) {
            backImage->SetColor(defaultColor);
        }
        Paint(nicknameText, textColor);
        Paint(distanceText, textColor);
        Paint(numberText, textColor);
    }
    if (numberText) {
        numberText->SetText(std::to_string(currentPosition_));
    }
    SetNickname(nickname);
}

void LeaderboardPlayer::SetNickname(const std::string& nickname) {
    nickname_ = nickname;
    if (nicknameText) {
        nicknameText->SetText(nickname);
    }
}

void LeaderboardPlayer::SetIsPlayer(float record) {
    distance_ = std::trunc(record);
    IsPlayer = true;
    ShowDistance();
    if (backImage) {
        backImage->SetColor(highlightedColor);
    }
    Paint(nicknameText, defaultColor);
    Paint(distanceText, defaultColor);
    Paint(numberText, defaultColor);
}

void LeaderboardPlayer::ResetPlayer() {
    IsPlayer = false;
    if (backImage) {
        backImage->SetColor(defaultColor);
    }
    Paint(nicknameText, highlightedColor);
    Paint(distanceText, highlightedColor);
    Paint(numberText, highlightedColor);
}

int LeaderboardPlayer::SetProgressImage(int lastPosition) {
    if (!positionProgressImage) {
        return currentPosition_;
    }
    GameObject& arrow = positionProgressImage->gameObject();
    arrow.SetActive(IsPlayer);
    if (!IsPlayer) {
        return currentPosition_;
    }
    // The arrow pops in from a tenth of its size; an unchanged rank shows a half-size dot.
    arrow.transform().SetLocalScale({kArrowStartScale, kArrowStartScale, 1});
    positionProgressImage->SetColor(Color::White());
    float size = 1;
    // A smaller rank is better: rank 4 after 7 takes the first sprite, rank 7 after 4 takes the
    // third.
    if (currentPosition_ < lastPosition) {
        positionProgressImage->SetSprite(positionProgressSprites[0]);
        positionProgressImage->SetColor(redTriangleColor);
    } else if (currentPosition_ == lastPosition) {
        positionProgressImage->SetSprite(positionProgressSprites[1]);
        size = kArrowSameScale;
    } else {
        positionProgressImage->SetSprite(positionProgressSprites[2]);
        positionProgressImage->SetColor(greenTriangleColor);
    }
    TweenManager& tweens = GetEngine().Tweens();
    // An earlier pop may still be running on this arrow; without the kill two tweens would drive
    // the same scale.
    tweens.KillTweensOf(Owner(arrow));
    tweens.Scale(arrow.transform(), size, kArrowPopSeconds);
    return currentPosition_;
}

void LeaderboardPlayer::ResetProgressImage() {
    if (positionProgressImage) {
        positionProgressImage->gameObject().SetActive(false);
    }
}

void LeaderboardPlayer::UpdateDistance(float k) {
    // Growing 64 by 3 percent gives 65.92: the row keeps and shows 65, the service gets 65.92. The
    // next growth of this row starts from the whole metres.
    const float grown = distance_ * (1.0f + k / 100.0f);
    distance_ = std::trunc(grown);
    ShowDistance();
    if (leaderboard_ && !IsPlayer) {
        leaderboard_->SetNewPlayerDistance(nickname_, grown);
    }
}

void LeaderboardPlayer::ForceUpdateDistance(float d) {
    // Replaces the distance outright, with no regard to the old value, and stores it under the
    // same rule as growth: opponents only.
    distance_ = std::trunc(d);
    ShowDistance();
    if (leaderboard_ && !IsPlayer) {
        leaderboard_->SetNewPlayerDistance(nickname_, d);
    }
}

}  // namespace bh
