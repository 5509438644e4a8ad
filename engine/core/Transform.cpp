/*
 * Works out world poses from local ones and moves transforms about the hierarchy. Local position,
 * rotation and scale are what is stored; the world setters convert through the parent and end in
 * the local setters, which bump the shared pose epoch. World rotation and scale are cached against
 * that epoch, so a change to one transform makes the cached values of all others stale too, while
 * world position is walked up the parents on each call. setParent changes links, scene and active
 * state in an order that matters.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace hunt {

void Transform::describe(TypeBuilder<Transform>&) {}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    // Each round matches one part of the path against the direct children, the first of equal
    // names winning, with no return to a later namesake if a deeper part is missing. "Body/Head"
    // leaves "Head" after the first round and nothing after the second. An empty path gives this
    // transform.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// The child keeps its local pose, so a caller that wants its world pose kept reads it before this
// call, as setParent does.
void Transform::detachChildInternal(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    GameObject::structureChanged();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(this)) return;  // would make a cycle
    GameObject* self = gameObject();
    if (self->destroyingInternal() || (parent && parent->gameObject()->destroyingInternal())) {
        Log::warning("'" + self->name() + "' cannot change parent while a destruction is under way");
        return;
    }
    if (parent && self->scene() && self->scene()->running() && parent->gameObject()->scene() &&
        !parent->gameObject()->scene()->running()) {
        Log::warning("'" + self->name() + "' cannot move under '" + parent->gameObject()->name() +
                     "': that object is in a template or a scene that is not running");
        return;
    }
    // Moving into or out of an inactive hierarchy disables or enables the object's components.
    GameObject* obj = gameObject();
    Engine* engine = Engine::currentOrNull();
    const bool wasActive = obj->activeInHierarchy();
    const bool willBeActive = obj->activeSelf() && (!parent || parent->gameObject()->activeInHierarchy());
    // Runs while the object still hangs under its old parent. The counterpart, objectActivated,
    // waits until the new parent, scene and pose are in place.
    if (engine && wasActive && !willBeActive) engine->objectDeactivating(obj);
    // Read before the links change: afterwards these calls would answer for the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) parent_->detachChildInternal(this);
    parent_ = parent;
    // World rotation and scale cached under the old parent must not outlive that link.
    ++poseEpoch_;
    if (parent) parent->children_.push_back(this);
    GameObject::structureChanged();
    // A hierarchy lives in one scene: the child and its own children move to the parent's.
    if (parent) {
        Scene* from = obj->scene();
        Scene* to = parent->gameObject()->scene();
        if (from && to && from != to) to->adoptInternal(from->releaseHierarchyInternal(obj));
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // A world scale of 2 under a parent scale of 4 becomes a local scale of 0.5. On an axis
        // where the parent's scale is 0 the world value is taken over as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    touch();
    if (engine && !wasActive && willBeActive) engine->objectActivated(obj);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    // The epoch starts at 1 and the cache mark at 0, so the first call computes. The recursion
    // fills the caches of the parents on the way up, and siblings asking next find them ready.
    if (rotationEpoch_ != poseEpoch_) {
        worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        rotationEpoch_ = poseEpoch_;
    }
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (scaleEpoch_ != poseEpoch_) {
        worldScale_ = Vector3::scale(parent_->lossyScale(), localScale_);
        scaleEpoch_ = poseEpoch_;
    }
    return worldScale_;
}

void Transform::setPosition(Vector3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to get the
    // local one back.
    setLocalRotation(parent_ ? Quaternion::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::transformPoint(Vector3 local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position (5,0,0), the local
    // point (1,0,0) lands on (7,0,0) in the parent's space.
    Vector3 p = localRotation_ * Vector3::scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    // Undoes transformPoint in reverse order, outermost parent first.
    Vector3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vector3 d = Quaternion::inverse(localRotation_) * (p - localPosition_);
    // A zero scale flattens the axis and cannot be undone, so that coordinate comes back as 0.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {div(d.x, localScale_.x), div(d.y, localScale_.y), div(d.z, localScale_.z)};
}

void Transform::translate(Vector3 delta, Space space) {
    if (space == Space::Self)
        setPosition(position() + rotation() * delta);
    else
        setPosition(position() + delta);
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
    Quaternion q = Quaternion::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = Quaternion::angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::angleAxis(degrees, axis);
    // Turns the offset from the pivot: position (3,0,0) around (1,0,0) by 180 degrees about the y
    // axis gives (-1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays
    // as it was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(dir, worldUp));
}

}  // namespace hunt
