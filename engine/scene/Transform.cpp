/*
 * Composes local poses up the parent chain into world frames and caches each frame on its
 * transform until a pose change drops it. The local setters store their value and then go through
 * PoseChanged, which invalidates the cached subtree and calls the virtual hook. The world setters
 * first convert into the parent's terms, then call the local ones. Hierarchy calls forward to the
 * owning object.
 */
#include "engine/scene/Transform.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// x' = a x + c y + tx,  y' = b x + d y + ty
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales first, then turns, then moves. Position (5, 0), 90 degrees and scale (2, 1) give
    // about a=0, b=2, c=-1, d=0, so the local point (1, 0) lands at (5, 2).
    static Affine Local(Vector3 position, float degrees, Vector3 scale) {
        const double r = degrees * std::numbers::pi / 180.0;
        // Unturned transforms (most) skip the trigonometry: cos(±0) is 1 and sin(±0) is ±0 exactly.
        const double cs = r == 0.0 ? 1.0 : std::cos(r), sn = r == 0.0 ? r : std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }
    Affine Then(const Affine& inner) const {  // this applied after inner
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    Vector2 Apply(double x, double y) const {
        return {static_cast<float>(a * x + c * y + tx), static_cast<float>(b * x + d * y + ty)};
    }
    // A collapsed (zero-scale) parent has no inverse: points then map to its origin.
    Vector2 ApplyInverse(double x, double y) const {
        const double det = a * d - b * c;
        // The limit is absolute: a uniform scale of 0.001 has determinant 1e-6 and still inverts,
        // while 1e-7 gives 1e-14 and counts as collapsed.
        if (std::abs(det) < 1e-12) return {0.0f, 0.0f};
        const double px = x - tx, py = y - ty;
        return {static_cast<float>((d * px - c * py) / det), static_cast<float>((-b * px + a * py) / det)};
    }
};

Affine AffineOf(const Transform::World& w) { return {w.a, w.b, w.c, w.d, w.tx, w.ty}; }

}  // namespace

Transform::World Transform::WorldOf(const Transform* t) {
    if (t == nullptr) return {};
    const bool cached = GameObject::CachesEnabled();
    // The climb ends at the nearest ancestor with a current frame, or above a root, where the null
    // case supplies the identity.
    if (cached && t->_worldGeneration == s_poseGeneration) return t->_world;
    const World parent = WorldOf(t->Parent());
    const Affine a = AffineOf(parent).Then(Affine::Local(t->_localPosition, t->_localRotationZ, t->_localScale));
    // Depth is a plain sum that scale leaves alone: parent z 3 with scale 2 and local z 1 give 4.
    const World world{a.a, a.b, a.c, a.d, a.tx, a.ty, parent.z + t->_localPosition.z};
    if (cached) {
        t->_world = world;
        t->_worldGeneration = s_poseGeneration;
        // Incremented before use, so real stamps start at 1 and 0 stays free for WorldStamp's
        // uncached answer.
        t->_worldStamp = ++s_worldStamps;
    }
    return world;
}

void Transform::PoseChanged() {
    ++s_poseChanges;
    // Dropping comes before the hook, so an override that reads the world pose gets one built from
    // the new numbers.
    DropWorldPoses(false);
    OnLocalPoseChanged();
}

void Transform::DropFramesThroughParent() const {
    ++s_poseChanges;
    DropWorldPoses(false);
}

void Transform::DropWorldPoses() const {
    ++s_poseChanges;
    // A transform just swapped in has no current frame while its children may still hold theirs,
    // so this walk must not stop early.
    DropWorldPoses(true);
}

void Transform::DropWorldPoses(bool all) const {
    if (!all && _worldGeneration != s_poseGeneration) return;
    _worldGeneration = 0;
    for (const GameObject* child : GetGameObject()._children) child->_transform->DropWorldPoses(all);
}

void Transform::SetLocalPosition(Vector3 p) {
    // Compares bits, so -0 and 0 count as different and an identical NaN as unchanged. Moves in x
    // and y alone leave the depth counter as it was.
    if (std::bit_cast<uint32_t>(p.z) != std::bit_cast<uint32_t>(_localPosition.z)) ++s_depthGeneration;
    _localPosition = p;
    PoseChanged();
}

void Transform::SetLocalRotationZ(float degrees) {
    _localRotationZ = degrees;
    PoseChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    PoseChanged();
}

Vector3 Transform::Position() const { return TransformPoint(Vector3::Zero()); }

void Transform::SetPosition(Vector3 world) {
    // Local numbers are relative to the parent: under an unturned parent at x 10 with scale 2,
    // world x 14 is stored as 2.
    const World parent = WorldOf(Parent());
    const Vector2 local = AffineOf(parent).ApplyInverse(world.x, world.y);
    SetLocalPosition({local.x, local.y, static_cast<float>(world.z - parent.z)});
}

// Adds the stored angles without wrapping: 270 under 180 reads 450.
float Transform::RotationZ() const {
    float degrees = _localRotationZ;
    for (const Transform* p = Parent(); p != nullptr; p = p->Parent()) degrees += p->_localRotationZ;
    return degrees;
}

void Transform::SetRotationZ(float worldDegrees) {
    const Transform* parent = Parent();
    SetLocalRotationZ(worldDegrees - (parent != nullptr ? parent->RotationZ() : 0.0f));
}

Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    for (const Transform* p = Parent(); p != nullptr; p = p->Parent()) {
        s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
    }
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return WorldOf(this).Apply(local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const World frame = WorldOf(this);
    const Vector2 xy = AffineOf(frame).ApplyInverse(world.x, world.y);
    return {xy.x, xy.y, static_cast<float>(world.z - frame.z)};
}

Transform* Transform::Parent() const {
    GameObject* parent = GetGameObject().Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GetGameObject().SetParent(parent != nullptr ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return GetGameObject().ChildCount(); }
Transform& Transform::GetChild(int index) const { return GetGameObject().GetChild(index).GetTransform(); }
int Transform::GetSiblingIndex() const { return GetGameObject().GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { GetGameObject().SetSiblingIndex(index); }
void Transform::SetAsFirstSibling() { GetGameObject().SetAsFirstSibling(); }
void Transform::SetAsLastSibling() { GetGameObject().SetAsLastSibling(); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = GetGameObject().FindChild(path);
    return found != nullptr ? &found->GetTransform() : nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->Parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Writes the fields directly so that PoseChanged runs once, with the whole pose in place. The
// depth counter advances even if z is equal.
void Transform::CopyPoseFrom(const Transform& other) {
    _localPosition = other._localPosition;
    ++s_depthGeneration;
    _localRotationZ = other._localRotationZ;
    _localScale = other._localScale;
    PoseChanged();
}

}  // namespace engine
