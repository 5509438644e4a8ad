#pragma once
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace hunt {

class TypeInfo;
class Component;
class GameObject;
class Asset;

enum class FieldKind {
    Int, Float, Double, Bool, Text, Vector2, Vector3, Quaternion, Color, Rect,
    Enum, ObjectRef, ComponentRef, AssetRef, Record, Array
};

// Names of an enumeration's values, 0 upward. Specialise through HUNT_ENUM_NAMES.
struct EnumInfo {
    std::vector<std::string> names;
};
template <class E>
struct EnumNames {
    static const EnumInfo* get() { return nullptr; }
};
#define HUNT_ENUM_NAMES(E, ...)                                         \
    template <>                                                         \
    struct hunt::EnumNames<E> {                                         \
        static const ::hunt::EnumInfo* get() {                          \
            static const ::hunt::EnumInfo info{{__VA_ARGS__}};          \
            return &info;                                               \
        }                                                               \
    }

// How one declared field is stored, in a form the loader, the copier and the console can use
// without knowing the C++ type.
struct FieldType {
    FieldKind kind;
    // ComponentRef: the referenced component type (may be an engine base such as Component);
    // Record: the record's field table.
    const TypeInfo* (*type)() = nullptr;
    // AssetRef: the asset kind's name ("Material", "AudioClip", "Prefab", ...).
    const char* assetKind = nullptr;
    const EnumInfo* enumInfo = nullptr;
    size_t enumSize = 0;
    // Array: element type and access.
    const FieldType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    // Every kind: plain assignment of one stored value to another.
    void (*assign)(void* dst, const void* src) = nullptr;
    // References: read and write the target; setRef returns false when the object has the wrong type.
    Object* (*getRef)(const void*) = nullptr;
    bool (*setRef)(void*, Object*) = nullptr;
};

template <class T, class = void>
struct FieldTypeOf;

namespace detail {
template <class T>
void assignAs(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}
template <class T>
constexpr FieldType plain(FieldKind k) {
    FieldType t{k};
    t.assign = &assignAs<T>;
    return t;
}
template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(&T::staticType)>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
}  // namespace detail

#define HUNT_PLAIN_FIELD(T, K)                                   \
    template <>                                                  \
    struct FieldTypeOf<T> {                                      \
        static const FieldType* get() {                          \
            static const FieldType t = detail::plain<T>(K);      \
            return &t;                                           \
        }                                                        \
    };
HUNT_PLAIN_FIELD(int, FieldKind::Int)
HUNT_PLAIN_FIELD(float, FieldKind::Float)
HUNT_PLAIN_FIELD(double, FieldKind::Double)
HUNT_PLAIN_FIELD(bool, FieldKind::Bool)
HUNT_PLAIN_FIELD(std::string, FieldKind::Text)
HUNT_PLAIN_FIELD(Vector2, FieldKind::Vector2)
HUNT_PLAIN_FIELD(Vector3, FieldKind::Vector3)
HUNT_PLAIN_FIELD(Quaternion, FieldKind::Quaternion)
HUNT_PLAIN_FIELD(Color, FieldKind::Color)
HUNT_PLAIN_FIELD(Rect, FieldKind::Rect)
#undef HUNT_PLAIN_FIELD

template <class E>
struct FieldTypeOf<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(sizeof(E) == sizeof(int), "reflected enumerations are int-sized");
    static const FieldType* get() {
        static const FieldType t = [] {
            FieldType f = detail::plain<E>(FieldKind::Enum);
            f.enumInfo = EnumNames<E>::get();
            f.enumSize = sizeof(E);
            return f;
        }();
        return &t;
    }
};

// Ref<GameObject>, Ref<SomeComponent>, Ref<SomeAsset>.
template <class T>
struct FieldTypeOf<Ref<T>, void> {
    static const FieldType* get();
};

template <class T>
struct FieldTypeOf<std::vector<T>, void> {
    static const FieldType* get() {
        static const FieldType t = [] {
            FieldType f = detail::plain<std::vector<T>>(FieldKind::Array);
            f.element = FieldTypeOf<T>::get();
            f.size = [](const void* v) { return static_cast<const std::vector<T>*>(v)->size(); };
            f.resize = [](void* v, size_t n) { static_cast<std::vector<T>*>(v)->resize(n); };
            f.at = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(v))[i]; };
            return f;
        }();
        return &t;
    }
};

// Records: plain structs that declare HUNT_RECORD and a describe function.
template <class T>
struct FieldTypeOf<T, std::enable_if_t<std::is_class_v<T> && detail::HasDescribe<T>::value &&
                                       !std::is_base_of_v<Object, T>>> {
    static const FieldType* get() {
        static const FieldType t = [] {
            FieldType f = detail::plain<T>(FieldKind::Record);
            f.type = [] { return &T::staticType(); };
            return f;
        }();
        return &t;
    }
};

}  // namespace hunt
