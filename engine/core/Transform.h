#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace hunt {

enum class Space { Self, World };

// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
class Transform : public Component {
    HUNT_COMPONENT(Transform)
public:
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;
    // Child by name, or by a relative path "Body/Head".
    Transform* find(std::string_view path) const;
    Transform* root() const;
    int siblingIndex() const;
    bool isChildOf(const Transform* other) const;  // true for itself too

    // Re-parent; keeps the world pose unless worldPositionStays is false. Null makes it a root.
    void setParent(Transform* parent, bool worldPositionStays = true);

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vector3 p) { localPosition_ = p; touch(); }
    void setLocalRotation(Quaternion q) { localRotation_ = q.normalized(); touch(); }
    void setLocalScale(Vector3 s) { localScale_ = s; touch(); }
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }
    void setPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void setForward(Vector3 f) { setRotation(Quaternion::lookRotation(f)); }

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const {
        return Quaternion::inverse(rotation()) * world;
    }

    void translate(Vector3 delta, Space space = Space::Self);
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    void lookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void lookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        lookAt(target.position(), worldUp);
    }

    // A rider (a camera on a projectile, say) gets off when a parent's hierarchy is destroyed:
    // it is made a root, keeping its world pose, and stays in the scene. Destroyed itself, it
    // goes as anything else does.
    bool detachesOnParentDestroy() const { return detachOnParentDestroy_; }
    void setDetachOnParentDestroy(bool detach) { detachOnParentDestroy_ = detach; }

    // Bumped on every change of this transform's local pose (not of its parents').
    uint32_t version() const { return version_; }

    static void describe(TypeBuilder<Transform>& t);

    // Engine internals.
    void detachChildInternal(Transform* child);

private:
    void touch() {
        ++version_;
        ++poseEpoch_;
    }

    // World rotations and scales are kept once worked out, for as long as no transform anywhere
    // has changed its pose or parent since (the colliders under an animal's bones ask for many of
    // the same parents one after another, and every collider asks for its scale every step): the
    // values are the ones the walk up the parents gives.
    static inline uint64_t poseEpoch_ = 1;
    mutable uint64_t rotationEpoch_ = 0, scaleEpoch_ = 0;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t version_ = 0;
    bool detachOnParentDestroy_ = false;
};

}  // namespace hunt
