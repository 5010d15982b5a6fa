// Layout groups: place the active children of an element in a row, a column or a grid.
// Rules: a group drives its children's anchors (top-left), anchored positions and, where it
// controls them, sizes; it runs in the canvas's layout pass before the children are laid out.
// Children without a RectTransform, inactive ones and those with ignoreLayout are skipped.
// Sizes are the children's own (their last size) unless the group controls that axis, in which
// case a row/column shares the free space equally (childForceExpand) or keeps the child's size
// across the other axis of the group's inner rectangle.
// Their settings are plain fields: while a group or element is enabled, every canvas compares
// them with what it last saw before it decides whether to lay out, and a change marks the element.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui_rect_transform.h"

namespace bh {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Where children sit when they do not fill the group.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A layout component with plain settings fields, listed while enabled (see above).
class LayoutSettingsWatch : public Component {
  public:
    ~LayoutSettingsWatch() override;
    void OnEnable() override;
    void OnDisable() override;
    // Marks every listed component's element whose settings changed since they were last seen.
    static void MarkChangedSettings();

  protected:
    // Whether the settings differ from those last seen; the current ones count as seen after.
    virtual bool TakeSettingsChange() = 0;
};

// Opts a child out of its parent's layout group.
class LayoutElement : public LayoutSettingsWatch {
  public:
    bool ignoreLayout = false;

  protected:
    bool TakeSettingsChange() override;

  private:
    bool seenIgnoreLayout_ = false;
};

class LayoutGroup : public LayoutSettingsWatch {
  public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    // Places the children of `self` (called by the layout pass).
    virtual void ArrangeChildren(RectTransform& self) = 0;

  protected:
    std::vector<RectTransform*> LayoutChildren(const RectTransform& self) const;
    // Puts a child's rectangle at (x, y) from the group's top-left corner (y grows downwards).
    static void PlaceChild(const RectTransform& self, RectTransform& child, float x, float y,
                           float w, float h);
    static float AlignX(TextAnchor a);  // 0 left, 0.5 centre, 1 right
    static float AlignY(TextAnchor a);  // 0 top, 0.5 middle, 1 bottom
    // Lays the children out in one row (horizontal) or one column.
    void ArrangeInLine(RectTransform& self, bool horizontal);
    bool TakeSettingsChange() override;

  private:
    struct Settings {
        float padding[4] = {0, 0, 0, 0};
        float spacing = 0;
        TextAnchor childAlignment = TextAnchor::UpperLeft;
        bool control[2] = {false, false};
        bool expand[2] = {false, false};
        bool operator==(const Settings&) const = default;
    };
    Settings seen_;
};

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    void ArrangeChildren(RectTransform& self) override;
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    void ArrangeChildren(RectTransform& self) override;
};

class GridLayoutGroup : public LayoutGroup {
  public:
    Vector2 cellSize{100, 100};
    Vector2 gridSpacing{0, 0};
    int constraintCount = 0;  // columns; 0: as many as fit the width
    void ArrangeChildren(RectTransform& self) override;

  protected:
    bool TakeSettingsChange() override;

  private:
    Vector2 seenCellSize_{100, 100};
    Vector2 seenGridSpacing_{0, 0};
    int seenConstraintCount_ = 0;
};

}  // namespace bh
