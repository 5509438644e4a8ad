/*
 * Turns C++ member pointers into type-erased descriptions that can be read, written and called by
 * name. A class's staticType builds its TypeInfo on the first call and keeps it: makeTypeInfo
 * fills in the component facts, then hands a TypeBuilder to the class's describe, which appends
 * fields, operations and statics. The stored lambdas take the owner as void* and cast it back
 * through self, so callers must pass exactly the pointer kind that TypeInfo asks for. Operation
 * arguments arrive as a Value and are converted to the parameter type at the call.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace hunt {

class GameObject;
class Asset;

namespace detail {
// For Ref<GameObject> fields, without needing GameObject complete here.
bool setGameObjectRef(void* ref, Object* target);
Object* getGameObjectRef(const void* ref);
}  // namespace detail

// Declares a plain struct as a record: a nested value with its own declared fields.
#define HUNT_RECORD(T)                                                              \
public:                                                                             \
    static const ::hunt::TypeInfo& staticType() {                                  \
        static const ::hunt::TypeInfo info = ::hunt::makeTypeInfo<T>(#T);          \
        return info;                                                               \
    }

// Declares a class that holds process-wide statics and nothing else (no instance, no scene
// type). Its statics are listed in a describeStatics function; registering the class with
// TypeRegistry::add hands them to Statics:
//   class DamageManager {
//       HUNT_STATICS(DamageManager)
//   public:
//       static int KilledAnimal;
//       static void describeStatics(hunt::TypeBuilder<DamageManager>& t) {
//           t.staticField("KilledAnimal", &DamageManager::KilledAnimal);
//       }
//   };
#define HUNT_STATICS(T)                                                             \
public:                                                                             \
    static const ::hunt::TypeInfo& staticType() {                                  \
        static const ::hunt::TypeInfo info = ::hunt::makeStaticsInfo<T>(#T);       \
        return info;                                                               \
    }

// Fills a TypeInfo from a class's describe function:
//   static void describe(TypeBuilder<Gun>& t) {
//       t.field("fireRate", &Gun::fireRate).op("Shoot", &Gun::Shoot);
//       t.staticField("instance", &Gun::instance);
//   }
template <class C>
class TypeBuilder {
public:
    // Decides what an owner's void* stands for: a Component* for component classes, the object
    // itself for the rest.
    static constexpr bool isComponent = std::is_base_of_v<Component, C>;

    // Keeps a reference and writes straight into it, so the TypeInfo must outlive the builder.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // "type" and "enabled" are taken in scene files (the component's type and enabled flag).
    template <class F, class Owner>
    TypeBuilder& field(const char* name, F Owner::*member) {
        // Owner is deduced from the member pointer and may be a base of C when the field is
        // inherited.
        static_assert(std::is_base_of_v<Owner, C>, "field of another class");
        FieldInfo f;
        f.name = name;
        f.type = FieldTypeOf<F>::get();
        f.address = [member](void* owner) -> void* { return &(self(owner)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A static of the class: the console reaches it as "Class.name", and Statics::reset() puts it
    // back to the value it held when the class was registered.
    template <class F>
    TypeBuilder& staticField(const char* name, F* address) {
        StaticFieldInfo s;
        s.name = name;
        s.type = FieldTypeOf<F>::get();
        s.address = address;
        // The lambda captures nothing and so fits a plain function pointer; F is known from the
        // template. The function it returns holds a copy of the value at that moment: a static
        // that is 3 then and 9 later goes back to 3. F must therefore be copyable.
        s.resetToNow = [](void* a) -> std::function<void()> {
            F* p = static_cast<F*>(a);
            return [p, initial = *p] { *p = initial; };
        };
        info_.statics.push_back(std::move(s));
        return *this;
    }

    template <class R, class Owner>
    TypeBuilder& op(const char* name, R (Owner::*fn)()) {
        static_assert(std::is_base_of_v<Owner, C>, "operation of another class");
        OperationInfo o;
        o.name = name;
        o.routine = std::is_same_v<R, Routine>;
        // The Value is ignored, and param stays None. A routine operation hands its Routine back
        // for the caller to start; any other runs to its end here, its result is dropped and an
        // empty Routine is returned.
        o.call = [fn](void* owner, const Value&) -> Routine {
            if constexpr (std::is_same_v<R, Routine>) {
                return (self(owner)->*fn)();
            } else {
                (self(owner)->*fn)();
                return Routine();
            }
        };
        info_.operations.push_back(std::move(o));
        return *this;
    }

    template <class R, class Owner, class A>
    TypeBuilder& op(const char* name, R (Owner::*fn)(A)) {
        static_assert(std::is_base_of_v<Owner, C>, "operation of another class");
        using P = std::remove_cvref_t<A>;
        OperationInfo o;
        o.name = name;
        o.routine = std::is_same_v<R, Routine>;
        // P is the parameter without const and reference, so a const std::string& parameter counts
        // as Text just like std::string.
        o.param = paramKind<P>();
        o.call = [fn](void* owner, const Value& v) -> Routine {
            if constexpr (std::is_same_v<R, Routine>) {
                return (self(owner)->*fn)(convert<P>(v));
            } else {
                (self(owner)->*fn)(convert<P>(v));
                return Routine();
            }
        };
        info_.operations.push_back(std::move(o));
        return *this;
    }

    // Takes over the fields and operations of a base class that has its own describe (not its
    // statics: those belong to the base class).
    template <class Base>
    TypeBuilder& inherit() {
        static_assert(std::is_base_of_v<Base, C>);
        const TypeInfo& base = Base::staticType();
        // Copied at the place of the call. Lookups by name return the first match, so a field
        // declared before inherit hides a base field of the same name. For components the base's
        // accessors still fit, because they too start from a Component*.
        info_.fields.insert(info_.fields.end(), base.fields.begin(), base.fields.end());
        info_.operations.insert(info_.operations.end(), base.operations.begin(),
                                base.operations.end());
        return *this;
    }

private:
    // A void* may only be cast back to the type it was made from. Going through Component* first
    // lets the second cast adjust the address when Component is not at the start of C.
    static C* self(void* owner) {
        if constexpr (isComponent)
            return static_cast<C*>(static_cast<Component*>(owner));
        else
            return static_cast<C*>(owner);
    }

    template <class P>
    static constexpr ParamKind paramKind() {
        // bool is tested first because it is also an integral type and would otherwise be reported
        // as Int.
        if constexpr (std::is_same_v<P, bool>) return ParamKind::Bool;
        else if constexpr (std::is_integral_v<P>) return ParamKind::Int;
        else if constexpr (std::is_floating_point_v<P>) return ParamKind::Float;
        else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>)
            return ParamKind::Text;
        else if constexpr (std::is_pointer_v<P>) return ParamKind::Object;
        else static_assert(sizeof(P) == 0, "unsupported operation parameter");
    }

    template <class P>
    static P convert(const Value& v) {
        // Keeps the same order of tests as paramKind. For pointers the dynamic_cast gives null
        // when the object is of another class, so an operation that takes an object must expect
        // null.
        if constexpr (std::is_same_v<P, bool>) return v.asBool();
        else if constexpr (std::is_integral_v<P>) return static_cast<P>(v.asInt());
        else if constexpr (std::is_floating_point_v<P>) return static_cast<P>(v.asFloat());
        else if constexpr (std::is_same_v<P, std::string>) return v.asText();
        else if constexpr (std::is_same_v<P, std::string_view>) return std::string_view(textOf(v));
        else return dynamic_cast<P>(v.asObject());
    }
    static const std::string& textOf(const Value& v) {
        // Gives a string_view parameter some storage that outlives the conversion. The view holds
        // until the next such conversion on this thread, so an operation that needs the text for
        // longer copies it.
        thread_local std::string scratch;
        scratch = v.asText();
        return scratch;
    }

    TypeInfo& info_;
};

template <class T>
TypeInfo makeTypeInfo(const char* name) {
    TypeInfo info;
    info.name = name;
    if constexpr (std::is_base_of_v<Component, T>) {
        info.component = true;
        // True for classes derived from T as well, and false for null.
        info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        // A hook that no class between Component and T overrides keeps Component's member type.
        info.hasFixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
        info.hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        info.hasLateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
        // One flag covers both hooks, so overriding either of them sets it.
        info.hasVisibilityHooks = !std::is_same_v<decltype(&T::onBecameVisible), void (Component::*)()> ||
                                  !std::is_same_v<decltype(&T::onBecameInvisible), void (Component::*)()>;
        // Otherwise create stays empty, and whoever makes components by name has to test it first.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    // describe is optional. One inherited from a base takes TypeBuilder<Base>& and does not match
    // here, so a derived class needs its own describe, with inherit, to show the base's fields.
    if constexpr (requires(TypeBuilder<T>& b) { T::describe(b); }) {
        TypeBuilder<T> builder(info);
        T::describe(builder);
    }
    return info;
}

template <class T>
TypeInfo makeStaticsInfo(const char* name) {
    static_assert(requires(TypeBuilder<T>& b) { T::describeStatics(b); },
                  "a HUNT_STATICS class lists its statics in describeStatics");
    TypeInfo info;
    info.name = name;
    // Keeps the class out of the registry's table of names, while its statics are still handed on.
    info.staticsOnly = true;
    TypeBuilder<T> builder(info);
    T::describeStatics(builder);
    return info;
}

template <class T>
const FieldType* FieldTypeOf<Ref<T>, void>::get() {
    // One description per T, built on first use and kept, so the returned pointer can be stored.
    static const FieldType t = [] {
        FieldType f = detail::plain<Ref<T>>(FieldKind::ObjectRef);
        if constexpr (std::is_same_v<T, GameObject>) {
            f.kind = FieldKind::ObjectRef;
        } else if constexpr (std::is_same_v<T, Component>) {
            f.kind = FieldKind::ComponentRef;  // any component
        } else if constexpr (std::is_base_of_v<Component, T>) {
            f.kind = FieldKind::ComponentRef;
            // Looked up later, not now: a component with a Ref to its own class gets here while
            // its staticType is still being built, and calling it again at that point would
            // re-enter the same static's initialisation.
            f.type = [] { return &T::staticType(); };
        } else {
            static_assert(std::is_base_of_v<Asset, T>, "Ref to an unsupported type");
            f.kind = FieldKind::AssetRef;
            f.assetKind = T::assetKindName();
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            // GameObject is only declared here, so its conversions to and from Object go through
            // functions defined elsewhere.
            f.getRef = &detail::getGameObjectRef;
            f.setRef = &detail::setGameObjectRef;
        } else {
            f.getRef = [](const void* p) -> Object* { return static_cast<const Ref<T>*>(p)->get(); };
            f.setRef = [](void* p, Object* o) {
                T* typed = dynamic_cast<T*>(o);
                // An object of the wrong class is refused and the old reference stays. Null passes
                // and clears the reference.
                if (o && !typed) return false;
                *static_cast<Ref<T>*>(p) = Ref<T>(typed);
                return true;
            };
        }
        return f;
    }();
    return &t;
}

}  // namespace hunt
