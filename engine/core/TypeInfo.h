#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldType.h"
#include "engine/core/Value.h"

namespace hunt {

class Component;
class Routine;

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    // Address of the field inside its owner (a Component* for component types, the record itself
    // for records).
    std::function<void*(void*)> address;
};

// A process-wide static field of a class, declared in its describe (or describeStatics) beside
// the class's own fields; registering the class hands it to Statics.
struct StaticFieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    void* address = nullptr;
    // Returns what puts the field back to the value it holds at this call.
    std::function<void()> (*resetToNow)(void* address) = nullptr;
};

enum class ParamKind { None, Int, Float, Bool, Text, Object };

struct OperationInfo {
    std::string name;
    ParamKind param = ParamKind::None;
    bool routine = false;  // returns a Routine, which the caller starts
    // Owner as for FieldInfo::address. Returns the Routine for routine operations, else empty.
    std::function<Routine(void*, const Value&)> call;
};

// The one description of a component or record class: its name, how to make one, its declared
// data fields, its named operations and its statics. Built once from the class's describe
// function. A holder of statics only (HUNT_STATICS) has statics and nothing else.
class TypeInfo {
public:
    std::string name;
    bool component = false;
    bool staticsOnly = false;  // not a type scene files can name
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types and records
    std::function<bool(const Component*)> isInstance;    // components: dynamic type test
    // Which per-frame hooks the class overrides; the engine only calls those.
    bool hasFixedUpdate = true, hasUpdate = true, hasLateUpdate = true;
    bool hasVisibilityHooks = false;  // onBecameVisible or onBecameInvisible
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<StaticFieldInfo> statics;

    const FieldInfo* findField(std::string_view n) const {
        for (const FieldInfo& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OperationInfo* findOperation(std::string_view n) const {
        for (const OperationInfo& o : operations)
            if (o.name == n) return &o;
        return nullptr;
    }
};

}  // namespace hunt
