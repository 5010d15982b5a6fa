/*
 * Pays out a reward and plays the sprite flight that shows it. Show grants the amount, turns both
 * rectangles into local points and starts one delayed tween for each sprite. The landing callbacks
 * share flying_, gemsGiven and active: the first landing refreshes the counter, the last frees the
 * effect.
 */
#include "meta/DailyWeeklyRewardVFX.h"

#include "data/game_data_service.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

// The centre of a rectangle in the effect's own space (its pivot at the origin).
Vector2 CentreIn(const RectTransform& space, const RectTransform* target) {
    // A null target leaves the origin, so the sprites then start or end at the effect's own pivot.
    Vector2 local{0, 0};
    if (target) {
        space.ScreenToLocalPoint(target->ScreenRect().Center(), local);
    }
    return local;
}

}  // namespace

void DailyWeeklyRewardVFX::Construct(Container& container) {
    gameDataService_ = container.TryResolve<IGameDataService>();
}

void DailyWeeklyRewardVFX::Show(RectTransform* from, RectTransform* to, bool gems, int amount) {
    if (gameDataService_) {
        gameDataService_->PlayerProgressService().AddGems(amount);
    }
    auto* space = GetComponent<RectTransform>();
    // Leaving before active is set matters: no sprite would land to clear it, and the effect would
    // stay busy.
    if (!gameObject().ActiveInHierarchy() || !space) {
        return;
    }
    const Vector2 start = CentreIn(*space, from);
    const Vector2 end = CentreIn(*space, to);
    active = true;
    gemsGiven = false;
    Scene& scene = GetScene();
    TweenManager& tweens = GetEngine().Tweens();
    Handle<DailyWeeklyRewardVFX> self(this);
    for (int i = 0; i < kSprites; ++i) {
        GameObject& sprite =
            uikit::Box(scene, "Particle", &transform(), {0.5f, 0.5f}, start, {70, 70});
        uikit::AddImage(sprite, gems ? uikit::palette::kGem : uikit::palette::kGold,
                        gems ? "Diamond" : "Star");
        auto* rt = sprite.GetComponent<RectTransform>();
        // A small spread at the start, so the sprites leave as a burst.
        const float angle = float(i) * 0.628f;
        // Ten steps of 0.628 rad make about one full turn at radius 40: sprite 0 starts 40 to the
        // right, sprite 5 (3.14 rad) 40 to the left.
        rt->SetAnchoredPosition(start + Vector2{std::cos(angle) * 40, std::sin(angle) * 40});
        Handle<GameObject> spriteHandle(&sprite);
        ++flying_;
        // Sprite 0 lands after 0.7 s and sprite 9 after 9 * 0.05 + 0.7 = 1.15 s.
        tweens
            .Value<Vector3>(
                Owner(sprite),
                [rt] {
                    Vector2 p = rt->AnchoredPosition();
                    return Vector3{p.x, p.y, 0};
                },
                [rt](Vector3 p) {
                    rt->SetAnchoredPosition({p.x, p.y});
                },
                Vector3{end.x, end.y, 0}, kFlySeconds)
            .SetDelay(kStagger * float(i))
            .SetEase(Ease::InQuad)
            .OnComplete([self, spriteHandle, amount] {
                DailyWeeklyRewardVFX* fx = self.Get();
                // The sprite is removed before the effect is checked, so it goes even when the
                // effect no longer exists.
                if (GameObject* s = spriteHandle.Get()) {
                    s->GetScene().Destroy(*s);
                }
                if (!fx) {
                    return;
                }
                if (!fx->gemsGiven) {
                    fx->gemsGiven = true;
                    if (fx->gameDataService_) {
                        fx->gameDataService_->PlayerProgressService().AddGemsVisually(amount);
                    }
                }
                if (--fx->flying_ == 0) {
                    fx->active = false;
                    fx->gemsGiven = false;
                }
            });
    }
}

}  // namespace bh
