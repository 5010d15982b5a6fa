// Matrices, meshes and the built-in shapes of platform/render.h.
#include <atomic>
#include <cmath>

#include "platform/render.h"

namespace bh {

namespace detail {

// Ids start at 1 and each call takes the next one, so 0 is not handed out and can mean no
// resource. The counter is atomic, so calls from several threads still get different ids.
uint64_t NextRenderResourceId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace detail

// Builds translate * rotate * scale: a point is scaled first, then rotated, then moved. q must
// have unit length, since the 1 - 2 * (...) terms give a pure rotation just for such a quaternion.
// Row 3 is not written here and keeps what a default Matrix4x4 holds.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x,
          wy = w * y, wz = w * z;
    // Each of the first three columns is the image of one axis, multiplied by that axis's scale.
    // For a quarter turn about z, z = w = 0.7071, so zz = wz = 0.5 and column 0 is (0, 1, 0) *
    // s.x: the x axis lands on y.
    r.At(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.At(1, 0) = (2 * (xy + wz)) * s.x;
    r.At(2, 0) = (2 * (xz - wy)) * s.x;
    r.At(0, 1) = (2 * (xy - wz)) * s.y;
    r.At(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.At(2, 1) = (2 * (yz + wx)) * s.y;
    r.At(0, 2) = (2 * (xz + wy)) * s.z;
    r.At(1, 2) = (2 * (yz - wx)) * s.z;
    r.At(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

// With column vectors, a * b applies b first and then a, so a parent's matrix goes on the left.
// The sums go to a separate matrix because both operands are still being read.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += At(row, k) * o.At(k, col);
            }
            r.At(row, col) = sum;
        }
    }
    return r;
}

// Treats p as (x, y, z, 1) and divides by the resulting w, which a projection matrix needs. For a
// matrix whose bottom row is 0, 0, 0, 1, w is 1 and MultiplyPoint3x4 gives the same point with
// less work.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    if (w == 0) {
        w = 1e-20f;
    }
    return {x / w, y / w, z / w};
}

// Ignores the bottom row and does no divide, so it suits affine matrices such as those TRS makes,
// not projections.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out column 3, so translation does not affect a direction. Scale still does: the result is
// not normalised, and under uneven scale a surface normal would need a different matrix.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

// Works out the sixteen cofactors, already transposed, and divides them by the determinant. The
// same formula holds whether m is stored by rows or by columns, because transposing before or
// after inverting gives the same matrix.
Matrix4x4 Matrix4x4::Inverse() const {
    const auto& a = m;
    std::array<float, 16> inv{};
    // Each entry is the signed determinant of the 3x3 block left when one row and one column are
    // struck out. Here the first of each goes, which is why none of a[0] to a[4], a[8] or a[12]
    // appears.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands the determinant along a[0] to a[3], reusing the four cofactors that belong to them.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A matrix that flattens space has no inverse, and the default matrix is returned in its
    // place, with no other sign to the caller. A uniform scale s has the determinant s * s * s:
    // 0.001 gives 1e-9 and is inverted, while 1e-11 gives 1e-33 and counts as singular.
    if (std::fabs(det) < 1e-30f) {
        return r;
    }
    for (size_t i = 0; i < 16; ++i) {
        r.m[i] = inv[i] / det;
    }
    return r;
}

// The caller must know that the bottom row is 0, 0, 0, 1. This is not checked, and for a
// projection matrix the result would be wrong.
Matrix4x4 Matrix4x4::InverseAffine() const {
    // Inverse()'s cofactors with a[3] = a[7] = a[11] = 0 and a[15] = 1: the terms those make
    // zero are left out and the others are summed in the same order, so every sum and every
    // quotient is the one Inverse() works out.
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] - a[9] * a[6];
    inv[4] = -a[4] * a[10] + a[8] * a[6];
    inv[8] = a[4] * a[9] - a[8] * a[5];
    // All six terms stay here, and in inv[13] and inv[14], because each holds a[12], a[13] or
    // a[14], the translation, and none of the elements taken as zero.
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] + a[9] * a[2];
    inv[5] = a[0] * a[10] - a[8] * a[2];
    inv[9] = -a[0] * a[9] + a[8] * a[1];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] - a[5] * a[2];
    inv[6] = -a[0] * a[6] + a[4] * a[2];
    inv[10] = a[0] * a[5] - a[4] * a[1];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    // This is the 3x3 determinant again, so after the division it comes to 1, but for rounding. It
    // is worked out rather than written as 1 to keep the result equal to that of Inverse().
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8];
    Matrix4x4 r;
    if (std::fabs(det) < 1e-30f) {
        return r;
    }
    for (size_t i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15}) {
        r.m[i] = inv[i] / det;
    }
    // The loop skips these three, whose cofactors would be sums of zeros. Setting them also avoids
    // the -0 that dividing zero by a negative determinant gives.
    r.m[3] = r.m[7] = r.m[11] = 0;
    return r;
}

// Takes finished geometry, so the bounds and the submesh list are ready as soon as the mesh
// exists.
Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices,
           std::vector<SubMesh> subMeshes)
    : id_(detail::NextRenderResourceId()), name_(std::move(name)) {
    Set({std::move(vertices), std::move(indices), std::move(subMeshes)});
}

// Keeps the recipe alone: no geometry exists until Make() runs it, so a mesh that is not drawn
// costs little.
Mesh::Mesh(std::string name, std::function<Geometry()> build)
    : id_(detail::NextRenderResourceId()), name_(std::move(name)), build_(std::move(build)) {}

// Needs a build_ that is still set, since calling an empty std::function throws. The recipe is
// moved to a local first and the member cleared, so it can run once, and whatever it captured is
// released when this returns.
void Mesh::Make() const {
    std::function<Geometry()> build = std::move(build_);
    build_ = nullptr;
    Set(build());
}

// Both ways of making a mesh end here. The method is const because a lazily built mesh gets its
// geometry while callers hold it as const.
void Mesh::Set(Geometry geometry) const {
    vertices_ = std::move(geometry.vertices);
    indices_ = std::move(geometry.indices);
    subMeshes_ = std::move(geometry.subMeshes);
    // An empty list means one submesh over all indices: 36 indices give {0, 36}. Even a mesh
    // without indices gets {0, 0}, so subMeshes_ has at least one entry after this.
    if (subMeshes_.empty()) {
        subMeshes_.push_back({0, uint32_t(indices_.size())});
    }
    // The bounds start from a real vertex, not from zero, or a mesh lying away from the origin
    // would have bounds stretched to reach it. Without vertices they are left as they were.
    if (!vertices_.empty()) {
        boundsMin_ = boundsMax_ = vertices_[0].position;
        for (const auto& v : vertices_) {
            boundsMin_ = {std::min(boundsMin_.x, v.position.x),
                          std::min(boundsMin_.y, v.position.y),
                          std::min(boundsMin_.z, v.position.z)};
            boundsMax_ = {std::max(boundsMax_.x, v.position.x),
                          std::max(boundsMax_.y, v.position.y),
                          std::max(boundsMax_.z, v.position.z)};
        }
    }
}

namespace {

// Collects vertices and triangles; every triangle is turned to face along its vertex normals.
struct MeshBuilder {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;

    // Returns the index to use in Triangle() and Quad(). Equal vertices are not merged, which is
    // what lets neighbouring faces have their own normals.
    uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        vertices.push_back({p, n, uv});
        return uint32_t(vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& va = vertices[a];
        const auto& vb = vertices[b];
        const auto& vc = vertices[c];
        // The length of the cross product is twice the triangle's area and its direction depends
        // on the order of the corners, so this one vector serves both tests below.
        Vector3 cross = Vector3::Cross(vb.position - va.position, vc.position - va.position);
        if (cross.SqrMagnitude() < 1e-14f) {
            return;  // degenerate (poles of a sphere)
        }
        // Callers may therefore list corners in either direction. On the +x box face the corners
        // (0.5, -0.5, -0.5), (0.5, -0.5, 0.5), (0.5, 0.5, 0.5) give the cross product (-1, 0, 0),
        // against the normal, so b and c are exchanged.
        if (Vector3::Dot(cross, va.normal + vb.normal + vc.normal) < 0) {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners must go round the edge, since the split runs from a to c. Each half is tested by
    // itself, so a quad with two corners at a pole still yields its one real triangle.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Closes the run of indices added since the last submesh. An empty run is not recorded, so
    // calling this twice, or before a part that adds nothing, does no harm.
    void EndSubMesh() {
        uint32_t start =
            subMeshes.empty() ? 0 : subMeshes.back().indexOffset + subMeshes.back().indexCount;
        if (indices.size() > start) {
            subMeshes.push_back({start, uint32_t(indices.size()) - start});
        }
    }
    // Moves the collected data into the mesh, so the builder is used up afterwards.
    std::shared_ptr<const Mesh> Build(std::string name) {
        EndSubMesh();
        return std::make_shared<Mesh>(std::move(name), std::move(vertices), std::move(indices),
                                      std::move(subMeshes));
    }
};

// A cube of side 1 about the origin. Each face has four vertices of its own, 24 in all, because a
// corner shared by three faces would need three different normals.
std::shared_ptr<const Mesh> BuildBox() {
    MeshBuilder b;
    struct Face {
        Vector3 n, u, v;
    } faces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        Vector3 c = f.n * 0.5f;
        uint32_t i0 = b.Add(c - f.u * 0.5f - f.v * 0.5f, f.n, {0, 0});
        uint32_t i1 = b.Add(c + f.u * 0.5f - f.v * 0.5f, f.n, {1, 0});
        uint32_t i2 = b.Add(c + f.u * 0.5f + f.v * 0.5f, f.n, {1, 1});
        uint32_t i3 = b.Add(c - f.u * 0.5f + f.v * 0.5f, f.n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Build("box");
}

// A sphere of diameter 1, with rings from the top pole (i = 0) down to the bottom one. It has 13
// rings of 21 vertices, 273 in all.
std::shared_ptr<const Mesh> BuildSphere() {
    MeshBuilder b;
    const int stacks = 12, slices = 20;
    for (int i = 0; i <= stacks; ++i) {
        float t = Mathf::PI * float(i) / float(stacks);
        // The last column repeats the first at u = 1. If the two were shared, the texture would
        // run backwards across the final slice.
        for (int j = 0; j <= slices; ++j) {
            float p = 2 * Mathf::PI * float(j) / float(slices);
            Vector3 n{std::sin(t) * std::cos(p), std::cos(t), std::sin(t) * std::sin(p)};
            b.Add(n * 0.5f, n, {float(j) / float(slices), 1 - float(i) / float(stacks)});
        }
    }
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            // A ring takes slices + 1 = 21 indices, so for i = 1, j = 0 the quad is 21, 42, 43,
            // 22. Half of each quad touching a pole has no area, and Triangle() drops it.
            uint32_t a = uint32_t(i * (slices + 1) + j);
            uint32_t c = uint32_t((i + 1) * (slices + 1) + j);
            b.Quad(a, c, c + 1, a + 1);
        }
    }
    return b.Build("sphere");
}

// The outline of a capsule of radius 0.5 and height 2, from y = -1 to y = 1, as (radius, height)
// pairs in the bottom-to-top order Lathe() needs.
std::vector<Vector2> CapsuleProfile() {
    std::vector<Vector2> p;
    const int steps = 6;
    for (int i = 0; i <= steps; ++i) {  // bottom hemisphere, pole up to the equator
        float a = -Mathf::PI / 2 + Mathf::PI / 2 * float(i) / float(steps);
        p.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
    }
    // The top hemisphere repeats the equator at y = 0.5. The segment from (0.5, -0.5) to (0.5,
    // 0.5) between the two loops is the straight side.
    for (int i = 0; i <= steps; ++i) {
        float a = Mathf::PI / 2 * float(i) / float(steps);
        p.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    return p;
}

}  // namespace

// Turns the profile about the y axis, with x as the radius and y as the height. The profile must
// run upwards: the side normals and the directions of the two caps both rest on that.
std::shared_ptr<const Mesh> Mesh::Lathe(const std::vector<Vector2>& profile, int segments,
                                        std::string name) {
    MeshBuilder b;
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    const size_t n = profile.size();
    if (n < 2) {
        return b.Build(std::move(name));
    }
    float minY = profile.front().y, maxY = profile.front().y;
    for (const auto& p : profile) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // A flat profile has no height to spread v over; dividing by 1 makes v 0 everywhere and avoids
    // 0 / 0.
    float spanY = maxY - minY > 0 ? maxY - minY : 1;
    for (size_t k = 0; k < n; ++k) {
        // The slope comes from the neighbours on both sides, or from the one there is at an end,
        // which smooths the shading along the profile. Turned by 90 degrees it points outwards:
        // for the cylinder t = (0, 2) gives (2, 0), normalised to (1, 0).
        Vector2 t = profile[std::min(k + 1, n - 1)] - profile[k == 0 ? 0 : k - 1];
        Vector2 n2{t.y, -t.x};
        float len = n2.Magnitude();
        n2 = len > 0 ? n2 / len : Vector2{1, 0};
        for (int j = 0; j <= segments; ++j) {
            float a = 2 * Mathf::PI * float(j) / float(segments);
            float c = std::cos(a), s = std::sin(a);
            b.Add({profile[k].x * c, profile[k].y, profile[k].x * s}, {n2.x * c, n2.y, n2.x * s},
                  {float(j) / float(segments), (profile[k].y - minY) / spanY});
        }
    }
    const uint32_t ring = uint32_t(segments + 1);
    for (uint32_t k = 0; k + 1 < n; ++k) {
        for (uint32_t j = 0; j < uint32_t(segments); ++j) {
            uint32_t a = k * ring + j, c = (k + 1) * ring + j;
            b.Quad(a, c, c + 1, a + 1);
        }
    }
    // The side ends its submesh here so that the caps form a second one. With 24 segments the
    // cylinder gets {0, 144} for the side and {144, 144} for both caps.
    b.EndSubMesh();
    auto cap = [&](const Vector2& p, float ny) {
        // A profile that ends on the axis is closed already, as at a capsule's poles. Such a shape
        // has a single submesh.
        if (p.x <= 0) {
            return;
        }
        // A cap cannot reuse the side's ring, because its normals point straight up or down and
        // its texture is laid out as a disc.
        uint32_t centre = b.Add({0, p.y, 0}, {0, ny, 0}, {0.5f, 0.5f});
        uint32_t first = uint32_t(b.vertices.size());
        for (int j = 0; j <= segments; ++j) {
            float a = 2 * Mathf::PI * float(j) / float(segments);
            b.Add({p.x * std::cos(a), p.y, p.x * std::sin(a)}, {0, ny, 0},
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (uint32_t j = 0; j < uint32_t(segments); ++j) {
            // Both caps use the same corner order; Triangle() turns it to suit ny.
            b.Triangle(centre, first + j, first + j + 1);
        }
    };
    cap(profile.front(), -1);
    cap(profile.back(), 1);
    return b.Build(std::move(name));
}

// Built on the first call and then shared by every caller, as are the shapes below. C++ makes the
// set-up of a local static happen once even if threads race for it.
std::shared_ptr<const Mesh> Mesh::Box() {
    static const std::shared_ptr<const Mesh> mesh = BuildBox();
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Sphere() {
    static const std::shared_ptr<const Mesh> mesh = BuildSphere();
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Cylinder() {
    // Two points suffice for a cylinder of radius 0.5 and height 2, as Lathe() closes both ends.
    static const std::shared_ptr<const Mesh> mesh = Lathe({{0.5f, -1}, {0.5f, 1}}, 24, "cylinder");
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Capsule() {
    static const std::shared_ptr<const Mesh> mesh = Lathe(CapsuleProfile(), 20, "capsule");
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Quad() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        MeshBuilder b;
        // The quad faces -z and has no back side. Its corners as listed would face +z, so
        // Triangle() stores them as 0, 2, 1 and 0, 3, 2.
        Vector3 n{0, 0, -1};
        uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
        uint32_t i1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
        uint32_t i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
        uint32_t i3 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
        return b.Build("quad");
    }();
    return mesh;
}

}  // namespace bh
