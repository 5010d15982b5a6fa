/*
 * Feeds the shop's pages to a snapping list and keeps the dots, title and price matched to the
 * current page. UpdateList rebuilds the page data and reloads the list, which asks GetCellView for
 * cells; each cell is bound to an element of curItemsData_ by address. The current page changes
 * through a snap, a scheduled jump or a rebuild, and all three refresh the same widgets and raise
 * onScrolled. Because cells hold addresses, curItemsData_ must not be resized without first making
 * them forget their pages.
 */
#include "ui/DynamicBuyItemsListPanel.h"

#include "data/bottle_service.h"
#include "data/game_settings.h"
#include "platform/async.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "ui/DynamicBuyGroupListView.h"
#include "ui/ui_kit.h"

namespace bh {

namespace {
constexpr float kDotStep = 44;
constexpr float kDimDotAlpha = 0.35f;
}  // namespace

void DynamicBuyItemsListPanel::Awake() {
    if (ScrollSnapList* list = scroller.Get()) {
        list->SetDataSource(this);
        // The callback captures a bare this, so the connection is kept for OnDestroy to cut.
        snapped_ =
            list->onSnapped.Add([this](ScrollSnapList&, int, int dataIndex, ScrollCellView*) {
                ScrollerSnappedDelegate(dataIndex);
            });
    }
}

void DynamicBuyItemsListPanel::Start() {
    UpdatePageDots();
    // Squarer screens (a tablet) get a smaller list, so the tiles and buttons all fit.
    const ScreenInfo& screen = GetEngine().GetInput().Screen();
    // The width test avoids dividing by zero before the screen size is known. A 1536 x 2048 screen
    // gives 1.33, below 1.5, and is scaled down; 1080 x 1920 gives 1.78 and is not.
    if (screen.width > 0 && float(screen.height) / float(screen.width) < kSmallScaleRatio) {
        transform().SetLocalScale({kSmallScale, kSmallScale, kSmallScale});
    }
}

int DynamicBuyItemsListPanel::PageOf(EBottleGroupType group) const {
    for (size_t i = 0; i < curItemsData_.size(); ++i) {
        if (curItemsData_[i].bottleGroupType == group) {
            return int(i);
        }
    }
    return -1;
}

void DynamicBuyItemsListPanel::SchedulePageJump(EBottleGroupType group) {
    // Only to a page that holds the group; the shop's pages may have none (then the first page
    // stays).
    const int index = PageOf(group);
    if (index < 0) {
        Log::Info("The shop has no {} page: it stays on the first page",
                  NameOf(kBottleGroupTypeNames, static_cast<int32_t>(group)));
        return;
    }
    // The panel and page are passed as arguments because a coroutine copies its parameters into
    // its own frame, while captures would belong to the lambda object, which is gone by the time
    // the routine resumes.
    StartRoutine(*this, [](DynamicBuyItemsListPanel* self, int page) -> Task<> {
        co_await Frames(2);
        // UpdateList may have run during the two frames and left fewer pages, so the index is
        // checked again, and the group below is read from the page now at that index.
        if (page >= int(self->curItemsData_.size())) {
            co_return;
        }
        if (ScrollSnapList* list = self->scroller.Get()) {
            list->JumpToDataIndex(page, 0.5f, 0.5f, false, Ease::OutSine, kJumpSeconds);
        }
        self->currentCellIndsex_ = page;
        self->currentBottleGroupType_ = self->curItemsData_[size_t(page)].bottleGroupType;
        self->UpdatePageDots();
        self->UpdateTitle(self->currentBottleGroupType_);
        self->UpdatePrice();
        if (self->onScrolled) {
            self->onScrolled(self->currentBottleGroupType_);
        }
    }(this, index));
}

void DynamicBuyItemsListPanel::OnDestroy() {
    snapped_.Disconnect();
    // The list is let go only if it still uses this panel, so a data source set by someone else
    // stays in place.
    if (ScrollSnapList* list = scroller.Get(); list && list->DataSource() == this) {
        list->SetDataSource(nullptr);
    }
    // The hooks were put there by cells; clearing them ends the path from a page to its cell.
    for (auto& page : curItemsData_) {
        page.onRefresh = nullptr;
    }
    onBottleClick = nullptr;
    onScrolled = nullptr;
}

void DynamicBuyItemsListPanel::UpdateList() {
    // The cells still point at the old pages: they forget them before the pages go, and the
    // reload binds them to the new ones.
    if (ScrollSnapList* list = scroller.Get()) {
        for (const auto& [index, view] : list->VisibleViews()) {
            (void)index;
            if (auto* cell = dynamic_cast<DynamicBuyGroupListView*>(view.Get())) {
                cell->ForgetPage();
            }
        }
    }
    curItemsData_.clear();
    // Default settings stand in when gameSettings is null. Without bottlesSettings the page list
    // stays empty, which gives no dots, a null CurrentPage and a price of 0.
    const GameSettings fallback;
    if (bottlesSettings) {
        curItemsData_ =
            ShopData::GetData(*bottlesSettings, gameSettings ? *gameSettings : fallback);
    }
    RebuildDots();
    if (ScrollSnapList* list = scroller.Get()) {
        list->ReloadData(0);
    }
    // A skin won elsewhere (progress, a chest) shows its page once.
    if (bottleService && bottleService->IsProgressBottleUnlocked()) {
        // The flag is cleared before the page is looked up, so it is used up even when no page
        // holds the group.
        bottleService->SetIsProgressBottleUnlocked(false);
        SchedulePageJump(EBottleGroupType::ForProgress);
    }
    if (bottleService && bottleService->IsChestBottleUnlocked()) {
        bottleService->SetIsChestBottleUnlocked(false);
        SchedulePageJump(EBottleGroupType::FromChest);
    }
    // This reset takes effect at once, while a jump scheduled above waits two frames and then
    // overrides it. Listeners of onScrolled therefore hear ForCurrency first and the jump's group
    // afterwards.
    currentCellIndsex_ = 0;
    UpdatePageDots();
    UpdateTitle(EBottleGroupType::ForCurrency);
    UpdatePrice();
    currentBottleGroupType_ = EBottleGroupType::ForCurrency;
    if (onScrolled) {
        onScrolled(EBottleGroupType::ForCurrency);
    }
}

// Goes through the pages, not the cells: Refresh reaches tiles by way of the hook that
// UpdateByData set on a page.
void DynamicBuyItemsListPanel::UpdateBottle(EBottleType type) {
    for (const auto& page : curItemsData_) {
        page.Refresh(type);
    }
}

// Null when the index is outside the list, as with index 0 and no pages. The pointer goes into
// curItemsData_, so it is good only until the next UpdateList.
const DynamicBuyGroupListData* DynamicBuyItemsListPanel::CurrentPage() const {
    if (currentCellIndsex_ < 0 || size_t(currentCellIndsex_) >= curItemsData_.size()) {
        return nullptr;
    }
    return &curItemsData_[size_t(currentCellIndsex_)];
}

int DynamicBuyItemsListPanel::GetPrice() const {
    const DynamicBuyGroupListData* page = CurrentPage();
    return page ? page->price : 0;
}

// Collects the eligible skins first and then draws once, so each draw lands on a skin that can be
// unlocked. BottleDefault doubles as the "nothing to unlock" answer, and callers have to treat it
// that way.
EBottleType DynamicBuyItemsListPanel::GetRandomBottleForUnlock() {
    const DynamicBuyGroupListData* page = CurrentPage();
    if (!page || !bottleService) {
        return EBottleType::BottleDefault;
    }
    std::vector<EBottleType> candidates;
    for (const BottleData& b : page->BottleDataList) {
        if (!b.isInstagram && !bottleService->IsBottleUnlocked(b.bottleType)) {
            candidates.push_back(b.bottleType);
        }
    }
    if (candidates.empty()) {
        return EBottleType::BottleDefault;
    }
    // Used only when no generator was supplied; a supplied one advances its own sequence.
    Random fallback;
    Random& rng = random ? *random : fallback;
    return candidates[size_t(rng.Range(0, int(candidates.size())))];
}

// Applies the same skin test as GetRandomBottleForUnlock but also requires a ForCurrency page.
// While page and unlocks stay unchanged, true here means that method has at least one candidate.
bool DynamicBuyItemsListPanel::CanGetRandomBottleForUnlock() const {
    const DynamicBuyGroupListData* page = CurrentPage();
    if (!page || !bottleService || page->bottleGroupType != EBottleGroupType::ForCurrency) {
        return false;
    }
    for (const BottleData& b : page->BottleDataList) {
        if (!b.isInstagram && !bottleService->IsBottleUnlocked(b.bottleType)) {
            return true;
        }
    }
    return false;
}

// Adjusts the existing dots to the page count, removing from the back or adding at the end, so
// index i in scrollPageDots stays the dot of page i. UpdatePageDots relies on that match, and must
// run afterwards to set the brightness of new dots.
void DynamicBuyItemsListPanel::RebuildDots() {
    GameObject* root = dotsRoot.Get();
    if (!root) {
        return;
    }
    while (scrollPageDots.size() > curItemsData_.size()) {
        if (Image* dot = scrollPageDots.back().Get()) {
            dot->gameObject().SetActive(false);
            gameObject().GetScene().Destroy(dot->gameObject());
        }
        scrollPageDots.pop_back();
    }
    while (scrollPageDots.size() < curItemsData_.size()) {
        GameObject& dot =
            uikit::Box(gameObject().GetScene(), "Dot" + std::to_string(scrollPageDots.size()),
                       &root->transform(), {0.5f, 0.5f}, {0, 0}, {28, 28});
        scrollPageDots.emplace_back(&uikit::AddImage(dot, uikit::palette::kText, "Circle"));
    }
    // Centres the row on its root: three dots start at -(3 - 1) * 0.5 * 44 = -44 and stand at -44,
    // 0 and 44.
    const float first = -float(scrollPageDots.size() - 1) * 0.5f * kDotStep;
    for (size_t i = 0; i < scrollPageDots.size(); ++i) {
        if (Image* dot = scrollPageDots[i].Get()) {
            dot->GetComponent<RectTransform>()->SetAnchoredPosition(
                {first + float(i) * kDotStep, 0});
        }
    }
}

void DynamicBuyItemsListPanel::UpdatePageDots() {
    for (size_t i = 0; i < scrollPageDots.size(); ++i) {
        if (Image* dot = scrollPageDots[i].Get()) {
            dot->SetAlpha(int(i) == currentCellIndsex_ ? 1.0f : kDimDotAlpha);
        }
    }
}

// The first entry for the group wins, and later duplicates are ignored. Image and text are set
// independently, so either may be absent.
void DynamicBuyItemsListPanel::UpdateTitle(EBottleGroupType group) {
    for (const ScrollTitleData& t : titlesData) {
        if (t.bottleGroupType != group) {
            continue;
        }
        if (Image* image = listTitleImage.Get()) {
            image->SetColor(t.color);
        }
        if (Text* text = listTitleText.Get()) {
            text->SetText(t.titleStr);
            text->SetColor(t.textColor);
        }
        return;
    }
}

void DynamicBuyItemsListPanel::UpdatePrice() {
    if (Text* label = randomUnlockGemsLabel.Get()) {
        label->SetText(std::to_string(GetPrice()));
    }
}

void DynamicBuyItemsListPanel::OnBottleClick(const BottleData& entry) {
    Log::Info("[DynamicBuyItemsListPanel::OnBottleClick] {} {}", BottleTypeName(entry.bottleType),
              NameOf(kBottleGroupTypeNames, static_cast<int32_t>(entry.groupType)));
    if (onBottleClick) {
        onBottleClick(entry);
    }
}

int DynamicBuyItemsListPanel::GetNumberOfCells(ScrollSnapList&) {
    return int(curItemsData_.size());
}

float DynamicBuyItemsListPanel::GetCellViewSize(ScrollSnapList&, int) {
    return cellSize;
}

ScrollCellView& DynamicBuyItemsListPanel::GetCellView(ScrollSnapList& list, int dataIndex, int) {
    Scene& scene = gameObject().GetScene();
    const float height = list.GetComponent<RectTransform>()->ResolvedSize().y;
    // The cast is unchecked and holds because the builder passed here makes
    // DynamicBuyGroupListView cells; a list sharing other cell types would break it.
    auto& cell = static_cast<DynamicBuyGroupListView&>(
        list.GetCellView([&scene, this, height](Transform& content) -> ScrollCellView& {
            return DynamicBuyGroupListView::Build(scene, content, {cellSize, height});
        }));
    cell.gameObject().SetName("Cell " + std::to_string(dataIndex));
    // A cell may come back from an earlier page, so its services and callback are set each time,
    // before UpdateByData passes the services on to the tiles.
    cell.bottleService = bottleService;
    cell.bottlesSettings = bottlesSettings;
    Handle<DynamicBuyItemsListPanel> self(this);
    cell.onBottleClick = [self](const BottleData& entry) {
        if (DynamicBuyItemsListPanel* p = self.Get()) {
            p->OnBottleClick(entry);
        }
    };
    // dataIndex is not checked here and must be below GetNumberOfCells. The cell keeps the address
    // of this element.
    cell.UpdateByData(curItemsData_[size_t(dataIndex)]);
    return cell;
}

// Indexes outside the page list are ignored, leaving the current page as it was. The index and
// group are stored before the updates, since the dots and price are worked out from
// currentCellIndsex_, and onScrolled comes last so that listeners see the new page.
void DynamicBuyItemsListPanel::ScrollerSnappedDelegate(int dataIndex) {
    // The group comes from the page at the snapped index.
    if (dataIndex < 0 || size_t(dataIndex) >= curItemsData_.size()) {
        return;
    }
    currentCellIndsex_ = dataIndex;
    currentBottleGroupType_ = curItemsData_[size_t(dataIndex)].bottleGroupType;
    UpdatePageDots();
    UpdateTitle(currentBottleGroupType_);
    UpdatePrice();
    if (onScrolled) {
        onScrolled(currentBottleGroupType_);
    }
}

}  // namespace bh
