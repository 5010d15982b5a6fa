#include "platform/ui_layout_group.h"

#include <algorithm>
#include <cmath>

namespace bh {

std::vector<RectTransform*> LayoutGroup::LayoutChildren(const RectTransform& self) const {
    std::vector<RectTransform*> out;
    for (Transform* child : self.transform().Children()) {
        GameObject& go = child->gameObject();
        if (!go.ActiveSelf() || go.IsDestroyed()) {
            continue;
        }
        auto* rt = go.GetComponent<RectTransform>();
        auto* le = go.GetComponent<LayoutElement>();
        if (rt && !(le && le->Enabled() && le->ignoreLayout)) {
            out.push_back(rt);
        }
    }
    return out;
}

float LayoutGroup::AlignX(TextAnchor a) {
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
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta({w, h});
    Vector2 pv = child.Pivot();
    child.SetAnchoredPosition({x + pv.x * w, -(y + (1 - pv.y) * h)});
}

void HorizontalLayoutGroup::ArrangeChildren(RectTransform& self) {
    auto children = LayoutChildren(self);
    if (children.empty()) {
        return;
    }
    Vector2 size = self.Size();
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    float n = float(children.size());
    float shared = (innerW - spacing * (n - 1)) / n;
    std::vector<float> widths;
    float total = 0;
    for (auto* c : children) {
        float w = (childControlWidth && childForceExpandWidth) ? shared : c->ResolvedSize().x;
        widths.push_back(w);
        total += w;
    }
    total += spacing * (n - 1);
    float x = padding.left + (innerW - total) * AlignX(childAlignment);
    for (size_t i = 0; i < children.size(); ++i) {
        float h = childControlHeight ? innerH : children[i]->ResolvedSize().y;
        float y = padding.top + (innerH - h) * AlignY(childAlignment);
        PlaceChild(self, *children[i], x, y, widths[i], h);
        x += widths[i] + spacing;
    }
}

void VerticalLayoutGroup::ArrangeChildren(RectTransform& self) {
    auto children = LayoutChildren(self);
    if (children.empty()) {
        return;
    }
    Vector2 size = self.Size();
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    float n = float(children.size());
    float shared = (innerH - spacing * (n - 1)) / n;
    std::vector<float> heights;
    float total = 0;
    for (auto* c : children) {
        float h = (childControlHeight && childForceExpandHeight) ? shared : c->ResolvedSize().y;
        heights.push_back(h);
        total += h;
    }
    total += spacing * (n - 1);
    float y = padding.top + (innerH - total) * AlignY(childAlignment);
    for (size_t i = 0; i < children.size(); ++i) {
        float w = childControlWidth ? innerW : children[i]->ResolvedSize().x;
        float x = padding.left + (innerW - w) * AlignX(childAlignment);
        PlaceChild(self, *children[i], x, y, w, heights[i]);
        y += heights[i] + spacing;
    }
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
        cols =
            std::max(1, int(std::floor((innerW + gridSpacing.x) / (cellSize.x + gridSpacing.x))));
    }
    int count = int(children.size());
    int rows = (count + cols - 1) / cols;
    int usedCols = std::min(cols, count);
    float gridW = float(usedCols) * cellSize.x + float(usedCols - 1) * gridSpacing.x;
    float gridH = float(rows) * cellSize.y + float(rows - 1) * gridSpacing.y;
    float x0 = padding.left + (innerW - gridW) * AlignX(childAlignment);
    float y0 = padding.top + (innerH - gridH) * AlignY(childAlignment);
    for (int i = 0; i < count; ++i) {
        int r = i / cols;
        int c = i % cols;
        PlaceChild(self, *children[size_t(i)], x0 + float(c) * (cellSize.x + gridSpacing.x),
                   y0 + float(r) * (cellSize.y + gridSpacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace bh
