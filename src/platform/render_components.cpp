// Mesh renderers, cameras, particle systems and trails of platform/render.h.
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui_canvas.h"

namespace bh {

// --- MeshRenderer ----------------------------------------------------------------------------

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)) {
    // A null material adds no slot: shared_ stays empty, SharedMaterial returns null, and
    // GetMaterials supplies a default when it is first asked.
    if (material) {
        shared_.push_back(std::move(material));
    }
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const {
    return shared_.empty() ? nullptr : shared_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterials(material ? std::vector<std::shared_ptr<Material>>{std::move(material)}
                                : std::vector<std::shared_ptr<Material>>{});
}

// Clearing instances_ makes the next GetMaterials clone from the new list. Property changes made
// on the old instances are lost to this renderer, and a reference obtained earlier from
// GetMaterial or GetMaterials must not be used after this call.
void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    shared_ = std::move(materials);
    instances_.clear();
}

// The first call clones each shared material into instances_ and later calls return those same
// clones, so a change made through them affects this renderer and not others that use the shared
// material. Code that only reads can use SharedMaterial and avoid the clones.
const std::vector<std::shared_ptr<Material>>& MeshRenderer::GetMaterials() {
    if (instances_.empty()) {
        if (shared_.empty()) {
            shared_.push_back(Material::Create("Default-Material", Color::White()));
        }
        for (const auto& m : shared_) {
            // A null entry becomes a default material instead of being skipped, so instance i
            // still corresponds to shared material i.
            instances_.push_back(m ? m->Clone()
                                   : Material::Create("Default-Material", Color::White()));
        }
    }
    return instances_;
}

Material& MeshRenderer::GetMaterial() {
    // front() is valid because GetMaterials adds a default when the shared list is empty.
    return *GetMaterials().front();
}

// --- Camera ----------------------------------------------------------------------------------

Camera* Camera::Main(const Scene& scene) {
    // The answer depends on the scene's structure only (activity, enabled flags, tags, order),
    // so the scene keeps it until that changes.
    Scene::KeptLookup& kept = scene.MainCameraLookup();
    // A null answer is kept as well, so a scene with no usable camera does not repeat the search
    // until its structure changes.
    if (kept.version == scene.StructureVersion()) {
        return static_cast<Camera*>(kept.value.Get());
    }
    // With at most one candidate among the scene's cameras it is the answer; with more, the
    // hierarchy order decides.
    Camera* only = nullptr;
    int candidates = 0;
    for (const Handle<Component>& h : scene.ListedComponents()) {
        Camera* c = detail::ComponentCast<Camera>(h.Get());
        if (c && !c->IsDestroyed() && c->IsActiveAndEnabled() && !c->drawsOverCanvas) {
            only = c;
            ++candidates;
        }
    }
    // Tags are not looked at here: a lone camera wins even without the MainCamera tag. With zero
    // candidates, only is still null and that is what gets stored.
    if (candidates <= 1) {
        kept.version = scene.StructureVersion();
        kept.value = only;
        return only;
    }
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    // The first tagged camera ends the loop; an untagged one is merely remembered, since a tagged
    // one may still follow. With untagged A, tagged B and tagged C in that order, the result is B.
    for (Camera* c : scene.FindObjectsOfType<Camera>()) {
        if (!c->IsActiveAndEnabled() || c->drawsOverCanvas) {
            continue;
        }
        if (c->gameObject().CompareTag("MainCamera")) {
            tagged = c;
            break;
        }
        if (!first) {
            first = c;
        }
    }
    Camera* main = tagged ? tagged : first;
    kept.version = scene.StructureVersion();
    kept.value = main;
    return main;
}

void Camera::SetPixelSize(int width, int height) {
    // Both sides are at least 1, so Aspect cannot divide by zero. Once set, this size takes
    // precedence over the screen size in PixelWidth and PixelHeight.
    pixelSize_ = std::make_pair(std::max(width, 1), std::max(height, 1));
}

int Camera::PixelWidth() const {
    return pixelSize_ ? pixelSize_->first : std::max(GetEngine().GetInput().Screen().width, 1);
}

int Camera::PixelHeight() const {
    return pixelSize_ ? pixelSize_->second : std::max(GetEngine().GetInput().Screen().height, 1);
}

float Camera::Aspect() const {
    return float(PixelWidth()) / float(PixelHeight());
}

// Searches from the camera's own object upwards and returns the nearest one holding a Canvas. Null
// means either that the camera does not draw over a canvas or that it has none above it; in the
// second case Draws rejects every renderer.
const GameObject* Camera::OverCanvas() const {
    if (!drawsOverCanvas) {
        return nullptr;
    }
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        if (t->gameObject().GetComponent<Canvas>()) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

bool Camera::Draws(const Component& renderer) const {
    const int layer = renderer.gameObject().Layer();
    // Layer n is bit n of cullingMask, so layer 5 tests the value 32. The range test comes first
    // because shifting a 32-bit value by 32 or more is undefined; a layer outside 0 to 31 is not
    // culled by the mask.
    if (layer >= 0 && layer < 32 && (cullingMask & (1u << uint32_t(layer))) == 0) {
        return false;
    }
    if (!drawsOverCanvas) {
        return true;
    }
    const GameObject* canvas = OverCanvas();
    return canvas && renderer.transform().IsChildOf(canvas->transform());
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    // View space: x right, y up, z forward (the distance in front of the camera).
    const uint64_t version = transform().Version();
    // There are two levels of reuse. An unchanged transform version returns at once; a changed
    // version still keeps the matrix if the world pose comes out with identical bits, which saves
    // the inversion.
    if (viewKept_ && version == viewVersion_) {
        return view_;
    }
    const Transform::Pose pose = transform().WorldPose();
    const Vector3 position = pose.position;
    const Quaternion rotation = pose.rotation;
    // Bits are compared instead of floats because NaN never equals itself, which would force a
    // rebuild on each version change, and because 0 and -0 would count as equal.
    const std::array<uint32_t, 7> bits{
        std::bit_cast<uint32_t>(position.x), std::bit_cast<uint32_t>(position.y),
        std::bit_cast<uint32_t>(position.z), std::bit_cast<uint32_t>(rotation.x),
        std::bit_cast<uint32_t>(rotation.y), std::bit_cast<uint32_t>(rotation.z),
        std::bit_cast<uint32_t>(rotation.w)};
    if (!viewKept_ || bits != viewPoseBits_) {
        view_ = Matrix4x4::TRS(position, rotation, Vector3::One()).InverseAffine();
        viewPoseBits_ = bits;
        viewKept_ = true;
    }
    // Stored even when the matrix was kept, so the next call can take the short path above.
    viewVersion_ = version;
    return view_;
}

float Camera::Focal() const {
    // Compared bit for bit, so that every field of view (-0, NaN) gives what it always gave.
    const uint32_t bits = std::bit_cast<uint32_t>(fieldOfView);
    if (!focalKept_ || bits != focalFovBits_) {
        // This is the cotangent of half the vertical field of view: 90 degrees gives 1, and 60
        // degrees gives about 1.73, a narrower view and so a larger image.
        focal_ = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        focalFovBits_ = bits;
        focalKept_ = true;
    }
    return focal_;
}

// The last row copies view z into w, so the later divide by w gives perspective with z forward.
// Depth then runs from -1 at the near plane to 1 at the far plane: with n = 1 and fa = 3 the terms
// are 2 and -3, so z = 1 gives (2 - 3) / 1 = -1 and z = 3 gives (6 - 3) / 3 = 1. The two planes
// must differ.
Matrix4x4 Camera::ProjectionMatrix() const {
    float f = Focal();
    float n = nearClipPlane, fa = farClipPlane;
    Matrix4x4 p;
    p.m.fill(0);
    p.At(0, 0) = f / Aspect();
    p.At(1, 1) = f;
    p.At(2, 2) = (fa + n) / (fa - n);
    p.At(2, 3) = -2 * fa * n / (fa - n);
    p.At(3, 2) = 1;
    return p;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 v = WorldToCameraMatrix().MultiplyPoint3x4(world);
    float f = Focal();
    // Only the divisor is kept away from zero. The returned z is the real view depth, so callers
    // can recognise a point behind the camera by its negative z; its x and y come out mirrored.
    float z = std::fabs(v.z) < 1e-7f ? 1e-7f : v.z;
    float ndcX = v.x * f / Aspect() / z;
    float ndcY = v.y * f / z;
    return {0.5f + 0.5f * ndcX, 0.5f + 0.5f * ndcY, v.z};
}

// Undoes WorldToViewportPoint for the depth in viewport.z, measured along the camera's forward
// axis and not along the slanted ray. The point (0.5, 0.5, d) lies d units straight ahead.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float f = Focal();
    float d = viewport.z;
    Vector3 v{(viewport.x * 2 - 1) * d * Aspect() / f, (viewport.y * 2 - 1) * d / f, d};
    return transform().Position() + transform().Rotation() * v;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 vp = WorldToViewportPoint(world);
    return {vp.x * float(PixelWidth()), vp.y * float(PixelHeight()), vp.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(
        {screen.x / float(PixelWidth()), screen.y / float(PixelHeight()), screen.z});
}

// Unprojects the same pixel at two depths one unit apart and takes the direction between them. The
// ray therefore starts on the near plane, not at the camera's position.
Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    Vector3 far = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
    return {origin, (far - origin).Normalized()};
}

// --- ParticleSystem --------------------------------------------------------------------------

ParticleSystem::ParticleSystem(const ParticleSystemDef& def)
    : def_(def), rng_(def.seed ? def.seed : 1) {}

void ParticleSystem::Awake() {
    if (def_.playOnAwake) {
        Play();
    }
}

void ParticleSystem::Update() {
    Simulate(GetTime().deltaTime);
}

void ParticleSystem::Play() {
    // Calling this on a running system changes nothing; the clock and the emission carry restart
    // only after it has stopped.
    if (!playing_) {
        playing_ = true;
        time_ = 0;
        emitCarry_ = 0;
    }
}

// Without clear, the live particles stay and Simulate keeps moving and ageing them until they
// expire; only emission ends.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitCarry_ = 0;
    if (clear) {
        particles_.clear();
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
    // Expired particles go first so that they do not use up places under the limit. If too many
    // remain, those at the end of the list are dropped.
    std::erase_if(particles, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (particles.size() > size_t(std::max(def_.maxParticles, 0))) {
        particles.resize(size_t(std::max(def_.maxParticles, 0)));
    }
    particles_ = std::move(particles);
}

// Takes the low 24 bits, which a float holds exactly, so the result is at least 0 and always below
// 1. The state must not be zero, since xorshift would then stay at zero; the constructor replaces
// a zero seed with 1.
float ParticleSystem::Random01() {
    // xorshift32: each system has its own sequence, independent of the game's randomness.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ & 0xffffff) / float(0x1000000);
}

void ParticleSystem::EmitOne() {
    // At the limit this returns before drawing random numbers, so a dropped particle does not
    // advance the sequence. A negative limit counts as zero.
    if (particles_.size() >= size_t(std::max(def_.maxParticles, 0))) {
        return;
    }
    Particle p;
    float phi = Random01() * 2 * Mathf::PI;
    // The direction tilts away from the local y axis by up to spreadAngle, so an angle of 0 sends
    // particles straight along the object's up direction.
    float theta = Random01() * def_.spreadAngle * Mathf::Deg2Rad;
    Vector3 local{std::sin(theta) * std::cos(phi), std::cos(theta),
                  std::sin(theta) * std::sin(phi)};
    Quaternion rotation = transform().Rotation();
    Vector3 origin = transform().Position();
    if (def_.shapeRadius > 0) {
        // The offset lies in a cube of half-size shapeRadius along the world axes; the object's
        // rotation does not turn it.
        Vector3 r{Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1};
        origin += r * def_.shapeRadius;
    }
    p.position = origin;
    p.velocity = rotation * local * def_.startSpeed;
    p.startColor = p.color = def_.startColor;
    p.startSize = p.size = def_.startSize;
    // The lower bound keeps the division by startLifetime in Simulate away from zero.
    p.startLifetime = p.remainingLifetime = std::max(def_.startLifetime, 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    dt *= def_.simulationSpeed;
    if (dt <= 0) {
        return;
    }
    const float gravity = 9.81f * def_.gravityModifier;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        // Velocity changes before position, so the move already includes this step's gravity.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        float t = 1 - Mathf::Clamp01(p.remainingLifetime / p.startLifetime);
        p.color = Color::Lerp(p.startColor, def_.endColor, t);
        p.size = p.startSize * Mathf::LerpUnclamped(1, def_.endSizeFactor, t);
    }
    // Ageing and removal come before emission, so expired particles free their places for new
    // ones, and new particles begin with their full lifetime.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (!playing_) {
        return;
    }
    // A run that is not looping emits only for what is left of its duration.
    float emitTime = def_.looping ? dt : std::clamp(def_.duration - time_, 0.0f, dt);
    time_ += dt;
    // The fraction of a particle is carried to the next step, so the rate holds at any frame
    // length: 10 per second over 0.25 s gives 2.5, which emits 2 and carries 0.5. The carry is
    // used up even when EmitOne drops a particle at the limit.
    emitCarry_ += def_.rateOverTime * emitTime;
    while (emitCarry_ >= 1) {
        emitCarry_ -= 1;
        EmitOne();
    }
    if (time_ >= def_.duration) {
        if (def_.looping) {
            // Keeps the overshoot instead of restarting at zero: a duration of 2 with time_ at 2.5
            // continues from 0.5. The lower bound avoids a zero divisor.
            time_ = std::fmod(time_, std::max(def_.duration, 1e-3f));
        } else {
            playing_ = false;
        }
    }
}

// --- TrailRenderer ---------------------------------------------------------------------------

void TrailRenderer::DropOlderThan(double now) {
    // Points are appended in time order, so the oldest is at the front and the loop can stop at
    // the first one that is young enough.
    while (!points_.empty() && now - points_.front().time > double(time)) {
        points_.pop_front();
    }
}

void TrailRenderer::Sample(const Vector3& position, double now) {
    DropOlderThan(now);
    // A trail that stands still gains no points while its old ones expire, so it shrinks. Once it
    // is empty, the next sample is added whatever the distance.
    if (points_.empty() ||
        Vector3::Distance(points_.back().position, position) >= minVertexDistance) {
        points_.push_back({position, now});
    }
}

void TrailRenderer::LateUpdate() {
    if (emitting) {
        Sample(transform().Position(), GetTime().time);
    } else {
        // With emission off the existing points still have to expire, or the trail would stay
        // frozen in place.
        DropOlderThan(GetTime().time);
    }
}

}  // namespace bh
