/*
 * Runs the screen after a completed level: it counts up the earned gems, offers a multiplied
 * reward and moves on to the next level. On each show the window resets the reward block and lets
 * it choose an offer, then starts the count once the show animation has ended. Claiming pays at
 * once the first time and through a rewarded ad afterwards, then leaves the next button as the way
 * on. Delayed callbacks hold handles and look them up again, since their component may be gone by
 * then. BuildLevelCompleteScreen creates the widgets and wires both components.
 */
#include "ui/LevelCompleteScreen.h"

#include <cmath>

#include "data/game_data_service.h"
#include "data/game_settings.h"
#include "data/player_progress_service.h"
#include "gameplay/GameManager.h"
#include "gameplay/gameplay_ads.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/container.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "ui/FlyingsGems.h"
#include "ui/screens_analytics.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {

constexpr const char* kShowState = "LevelCompleteShow";

std::string Plus(int value) {
    return "+" + std::to_string(value);
}

// An empty handle is skipped, so a layout may leave a button out. The connection lives in the
// owner's bag, and clearing that bag in OnDestroy keeps the captured this from being called after
// its end.
void BindClick(ConnectionBag& bag, const Handle<Button>& handle, std::function<void()> fn) {
    if (Button* b = handle.Get()) {
        bag += b->onClick.Add(std::move(fn));
    }
}

}  // namespace

// --- reward block -------------------------------------------------------------------------------

void LevelCompleteReward::Construct(Container& container) {
    gameManager_ = container.TryResolve<GameManager>();
    gameDataService_ = container.TryResolve<IGameDataService>();
    ads_ = container.TryResolve<IGameplayAds>();
    // Ads and analytics fall back to null objects and are called unchecked below, while the game
    // manager and the data service can stay null and are tested before use.
    if (!ads_) {
        ads_ = &IGameplayAds::Null();
    }
    analytics_ = container.TryResolve<IScreensAnalytics>();
    if (!analytics_) {
        analytics_ = &IScreensAnalytics::Null();
    }
}

void LevelCompleteReward::Awake() {
    BindClick(connections_, rewardBtn, [this] { OnRewardBtnClick(); });
    BindClick(connections_, noThanksBtn, [this] { OnNoThanksBtnClick(); });
}

// The decline button may be pending in either of two stages, the wait for the show animation or
// the timed sequence after it, so both are stopped.
void LevelCompleteReward::OnDestroy() {
    connections_.Clear();
    noThanksWaiting_.Kill();
    noThanksAfterShow_.Stop();
}

// Reopens the claim for a new show. The pattern position is kept, so a declined offer is followed
// by the next multiplier.
void LevelCompleteReward::Refresh() {
    if (FlyingsGems* fx = flyingGems.Get()) {
        fx->Hide();
    }
    uikit::SetActive(awesomeBlock.Get(), false);
    rewardClicked_ = false;
}

// A negative position, as ReceiveReward leaves it, counts as the first entry; an empty pattern
// yields X2.
RewardMultiplierType LevelCompleteReward::RewardType() const {
    if (rewardPattern.empty()) {
        return RewardMultiplierType::X2;
    }
    const size_t i = currentPattern_ < 0 ? 0 : size_t(currentPattern_) % rewardPattern.size();
    return rewardPattern[i];
}

int LevelCompleteReward::RewardValue() const {
    return RewardMultilpier::GetMultipliedReward(RewardType(),
                                                 gameManager_ ? gameManager_->GemsReward() : 0);
}

// Moves the rotation on by one for each offer made: with X2, X3, X5 the position goes 0, 1, 2 and
// back to 0. When no offer is made the position stays, so no multiplier is skipped. Missing
// settings count as enabled.
void LevelCompleteReward::ShowReward() {
    const GameSettings* settings = GameSettings::Instance();
    const bool enabled = settings ? settings->LevelOverRewardEnabled() : true;
    if (!enabled || !ads_->IsRewardedLoaded() || rewardPattern.empty()) {
        HideRewardButtons();
        return;
    }
    currentPattern_ = (currentPattern_ + 1) % int(rewardPattern.size());
    ShowRewardButtons();
    const RewardMultiplierType type = RewardType();
    // The first entry for this type wins; without one the button keeps the look it already had.
    for (const RewardMultiplierData& look : rewardSettings.rewardMultiplierData) {
        if (look.rewardType != type) {
            continue;
        }
        if (Image* front = rewardBtnFront.Get()) {
            front->SetColor(look.btnColor);
        }
        if (Image* back = rewardBtnBack.Get()) {
            back->SetColor(look.btnBackColor);
        }
        if (Text* label = rewardBtnLabel.Get()) {
            label->SetText(look.btnLabel);
        }
        break;
    }
    const std::string value = Plus(RewardValue());
    if (Text* t = rewardBtnValue.Get()) {
        t->SetText(value);
    }
    if (Text* t = awesomeBlockValue.Get()) {
        t->SetText(value);
    }
    // Until the first claim has been recorded the reward is paid without an ad, so the video sign
    // stays hidden.
    const bool needsAd =
        gameDataService_ && gameDataService_->PlayerProgressService().ReceivedLevelCompleteReward();
    uikit::SetActive(videoIcon.Get(), needsAd);
    if (Button* b = rewardBtn.Get()) {
        b->gameObject().SetActive(true);
    }
}

void LevelCompleteReward::ShowRewardButtons() {
    if (Button* b = rewardBtn.Get()) {
        b->gameObject().SetActive(true);
    }
    for (const Handle<Button>* h : {&nextBtn, &noThanksBtn}) {
        if (Button* b = h->Get()) {
            b->gameObject().SetActive(false);
        }
    }
    // An X2 offer can be declined at once; for the other multipliers the decline button waits for
    // the show animation and then for kNoThanksDelay.
    if (RewardType() == RewardMultiplierType::X2) {
        if (Button* b = noThanksBtn.Get()) {
            b->gameObject().SetActive(true);
        }
        return;
    }
    noThanksAfterShow_.Stop();
    if (LevelCompleteScreen* screen = completeScreen.Get()) {
        Handle<LevelCompleteReward> self(this);
        noThanksAfterShow_ = screen->AfterShowAnimation(*this, [self] {
            if (LevelCompleteReward* r = self.Get()) {
                r->ShowNoThanks();
            }
        });
    } else {
        ShowNoThanks();
    }
}

void LevelCompleteReward::ShowNoThanks() {
    noThanksWaiting_.Kill();
    Handle<LevelCompleteReward> self(this);
    noThanksWaiting_ = GetEngine().Tweens().CreateSequence(Owner(gameObject()));
    noThanksWaiting_.AppendInterval(kNoThanksDelay).AppendCallback([self] {
        LevelCompleteReward* r = self.Get();
        if (Button* b = r ? r->noThanksBtn.Get() : nullptr) {
            b->gameObject().SetActive(true);
        }
    });
}

// Serves two cases, no offer to make and a reward just paid, and in both leaves the next button as
// the only one of the three showing.
void LevelCompleteReward::HideRewardButtons() {
    // A decline button still to come would appear beside the next button: it is dropped too.
    noThanksWaiting_.Kill();
    noThanksAfterShow_.Stop();
    for (const Handle<Button>* h : {&rewardBtn, &noThanksBtn}) {
        if (Button* b = h->Get()) {
            b->gameObject().SetActive(false);
        }
    }
    if (Button* b = nextBtn.Get()) {
        b->gameObject().SetActive(true);
    }
}

// rewardClicked_ blocks a second click while an ad is still running, which could otherwise pay
// twice; Refresh clears it on the next show.
void LevelCompleteReward::OnRewardBtnClick() {
    if (rewardClicked_) {
        return;
    }
    rewardClicked_ = true;
    // Read before the payout, because ReceiveReward sets the position to -1: an X5 claim at
    // position 2 would then be reported as X2, the first entry.
    const std::string multiplier(
        NameOf(kRewardMultiplierTypeNames, static_cast<int32_t>(RewardType())));
    if (gameDataService_ &&
        gameDataService_->PlayerProgressService().ReceivedLevelCompleteReward()) {
        Handle<LevelCompleteReward> self(this);
        ads_->ShowRewarded(
            [self] {
                if (LevelCompleteReward* r = self.Get()) {
                    r->ReceiveReward();
                }
            },
            "null", "null");
    } else {
        ReceiveReward();
        if (gameDataService_) {
            gameDataService_->PlayerProgressService().SetReceivedLevelCompleteReward(true);
        }
    }
    // Reports the click itself, whether or not the ad leads to a reward.
    analytics_->CompleteScreenMultiplierClick(multiplier);
}

// The amount is taken first, while the position still points at the offer that was shown, so the
// multiplier paid matches the one on the button.
void LevelCompleteReward::ReceiveReward() {
    const int value = RewardValue();
    if (gameDataService_) {
        gameDataService_->PlayerProgressService().AddGems(value);
    }
    Log::Info("Level-complete reward: {} gems", value);
    HideRewardButtons();
    if (FlyingsGems* fx = flyingGems.Get(); fx && fx->gameObject().ActiveInHierarchy()) {
        fx->Show(false);
    }
    uikit::SetActive(awesomeBlock.Get(), true);
    // The next offer steps this to 0, so a claim restarts the rotation at its first multiplier.
    currentPattern_ = -1;
}

void LevelCompleteReward::OnNoThanksBtnClick() {
    if (gameManager_) {
        gameManager_->LevelNext();
        gameManager_->RequestStoreReview();
    }
    analytics_->CompleteScreenNoThanksClick();
}

// --- window -------------------------------------------------------------------------------------

void LevelCompleteScreen::Construct(Container& container) {
    WindowUI::Construct(container);
    gameManager_ = container.TryResolve<GameManager>();
    gameDataService_ = container.TryResolve<IGameDataService>();
    audio_ = container.TryResolve<AudioManager>();
    analytics_ = container.TryResolve<IScreensAnalytics>();
    if (!analytics_) {
        analytics_ = &IScreensAnalytics::Null();
    }
}

void LevelCompleteScreen::OnAwake() {
    BindClick(connections_, nextBtn, [this] {
        // Ignores a click that arrives while the window is not shown, so it cannot advance the
        // game.
        if (IsShown()) {
            OnNextBtnClick();
        }
    });
    if (gameDataService_) {
        // Keeps the total current when gems are paid while the screen is open. The event's
        // argument is ignored and the total is read from the service again.
        connections_ += gameDataService_->PlayerProgressService().OnChangeGems().Add([this](int) {
            if (Text* t = diamondsValueText.Get()) {
                t->SetText(std::to_string(gameDataService_->PlayerProgressService().Gems()));
            }
        });
    }
}

void LevelCompleteScreen::OnDestroy() {
    connections_.Clear();
    countUp_.Kill();
}

void LevelCompleteScreen::OnShowBegin() {
    // The window's own show event is not raised for this screen.
    LevelCompleteReward* reward = levelCompleteReward.Get();
    if (reward) {
        reward->Refresh();
    }
    if (Text* t = diamondsValueText.Get(); t && gameDataService_) {
        t->SetText(std::to_string(gameDataService_->PlayerProgressService().Gems()));
    }
    if (Text* t = gemsLabel.Get()) {
        t->gameObject().SetActive(true);
    }
    if (Animator* fade = fadeAnimator.Get()) {
        fade->SetTrigger("Fade");
    }
    if (Text* t = txtHeader.Get()) {
        t->SetText("LEVEL COMPLETED!");
    }
    if (reward) {
        reward->ShowReward();
    }
    if (Text* t = gemsLabel.Get()) {
        t->SetText("+0");
    }
    labelAnimatedValue_ = 0;
    // A count left over from the previous show would keep writing over the +0 just set.
    countUp_.Kill();
    Handle<LevelCompleteScreen> self(this);
    AfterShowAnimation(*this, [self] {
        if (LevelCompleteScreen* s = self.Get()) {
            s->AnimateGemsLabel();
        }
    });
}

// Plays the show state, then runs the action when the current state's length has passed: a 0.5 s
// state delays it by one frame plus 0.5 s. With no animator, controller or matching state the
// length is 0 and the action runs after the one frame.
RoutineHandle LevelCompleteScreen::AfterShowAnimation(Component& owner,
                                                      std::function<void()> action) {
    // The animator and the action are parameters, not captures: parameters are copied into the
    // coroutine's frame, while captures would sit in the temporary lambda object, which is gone
    // once this statement ends and the coroutine is still waiting.
    return StartRoutine(owner, [](Handle<Animator> animator, std::function<void()> then) -> Task<> {
        if (Animator* a = animator.Get()) {
            a->Play(kShowState);
        }
        co_await NextFrame();
        double length = 0;
        if (Animator* a = animator.Get(); a && a->Controller()) {
            if (const AnimatorState* state = a->Controller()->Find(a->CurrentState())) {
                length = state->length;
            }
        }
        if (length > 0) {
            co_await Delay(length);
        }
        then();
    }(animatorUI, std::move(action)));
}

void LevelCompleteScreen::AnimateGemsLabel() {
    countUp_.Kill();
    const int target = gameManager_ ? gameManager_->GemsReward() : 0;
    // The tween's getter returns this value, so zeroing it makes the count start from 0.
    labelAnimatedValue_ = 0;
    Handle<LevelCompleteScreen> self(this);
    countUp_ = GetEngine()
                   .Tweens()
                   .Value<float>(
                       Owner(gameObject()),
                       [self] {
                           LevelCompleteScreen* s = self.Get();
                           return s ? float(s->labelAnimatedValue_) : 0.0f;
                       },
                       [self](float v) {
                           LevelCompleteScreen* s = self.Get();
                           if (!s) {
                               return;
                           }
                           // The sound follows whole gems and not frames: 3.2 and 3.4 both round
                           // to 3, so the second stays silent, while 3.6 becomes 4 and plays. The
                           // comparison has to come before the stored value is overwritten.
                           const int value = int(std::lround(v));
                           const bool stepped = value != s->labelAnimatedValue_;
                           s->labelAnimatedValue_ = value;
                           Text* label = s->gemsLabel.Get();
                           if (!label) {
                               return;
                           }
                           label->SetText(Plus(value));
                           if (stepped && s->audio_ && label->gameObject().ActiveInHierarchy()) {
                               s->audio_->Play("count_up_coins");
                           }
                       },
                       float(target), kCountUpSeconds)
                   .SetEase(Ease::Linear);
}

void LevelCompleteScreen::OnNextBtnClick() {
    if (gameManager_) {
        gameManager_->LevelNext();
        gameManager_->RequestStoreReview();
    }
    analytics_->CompleteScreenNextClick();
}

// --- layout -------------------------------------------------------------------------------------

GameObject& BuildLevelCompleteScreen(Container& c, Transform* parent,
                                     const RewardMultiplierSettings& looks) {
    using namespace uikit;
    using namespace uikit::anchor;
    namespace pal = uikit::palette;

    Scene& scene = c.GetScene();
    GameObject& root = Fill(scene, "LevelCompleteScreen", parent);
    GameObject& content = Fill(scene, "Content", &root.transform());
    content.AddComponent<CanvasGroup>();
    GameObject& fade = Fill(scene, "Fade", &content.transform());
    AddImage(fade, pal::kDim, "White", true);  // blocks the backdrop behind the window
    fade.AddComponent<CanvasGroup>();
    Animator& fadeAnimator = fade.AddComponent<Animator>();
    fadeAnimator.SetControllerName("animators/level_complete_fade");

    GameObject& panel = Fill(scene, "Panel", &content.transform());
    Transform* p = &panel.transform();
    Text& header =
        Label(scene, "Header", p, kTop, {0, -420}, {1000, 160}, "LEVEL COMPLETED!", 96, pal::kGold);
    Text& total = GemCounter(scene, "Gems", p, kTop, {300, -200});
    GameObject* totalGems = &GemCounterPanel(total);
    Text& earned = Label(scene, "Earned", p, kCentre, {0, 260}, {700, 160}, "+0", 120, pal::kGem);

    Button& reward =
        MakeButton(scene, "RewardButton", p, kCentre, {0, -80}, {640, 240}, "", pal::kGreen, 72);
    Image* backImage = reward.GetComponent<Image>();
    GameObject& front =
        Box(scene, "Front", &reward.gameObject().transform(), kCentre, {0, 0}, {600, 200});
    // As first sibling the plate is drawn beneath the caption, the value and the video sign.
    front.transform().SetAsFirstSibling();
    Image& frontImage = AddImage(front, pal::kText);
    Text* rewardLabel = Caption(reward);
    if (rewardLabel) {
        rewardLabel->GetComponent<RectTransform>()->SetAnchoredPosition({0, 40});
        rewardLabel->SetColor(pal::kPanel);
    }
    Text& rewardValue = Label(scene, "Value", &reward.gameObject().transform(), kCentre, {0, -46},
                              {560, 80}, "", 60, pal::kPanel);
    GameObject& video =
        Box(scene, "VideoIcon", &reward.gameObject().transform(), {1, 1}, {-30, -30}, {110, 70});
    AddImage(video, pal::kRed, "RoundedRect");
    GameObject& videoSign = Box(scene, "Icon", &video.transform(), kCentre, {0, 2}, {64, 64});
    AddImage(videoSign, Color::White(), "icons/video");

    Button& noThanks = MakeButton(scene, "NoThanksButton", p, kBottom, {0, 420}, {460, 120},
                                  "NO THANKS", pal::kGrey, 46);
    // Shares its place with the decline button, so the two must not be visible together;
    // HideRewardButtons hides one as it shows the other.
    Button& next =
        MakeButton(scene, "NextButton", p, kBottom, {0, 420}, {520, 150}, "NEXT", pal::kGreen, 64);
    // Sits where the reward button is and appears once that button is hidden after a claim.
    GameObject& awesome = Box(scene, "Awesome", p, kCentre, {0, -80}, {700, 200});
    Label(scene, "Text", &awesome.transform(), kCentre, {0, 40}, {700, 100}, "AWESOME!", 80,
          pal::kGold);
    Text& awesomeValue = Label(scene, "Value", &awesome.transform(), kCentre, {0, -50}, {700, 90},
                               "", 64, pal::kGem);
    awesome.SetActive(false);
    noThanks.gameObject().SetActive(false);
    next.gameObject().SetActive(false);

    FlyingsGems& gemsFx = BuildFlyingGems(scene, p, &reward.gameObject(), totalGems, "");

    LevelCompleteReward& block = panel.AddComponent<LevelCompleteReward>();
    block.rewardSettings = looks;
    block.rewardPattern = {RewardMultiplierType::X2, RewardMultiplierType::X3,
                           RewardMultiplierType::X5};
    // Awake binds clicks only through handles that are already filled, so the buttons must be
    // assigned before it runs.
    block.rewardBtn = Handle<Button>(&reward);
    block.noThanksBtn = Handle<Button>(&noThanks);
    block.nextBtn = Handle<Button>(&next);
    block.awesomeBlock = Handle<GameObject>(&awesome);
    block.awesomeBlockValue = Handle<Text>(&awesomeValue);
    block.videoIcon = Handle<GameObject>(&video);
    block.rewardBtnFront = Handle<Image>(&frontImage);
    block.rewardBtnBack = Handle<Image>(backImage);
    block.rewardBtnLabel = Handle<Text>(rewardLabel);
    block.rewardBtnValue = Handle<Text>(&rewardValue);
    block.flyingGems = Handle<FlyingsGems>(&gemsFx);
    block.flyingGemsTarget = Handle<GameObject>(totalGems);

    Animator& windowAnimator = root.AddComponent<Animator>();
    windowAnimator.SetControllerName("animators/level_complete");
    LevelCompleteScreen& window = root.AddComponent<LevelCompleteScreen>();
    window.rootView = &content;
    window.animateShow = false;
    window.animatorUI = Handle<Animator>(&windowAnimator);
    window.fadeAnimator = Handle<Animator>(&fadeAnimator);
    window.levelCompleteReward = Handle<LevelCompleteReward>(&block);
    window.nextBtn = Handle<Button>(&next);
    window.txtHeader = Handle<Text>(&header);
    window.diamondsValueText = Handle<Text>(&total);
    window.gemsLabel = Handle<Text>(&earned);
    // Lets the block wait for this window's animation; without the link its decline delay would
    // start at once.
    block.completeScreen = Handle<LevelCompleteScreen>(&window);
    return root;
}

}  // namespace bh
