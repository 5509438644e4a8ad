#pragma once
#include <unordered_map>

namespace hunt {

class GameObject;
class Object;
class Scene;
class Transform;
struct FieldType;

// Copies a hierarchy into a scene without running any lifecycle call: objects with their names,
// tags, layers, active flags and local poses, components with their declared fields. References
// that point inside the copied hierarchy are remapped to the copies.
class Cloner {
public:
    static GameObject* cloneInto(const GameObject& original, Scene& scene, Transform* parent);

private:
    using Map = std::unordered_map<const Object*, Object*>;
    static GameObject* copyObjects(const GameObject& original, Scene& scene, Transform* parent,
                                   Map& map);
    static void copyField(const FieldType& type, void* dst, const void* src, const Map& map);
};

}  // namespace hunt
