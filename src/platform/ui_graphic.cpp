/*
 * Builds an indexed triangle list, cut into batches that share one texture and one clip rectangle.
 * AddQuad and AddFan ask BatchFor for the batch to extend, then append vertices and indices and
 * raise its indexCount, so a batch's indices stay contiguous. The free functions give objects the
 * RectTransform that graphics rely on.
 */
#include "platform/ui_graphic.h"

namespace bh {

// Only the last batch can be extended, which keeps the drawing order: textures A, B, A give three
// batches. The reference goes stale when another batch is added.
UiDrawBatch& UiDrawContext::BatchFor(const std::shared_ptr<const UiTexture>& texture) {
    if (!list_.batches.empty()) {
        UiDrawBatch& last = list_.batches.back();
        if (last.texture == texture && last.clip.x == clip_.x && last.clip.y == clip_.y &&
            last.clip.width == clip_.width && last.clip.height == clip_.height) {
            return last;
        }
    }
    UiDrawBatch b;
    b.texture = texture;
    b.clip = clip_;
    b.indexOffset = uint32_t(list_.indices.size());
    list_.batches.push_back(b);
    return list_.batches.back();
}

void UiDrawContext::AddQuad(const std::shared_ptr<const UiTexture>& texture,
                            const std::array<Vector2, 4>& pos, const std::array<Vector2, 4>& uv,
                            const Color& color) {
    if (color.a <= 0.0f) {
        return;
    }
    // Must come before the indices are appended, because a new batch takes the current index count
    // as its offset.
    UiDrawBatch& batch = BatchFor(texture);
    auto base = uint32_t(list_.vertices.size());
    for (int i = 0; i < 4; ++i) {
        list_.vertices.push_back({pos[size_t(i)], uv[size_t(i)], color});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        list_.indices.push_back(base + i);
    }
    batch.indexCount += 6;
}

void UiDrawContext::AddFan(const std::shared_ptr<const UiTexture>& texture,
                           const std::vector<Vector2>& pos, const std::vector<Vector2>& uv,
                           const Color& color) {
    if (color.a <= 0.0f || pos.size() < 3) {
        return;
    }
    UiDrawBatch& batch = BatchFor(texture);
    auto base = uint32_t(list_.vertices.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        // uv is read at each index of pos, so it must be at least as long.
        list_.vertices.push_back({pos[i], uv[i], color});
    }
    // Five points give three triangles: (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (uint32_t i = 1; i + 1 < pos.size(); ++i) {
        list_.indices.push_back(base);
        list_.indices.push_back(base + i);
        list_.indices.push_back(base + i + 1);
        batch.indexCount += 3;
    }
}

GameObject& CreateUiObject(Scene& scene, std::string name, Transform* parent) {
    GameObject& go = scene.CreateGameObject(std::move(name), parent);
    go.SetLayer(Layers::UI);
    go.AddComponent<RectTransform>();
    return go;
}

RectTransform& EnsureRectTransform(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) {
        return *rt;
    }
    return object.AddComponent<RectTransform>();
}

}  // namespace bh
