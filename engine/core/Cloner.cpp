/*
 * Copies a game object hierarchy in two passes and builds Engine::instantiate on top of that. The
 * first pass creates the copied objects and components and records each original with its copy in
 * a map; the second copies the component fields and uses the map to redirect references. The map
 * has to be complete before the second pass, since a field may point at an object that comes later
 * in the hierarchy. Lifecycle calls start only when instantiate hands the finished copy to
 * objectActivated().
 */
#include "engine/core/Cloner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace hunt {

GameObject* Cloner::copyObjects(const GameObject& original, Scene& scene, Transform* parent,
                                Map& map) {
    GameObject* copy = scene.createObjectInternal(original.name(), parent);
    map[&original] = copy;
    map[original.transform()] = copy->transform();
    copy->setTag(original.tag());
    copy->setLayer(original.layer());
    // Raw flag: no lifecycle runs while copying.
    copy->setActiveInternal(original.activeSelf());
    Transform* t = copy->transform();
    const Transform* o = original.transform();
    t->setLocalPosition(o->localPosition());
    t->setLocalRotation(o->localRotation());
    t->setLocalScale(o->localScale());
    for (const auto& c : original.components()) {
        // The transform came with the new object and is already mapped. A component that is being
        // destroyed gets no copy, so references to it keep pointing at the original.
        if (c.get() == original.transform() || c->engineState().destroying) continue;
        const TypeInfo* type = c->typeInfo();
        if (!type->create) {
            Log::error("cannot copy a " + type->name + ": it has no default constructor");
            continue;
        }
        Component* cc = copy->addComponentInternal(type->create());
        cc->setEnabledInternal(c->enabled());
        map[c.get()] = cc;
    }
    for (Transform* child : o->children()) copyObjects(*child->gameObject(), scene, t, map);
    return copy;
}

// Copies one value by its described type and calls itself for array elements and record fields, so
// that references nested at any depth are remapped.
void Cloner::copyField(const FieldType& type, void* dst, const void* src, const Map& map) {
    switch (type.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            Object* target = type.getRef(src);
            auto it = map.find(target);
            // A reference from one copied child to another ends at the copy; one to an object
            // outside the hierarchy, or a null one, is kept as it is.
            type.setRef(dst, it != map.end() ? it->second : target);
            return;
        }
        case FieldKind::Array: {
            size_t n = type.size(src);
            type.resize(dst, n);
            for (size_t i = 0; i < n; ++i)
                copyField(*type.element, type.at(dst, i), type.at(const_cast<void*>(src), i), map);
            return;
        }
        case FieldKind::Record: {
            // The record is assigned whole first, which leaves its references on the originals;
            // the loop then goes over the described fields again to remap them.
            type.assign(dst, src);
            for (const FieldInfo& f : type.type()->fields)
                copyField(*f.type, f.address(dst), f.address(const_cast<void*>(src)), map);
            return;
        }
        default:
            type.assign(dst, src);
    }
}

GameObject* Cloner::cloneInto(const GameObject& original, Scene& scene, Transform* parent) {
    Map map;
    GameObject* root = copyObjects(original, scene, parent, map);
    for (const auto& [from, to] : map) {
        auto* src = dynamic_cast<const Component*>(from);
        // The map also holds game objects and transforms. Their state was set directly in
        // copyObjects(), so only other components have fields to copy here.
        if (!src || dynamic_cast<const Transform*>(src)) continue;
        auto* dst = static_cast<Component*>(to);
        for (const FieldInfo& f : src->typeInfo()->fields)
            copyField(*f.type, f.address(static_cast<Component*>(dst)),
                      f.address(const_cast<Component*>(src)), map);
    }
    return root;
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : activeScene();
    if (!scene) scene = persistent_.get();
    GameObject* copy = Cloner::cloneInto(original, *scene, parent);
    copy->setName(original.name() + "(Clone)");
    // Comes last, so that awake and onEnable already see the final name, fields and parent.
    objectActivated(copy);
    return copy;
}

GameObject* Engine::instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : activeScene();
    if (!scene) scene = persistent_.get();
    // Created at the top level of the parent's scene and attached only after the position and
    // rotation are set.
    GameObject* copy = Cloner::cloneInto(original, *scene, nullptr);
    copy->setName(original.name() + "(Clone)");
    copy->transform()->setPosition(position);
    copy->transform()->setRotation(rotation);
    if (parent) copy->transform()->setParent(parent, true);
    objectActivated(copy);
    return copy;
}

}  // namespace hunt
