#pragma once
#include <cstdint>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

namespace engine {

// Position, z rotation (degrees, counter-clockwise) and scale of an object relative to its parent.
// Every object has exactly one, created with it. UI layouts derive their own kind from it
// (GameObject::CreateWith<T> / ReplaceTransform<T>); the hierarchy itself lives in GameObject and
// is mirrored here for convenience.
class Transform : public Component {
public:
    Transform() = default;

    // ---- local pose -----------------------------------------------------------------------------
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    float LocalRotationZ() const { return _localRotationZ; }
    void SetLocalRotationZ(float degrees);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);

    // ---- world pose (through the parent chain; z adds up, rotation and scale compose) -----------
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float RotationZ() const;
    void SetRotationZ(float worldDegrees);
    Vector3 LossyScale() const;  // product of the scales up the chain
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // ---- hierarchy (forwards to the object) -----------------------------------------------------
    Transform* Parent() const;
    // worldPositionStays: keep the world pose (true) or the local numbers (false).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform& GetChild(int index) const;  // 0 <= index < ChildCount()
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    Transform* Find(std::string_view path) const;     // "a/b/c" below this one, inactive included
    bool IsChildOf(const Transform& ancestor) const;  // true also for itself

    // Drops every cached world frame.
    static void NotePosesChanged() {
        ++s_poseGeneration;
        ++s_depthGeneration;
        ++s_poseChanges;
    }
    // Moves on with every change of any transform's pose or place in the hierarchy: while it
    // holds, every world frame computed before still stands.
    static uint64_t PoseChanges() { return s_poseChanges; }
    // Moves on whenever some transform's own z changes (a world z changes with it or with the
    // hierarchy), so what sorts by depth can tell it still holds.
    static uint64_t DepthGeneration() { return s_depthGeneration; }
    // Drops the cached world frames of this transform and everything below it (a new parent, or
    // a transform swapped in under existing children).
    void DropWorldPoses() const;

    // Called when the transform replaces another (ReplaceTransform): take over its pose.
    virtual void CopyPoseFrom(const Transform& other);

protected:
    virtual void OnLocalPoseChanged() {}
    // The object's components changed: one was added, enabled, disabled or destroyed.
    virtual void OnComponentsChanged() {}
    // The object's children changed: one joined, left or moved among its siblings.
    virtual void OnChildrenChanged() {}

public:
    // The world frame: x' = a x + c y + tx, y' = b x + d y + ty, z' = z + dz.
    struct World {
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, z = 0;
        // As TransformPoint (in double, as the frame is kept).
        Vector3 Apply(Vector3 local) const {
            const double x = local.x, y = local.y;
            return {static_cast<float>(a * x + c * y + tx), static_cast<float>(b * x + d * y + ty),
                    static_cast<float>(z + local.z)};
        }
    };
    // The frame TransformPoint maps through: one lookup for several points.
    World WorldFrame() const { return WorldOf(this); }
    // Names the world frame's current value: it changes whenever the frame is computed anew,
    // so whatever was derived from the frame under one stamp still holds while it is the same.
    // 0 while caches are off (nothing derived may be kept then).
    uint64_t WorldStamp() const {
        if (_worldGeneration != s_poseGeneration) (void)WorldOf(this);
        return _worldGeneration == s_poseGeneration ? _worldStamp : 0;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;

    static World WorldOf(const Transform* t);
    void PoseChanged();
    // A new parent: drops the frames computed through the old one. A dropped frame has none
    // cached below it, so a subtree dropped already (a pooled object's) costs nothing.
    void DropFramesThroughParent() const;
    void DropWorldPoses(bool all) const;

    // World frames are cached per transform: the draw pass reads thousands of poses between
    // changes. A frame is valid while its generation is the current one; a pose change drops
    // the frames of its own subtree only. A dropped frame always has dropped frames below it
    // (a frame is only computed after its parent's), so dropping stops at one already dropped.
    static inline uint64_t s_poseGeneration = 1;
    static inline uint64_t s_worldStamps = 0;
    static inline uint64_t s_depthGeneration = 1;
    static inline uint64_t s_poseChanges = 1;
    mutable World _world;
    mutable uint64_t _worldGeneration = 0;
    mutable uint64_t _worldStamp = 0;

    Vector3 _localPosition;
    float _localRotationZ = 0.0f;
    Vector3 _localScale = Vector3::One();
};

}  // namespace engine
