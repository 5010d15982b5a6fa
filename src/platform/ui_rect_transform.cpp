/*
 * Resolves anchors, pivot and size delta against a parent rectangle and keeps the result in step
 * with the object's Transform. ApplyLayout computes the size and anchor reference, writes the
 * local position and remembers it in written_. TakeExternalMove compares the Transform with
 * written_ to turn outside moves into anchored position. Screen queries go through toScreen_, so
 * they are as fresh as that mapping, and Affine2 supplies the matrix arithmetic.
 */
#include "platform/ui_rect_transform.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/ui_canvas.h"
#include "platform/ui_layout_group.h"

namespace bh {

Rect Rect::Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax());
    float y1 = std::min(a.YMax(), b.YMax());
    // Disjoint rectangles give an empty one instead of a negative size: spans 0..10 and 15..20
    // give x 15 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void RectTransform::FindLinks() const {
    const GameObject& go = gameObject();
    links_.canvas = go.GetComponent<Canvas>();
    links_.group = go.GetComponent<LayoutGroup>();
    const Transform* parent = go.transform().Parent();
    links_.parent = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    links_.children.clear();
    for (Transform* child : go.transform().Children()) {
        GameObject& cg = child->gameObject();
        if (auto* crt = cg.GetComponent<RectTransform>();
            crt && cg.ActiveSelf() && !cg.IsDestroyed()) {
            links_.children.push_back({child, crt});
        }
    }
    // Records which structure version the links describe; the cached pointers should be trusted
    // only while the scene still reports it.
    linksVersion_ = go.GetScene().StructureVersion();
}

// The product applies o first and this second, with x' = a*x + c*y + tx and y' = b*x + d*y + ty.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Affine2::Inverse(Affine2& out) const {
    float det = a * d - b * c;
    // A determinant near zero, as from a scale of 0 on one axis, has no usable inverse; out is
    // then left untouched.
    if (std::fabs(det) < 1e-12f) {
        return false;
    }
    float inv = 1.0f / det;
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    out = r;
    return true;
}

Affine2 Affine2::Rotate(float degrees) {
    if (degrees == 0.0f) {
        return {};
    }
    float r = degrees * Mathf::Deg2Rad;
    float cs = std::cos(r);
    float sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Vector2 RectTransform::AnchoredPosition() const {
    // Reading may first have to fold in a move made directly on the Transform, which changes
    // members, hence the cast.
    const_cast<RectTransform*>(this)->TakeExternalMove();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    TakeExternalMove();
    anchoredPosition_ = v;
    InputsChanged();
    // Move the Transform at once, so reads of the local position agree before the next pass.
    if (hasWritten_) {
        // anchorReference_ dates from the last ApplyLayout, so after an anchor change this
        // position is provisional until the next pass.
        Vector2 local = anchorReference_ + v;
        Vector3 p = transform().LocalPosition();
        transform().SetLocalPosition({local.x, local.y, p.z});
        // Without this, TakeExternalMove would take the write above for an outside move and add it
        // again.
        written_ = local;
    }
}

void RectTransform::Place(Vector2 anchor, Vector2 anchoredPosition, Vector2 size, Vector2 pivot) {
    anchorMin_ = anchor;
    anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = size;
    InputsChanged();
    SetAnchoredPosition(anchoredPosition);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // The anchors span the parent, so the delta is minus the insets: left 10 and right 30 in a
    // width of 200 leave 160. With a centred pivot the x offset below is 5 - 15 = -10.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    InputsChanged();
    // The pivot's offset from the blended anchor point that leaves those insets.
    SetAnchoredPosition(
        {left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y});
}

void RectTransform::SetWidth(float width) {
    // Adding the difference preserves the part of the width that comes from the anchors: a width
    // of 160 with delta -40, set to 180, gets delta -20. size_ follows at once, so a second call
    // before the next layout starts from the right width.
    sizeDelta_.x += width - size_.x;
    size_.x = width;
    InputsChanged();
}

void RectTransform::SetHeight(float height) {
    sizeDelta_.y += height - size_.y;
    size_.y = height;
    InputsChanged();
}

void RectTransform::TakeExternalMove() {
    if (!hasWritten_) {
        return;
    }
    Vector3 p = transform().LocalPosition();
    Vector2 now{p.x, p.y};
    if (now != written_) {
        // A Transform moved from x 50 to 58 adds 8 to the anchored x. written_ then catches up, so
        // the same move is not counted twice.
        anchoredPosition_ += now - written_;
        written_ = now;
        // Keeps the next ApplyLayout from taking its early exit.
        inputsChanged_ = true;
    }
}

namespace {
// Compares bit patterns, so 0.0 and -0.0 differ, which costs no more than a recomputation. The
// cast compiles only while Rect has the size of four 32-bit values.
bool SameBits(const Rect& a, const Rect& b) {
    return std::bit_cast<std::array<uint32_t, 4>>(a) == std::bit_cast<std::array<uint32_t, 4>>(b);
}
}  // namespace

void RectTransform::ApplyLayout(const Rect& parentRect, const Rect& safeAreaInParent) {
    // The same inputs as last time (the safe area is read only by a panel that fits it): the
    // size, the anchor reference and the local position it wrote stand.
    if (!inputsChanged_ && hasWritten_ && !fitSafeArea_ &&
        SameBits(parentRect, appliedParentRect_)) {
        // The position is checked as well, because a move made directly on the Transform sets no
        // flag here.
        const Vector3 p = transform().LocalPosition();
        if (p.x == written_.x && p.y == written_.y) {
            return;
        }
    }
    // Must precede the computation of local, or an outside move would be overwritten below and
    // lost.
    TakeExternalMove();
    if (fitSafeArea_ && parentRect.width > 0 && parentRect.height > 0) {
        // Expresses the safe area as anchors: 20 to 180 in a parent spanning 0 to 200 gives 0.1
        // and 0.9. Such a panel's own anchors, size delta and anchored position are replaced at
        // each full pass.
        anchorMin_ = {(safeAreaInParent.x - parentRect.x) / parentRect.width,
                      (safeAreaInParent.y - parentRect.y) / parentRect.height};
        anchorMax_ = {(safeAreaInParent.XMax() - parentRect.x) / parentRect.width,
                      (safeAreaInParent.YMax() - parentRect.y) / parentRect.height};
        sizeDelta_ = {0, 0};
        anchoredPosition_ = {0, 0};
    }
    Vector2 pmin = parentRect.Min();
    Vector2 psize = parentRect.Size();
    Vector2 a0{pmin.x + anchorMin_.x * psize.x, pmin.y + anchorMin_.y * psize.y};
    Vector2 a1{pmin.x + anchorMax_.x * psize.x, pmin.y + anchorMax_.y * psize.y};
    size_ = {a1.x - a0.x + sizeDelta_.x, a1.y - a0.y + sizeDelta_.y};
    // The pivot picks a point between the anchors. In a parent from 0 to 400, anchors 0.25 and
    // 0.75 span 100 to 300, so a pivot of 0.5 gives 200; a size delta of -20 makes the width 180.
    anchorReference_ = {a0.x + (a1.x - a0.x) * pivot_.x, a0.y + (a1.y - a0.y) * pivot_.y};
    Vector2 local = anchorReference_ + anchoredPosition_;
    Vector3 p = transform().LocalPosition();
    if (p.x != local.x || p.y != local.y) {
        // Layout owns x and y alone, so z is passed through.
        transform().SetLocalPosition({local.x, local.y, p.z});
    }
    written_ = local;
    hasWritten_ = true;
    inputsChanged_ = false;
    appliedParentRect_ = parentRect;
}

Affine2 RectTransform::LocalToParent() const {
    const Transform& t = transform();
    Vector3 p = t.LocalPosition();
    Vector3 s = t.LocalScale();
    float angle = t.LocalRotation().EulerZ();
    // Applied right to left: scale, rotate, then move, so the offset is neither scaled nor turned.
    return Affine2::Translate({p.x, p.y}) * Affine2::Rotate(angle) * Affine2::Scale({s.x, s.y});
}

const RectTransform::ParentMapping& RectTransform::MappingToParent() const {
    const Transform& t = transform();
    const Vector3 p = t.LocalPosition();
    const Quaternion q = t.LocalRotation();
    const Vector3 s = t.LocalScale();
    // The pose's bits are the cache key, so a Transform change needs no notification. The z of
    // position and scale is left out because LocalToParent does not use it.
    const std::array<uint32_t, 8> bits{std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y),
                                       std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                       std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w),
                                       std::bit_cast<uint32_t>(s.x), std::bit_cast<uint32_t>(s.y)};
    if (!mappingKept_ || bits != mappingPoseBits_) {
        mapping_.toParent = LocalToParent();
        // On failure mapping_.inverse keeps its earlier contents, so check invertible before using
        // it.
        mapping_.invertible = mapping_.toParent.Inverse(mapping_.inverse);
        mappingPoseBits_ = bits;
        mappingKept_ = true;
    }
    return mapping_;
}

bool RectTransform::ScreenToLocalPoint(Vector2 screen, Vector2& local) const {
    Affine2 inv;
    if (!toScreen_.Inverse(inv)) {
        return false;
    }
    local = inv.Apply(screen);
    return true;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    Rect r = LocalRect();
    // The same corner order as AddQuad expects: bottom-left, top-left, top-right, bottom-right.
    return {toScreen_.Apply({r.XMin(), r.YMin()}), toScreen_.Apply({r.XMin(), r.YMax()}),
            toScreen_.Apply({r.XMax(), r.YMax()}), toScreen_.Apply({r.XMax(), r.YMin()})};
}

Rect RectTransform::ScreenRect() const {
    auto c = ScreenCorners();
    // Starts from a real corner; starting from zero would stretch the box to the screen origin.
    // For a rotated element the result is its upright bounding box, larger than the element.
    Vector2 mn = c[0];
    Vector2 mx = c[0];
    for (const Vector2& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::MinMax(mn, mx);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    // Testing in local space stays exact under rotation. local is read only after a successful
    // conversion, so an element collapsed to zero scale is not hit.
    return ScreenToLocalPoint(screen, local) && LocalRect().Contains(local);
}

Canvas* RectTransform::GetCanvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

}  // namespace bh
