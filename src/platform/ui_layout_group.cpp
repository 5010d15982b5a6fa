/*
 * Places a group's children and detects edits to plain settings fields. Enabled components are
 * listed in Watched; MarkChangedSettings polls that list and marks the transforms whose settings
 * differ from those last seen. ArrangeChildren then collects the eligible children, computes their
 * boxes from the group's top-left corner with y downwards, and hands each to PlaceChild. Rows and
 * columns share ArrangeInLine, while the grid does its own cell arithmetic.
 */
#include "platform/ui_layout_group.h"

#include <algorithm>
#include <cmath>

namespace bh {

namespace {
// The enabled layout components, in the order they were enabled (main thread only).
std::vector<LayoutSettingsWatch*>& Watched() {
    // Built on first use, so it exists regardless of the order in which static objects are
    // initialised.
    static std::vector<LayoutSettingsWatch*> watched;
    return watched;
}
}  // namespace

LayoutSettingsWatch::~LayoutSettingsWatch() {
    // Keeps a dangling pointer out of the list if OnDisable has not run; erasing an absent pointer
    // does nothing.
    std::erase(Watched(), this);
}

void LayoutSettingsWatch::OnEnable() {
    TakeSettingsChange();  // enabling marks the element anyway
    Watched().push_back(this);
}

void LayoutSettingsWatch::OnDisable() {
    std::erase(Watched(), this);
}

void LayoutSettingsWatch::MarkChangedSettings() {
    // Nothing called in this loop may enable, disable or destroy a listed component, since that
    // would alter the vector being walked.
    for (LayoutSettingsWatch* w : Watched()) {
        if (w->TakeSettingsChange()) {
            w->transform().MarkLayoutChanged();
        }
    }
}

bool LayoutElement::TakeSettingsChange() {
    const bool changed = ignoreLayout != seenIgnoreLayout_;
    seenIgnoreLayout_ = ignoreLayout;
    return changed;
}

bool LayoutGroup::TakeSettingsChange() {
    const Settings now{{padding.left, padding.right, padding.top, padding.bottom},
                       spacing,
                       childAlignment,
                       {childControlWidth, childControlHeight},
                       {childForceExpandWidth, childForceExpandHeight}};
    const bool changed = !(now == seen_);
    seen_ = now;
    return changed;
}

bool GridLayoutGroup::TakeSettingsChange() {
    // The base call comes first and unconditionally. Behind the || below it could be skipped,
    // leaving its seen settings stale and marking the element again at the next poll.
    bool changed = LayoutGroup::TakeSettingsChange();
    changed = changed || cellSize != seenCellSize_ || gridSpacing != seenGridSpacing_ ||
              constraintCount != seenConstraintCount_;
    seenCellSize_ = cellSize;
    seenGridSpacing_ = gridSpacing;
    seenConstraintCount_ = constraintCount;
    return changed;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren(const RectTransform& self) const {
    std::vector<RectTransform*> out;
    for (Transform* child : self.transform().Children()) {
        GameObject& go = child->gameObject();
        if (!go.ActiveSelf() || go.IsDestroyed()) {
            continue;
        }
        auto* rt = go.GetComponent<RectTransform>();
        auto* le = go.GetComponent<LayoutElement>();
        // A disabled LayoutElement counts as absent, so its ignoreLayout has no effect.
        if (rt && !(le && le->Enabled() && le->ignoreLayout)) {
            out.push_back(rt);
        }
    }
    return out;
}

float LayoutGroup::AlignX(TextAnchor a) {
    // Relies on TextAnchor listing three columns per row, top row first: MiddleRight is 5, so
    // column 2 gives 1 here and row 1 gives 0.5 in AlignY.
    int col = int(a) % 3;
    return float(col) * 0.5f;
}

float LayoutGroup::AlignY(TextAnchor a) {
    int row = int(a) / 3;
    return float(row) * 0.5f;
}

void LayoutGroup::PlaceChild(const RectTransform& self, RectTransform& child, float x, float y,
                             float w, float h) {
    (void)self;
    // With both anchors on the parent's top-left corner, the size delta is the size itself and the
    // position is measured from that corner.
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta({w, h});
    Vector2 pv = child.Pivot();
    // The anchored position is that of the pivot, and its y grows upwards, hence the minus. A 100
    // x 40 child at (10, 20) with a centred pivot gets (60, -40).
    child.SetAnchoredPosition({x + pv.x * w, -(y + (1 - pv.y) * h)});
}

void LayoutGroup::ArrangeInLine(RectTransform& self, bool horizontal) {
    auto children = LayoutChildren(self);
    if (children.empty()) {
        return;
    }
    // Work in (main, cross) coordinates: main runs along the line, cross across it.
    auto main = [horizontal](Vector2 v) { return horizontal ? v.x : v.y; };
    auto cross = [horizontal](Vector2 v) { return horizontal ? v.y : v.x; };
    Vector2 size = self.Size();
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    float innerMain = horizontal ? innerW : innerH;
    float innerCross = horizontal ? innerH : innerW;
    bool controlMain = horizontal ? childControlWidth : childControlHeight;
    bool expandMain = horizontal ? childForceExpandWidth : childForceExpandHeight;
    bool controlCross = horizontal ? childControlHeight : childControlWidth;
    float alignMain = horizontal ? AlignX(childAlignment) : AlignY(childAlignment);
    float alignCross = horizontal ? AlignY(childAlignment) : AlignX(childAlignment);
    float startMain = horizontal ? padding.left : padding.top;
    float startCross = horizontal ? padding.top : padding.left;

    float n = float(children.size());
    // The equal share left after the gaps: 320 units, 3 children and spacing 10 give (320 - 20) /
    // 3 = 100.
    float shared = (innerMain - spacing * (n - 1)) / n;
    std::vector<float> lengths;
    float total = 0;
    for (auto* c : children) {
        // Both flags are needed for the shared length; with just one of them set, the child keeps
        // its own.
        float len = (controlMain && expandMain) ? shared : main(c->ResolvedSize());
        lengths.push_back(len);
        total += len;
    }
    total += spacing * (n - 1);
    // The leftover goes before the first child by alignment: 200 used of 300, centred, starts 50
    // in. When the children overflow it is negative, and centring lets them stick out equally at
    // both ends.
    float along = startMain + (innerMain - total) * alignMain;
    for (size_t i = 0; i < children.size(); ++i) {
        float thick = controlCross ? innerCross : cross(children[i]->ResolvedSize());
        float across = startCross + (innerCross - thick) * alignCross;
        if (horizontal) {
            PlaceChild(self, *children[i], along, across, lengths[i], thick);
        } else {
            PlaceChild(self, *children[i], across, along, thick, lengths[i]);
        }
        along += lengths[i] + spacing;
    }
}

void HorizontalLayoutGroup::ArrangeChildren(RectTransform& self) {
    ArrangeInLine(self, true);
}

void VerticalLayoutGroup::ArrangeChildren(RectTransform& self) {
    ArrangeInLine(self, false);
}

void GridLayoutGroup::ArrangeChildren(RectTransform& self) {
    auto children = LayoutChildren(self);
    if (children.empty()) {
        return;
    }
    Vector2 size = self.Size();
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    int cols = constraintCount;
    if (cols <= 0) {
        // Columns need one gap fewer than their number, so adding a gap to the width makes the
        // division exact: width 320, cells of 100 and gaps of 10 give 330 / 110 = 3. One column is
        // used even when no cell fits.
        cols =
            std::max(1, int(std::floor((innerW + gridSpacing.x) / (cellSize.x + gridSpacing.x))));
    }
    int count = int(children.size());
    // Rounds up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
    int rows = (count + cols - 1) / cols;
    // With fewer children than columns, just the occupied ones count, so a short single row is
    // aligned by its real width.
    int usedCols = std::min(cols, count);
    float gridW = float(usedCols) * cellSize.x + float(usedCols - 1) * gridSpacing.x;
    float gridH = float(rows) * cellSize.y + float(rows - 1) * gridSpacing.y;
    float x0 = padding.left + (innerW - gridW) * AlignX(childAlignment);
    float y0 = padding.top + (innerH - gridH) * AlignY(childAlignment);
    for (int i = 0; i < count; ++i) {
        // Cells fill row by row. A partly filled last row starts at the same left edge as the
        // others and is not aligned separately.
        int r = i / cols;
        int c = i % cols;
        PlaceChild(self, *children[size_t(i)], x0 + float(c) * (cellSize.x + gridSpacing.x),
                   y0 + float(r) * (cellSize.y + gridSpacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace bh
