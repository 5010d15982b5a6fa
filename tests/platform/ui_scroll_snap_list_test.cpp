#include "platform/ui_scroll_snap_list.h"

#include <gtest/gtest.h>

#include "platform/ui_fixture.h"

namespace bh {
namespace {

class PageView : public ScrollCellView {
  public:
    int boundTo = -1;
    int binds = 0;
};

// Twenty pages of 500 units in a 500-unit viewport: one page at a time.
class ScrollSnapListTest : public test::UiFixture, public IScrollSnapDataSource {
  public:
    int GetNumberOfCells(ScrollSnapList&) override { return count; }
    float GetCellViewSize(ScrollSnapList&, int) override { return 500; }
    ScrollCellView& GetCellView(ScrollSnapList& l, int dataIndex, int) override {
        auto& v =
            static_cast<PageView&>(l.GetCellView([this](Transform& content) -> ScrollCellView& {
                ++created;
                GameObject& go = CreateUiObject(h.scene, "Cell", &content);
                go.AddComponent<Image>();
                return go.AddComponent<PageView>();
            }));
        v.gameObject().SetName("Cell " + std::to_string(dataIndex));
        v.boundTo = dataIndex;
        ++v.binds;
        return v;
    }

    void SetUp() override {
        UiFixture::SetUp();
        GameObject& go = Box("List", nullptr, {0, 0}, {500, 600});
        go.AddComponent<Image>();  // catches drags between cells
        list = &go.AddComponent<ScrollSnapList>();
        list->SetDataSource(this);
        list->ReloadData();
        conns.Add(
            list->onSnapped.Add([this](ScrollSnapList&, int cell, int data, ScrollCellView* v) {
                snapped.push_back(data);
                EXPECT_EQ(cell, data);
                ASSERT_NE(v, nullptr);
                EXPECT_EQ(static_cast<PageView*>(v)->boundTo, data);
            }));
    }
    // A drag by `dx` canvas units over `frames` frames, then the release.
    void Drag(float dx, int frames) {
        Vector2 p = ScreenOf({0, 0});
        float step = dx * canvas->ScaleFactor() / float(frames);
        events->ProcessPointer({PointerPhase::Down, p});
        for (int i = 1; i <= frames; ++i) {
            h.engine.Tick();
            events->ProcessPointer({PointerPhase::Move, p + Vector2{step * float(i), 0}});
        }
        events->ProcessPointer({PointerPhase::Up, p + Vector2{step * float(frames), 0}});
    }
    void Settle() {
        for (int i = 0; i < 40; ++i) {
            h.engine.Tick();
        }
    }

    int count = 20;
    int created = 0;
    ScrollSnapList* list = nullptr;
    std::vector<int> snapped;
    ConnectionBag conns;
};

TEST_F(ScrollSnapListTest, SnapsToTheNearestPageOnRelease) {
    struct Row {
        float drag;  // canvas units, negative: content moves left (next pages)
        int frames;
        int expected;
    };
    // Slow drags settle on the nearest page; a quick flick glides on to the next one.
    for (Row r : {Row{-200, 60, 0}, Row{-300, 60, 1}, Row{-1100, 120, 3}, Row{400, 60, 2},
                  Row{-150, 2, 3}, Row{5000, 50, 0}}) {
        Drag(r.drag, r.frames);
        Settle();
        ASSERT_FALSE(snapped.empty());
        EXPECT_EQ(snapped.back(), r.expected) << r.drag << " over " << r.frames;
        EXPECT_FLOAT_EQ(list->ScrollPosition(), 500.0f * float(r.expected));
        EXPECT_EQ(list->CenteredDataIndex(), r.expected);
    }
}

TEST_F(ScrollSnapListTest, RecyclesASmallPoolOfViewsWhateverTheLength) {
    for (int page = 1; page < 20; ++page) {
        list->JumpToDataIndex(page, 0.5f, 0.5f, false);
        h.engine.Tick();
        // Exactly the page in view is shown, bound to its data.
        ASSERT_EQ(list->VisibleViews().size(), 1u);
        auto& [index, view] = *list->VisibleViews().begin();
        EXPECT_EQ(index, page);
        EXPECT_EQ(static_cast<PageView*>(view.Get())->boundTo, page);
        EXPECT_EQ(view->gameObject().Name(), "Cell " + std::to_string(page));
    }
    // Half-way between two pages both are visible; never more views than that.
    list->SetScrollPosition(250);
    EXPECT_EQ(list->VisibleViews().size(), 2u);
    EXPECT_LE(created, 2);
    EXPECT_EQ(list->PooledViewCount(), size_t(created));

    // Reload with fewer pages re-uses the same views.
    count = 3;
    list->ReloadData(1.0f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1000);
    EXPECT_EQ(list->VisibleViews().begin()->first, 2);
    EXPECT_LE(created, 2);
}

TEST_F(ScrollSnapListTest, TweenedJumpEndsOnThePageAndDiesWithTheList) {
    bool done = false;
    list->JumpToDataIndex(4, 0.5f, 0.5f, false, Ease::OutSine, 0.5f, [&] { done = true; });
    Settle();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 2000);
    EXPECT_TRUE(snapped.empty());  // a jump is not a snap

    list->JumpToDataIndex(0, 0.5f, 0.5f, false, Ease::OutSine, 0.5f);
    h.engine.Tick();
    h.scene.Destroy(list->gameObject());
    Settle();  // the tween must not reach the freed list
    EXPECT_EQ(h.scene.Find("Canvas/List"), nullptr);
}

}  // namespace
}  // namespace bh
