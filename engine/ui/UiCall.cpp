/*
 * Runs a call that scene data describes by name. invoke finds the target object, then the
 * component and its operation, picks the argument by the operation's parameter kind and hands both
 * to the component. Names are looked up on each invoke and nothing is cached, so edits to the
 * record take effect at the next call. Lookups that fail are logged through fail and return false.
 */
#include "engine/ui/UiCall.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace hunt {
namespace {

void fail(const Component* owner, const std::string& why) {
    // The owner is named by object path, '#' and type name; a null owner is logged as "ui".
    std::string who = owner ? owner->gameObject()->path() + "#" + owner->typeInfo()->name : "ui";
    Log::error(who + ": " + why);
}

Value staticArgument(const UiCall& call, ParamKind kind) {
    switch (kind) {
        case ParamKind::None:
            return {};
        case ParamKind::Int:
            return call.intArgument;
        case ParamKind::Float:
            return call.floatArgument;
        case ParamKind::Bool:
            return call.boolArgument;
        case ParamKind::Text:
            return call.stringArgument;
        case ParamKind::Object:
            // A set component reference wins over objectArgument, which is used only when there is
            // none.
            if (call.componentArgument) return Value(call.componentArgument.get());
            return Value(call.objectArgument.get());
    }
    return {};
}

// The event's value in the parameter's kind; Value's own conversions do numbers and bools.
Value eventArgument(const Value& v, ParamKind kind) {
    switch (kind) {
        case ParamKind::None:
            return {};
        case ParamKind::Int:
            return v.asInt();
        case ParamKind::Float:
            return v.asFloat();
        case ParamKind::Bool:
            return v.asBool();
        case ParamKind::Text:
            return v.asText();
        case ParamKind::Object:
            return v;
    }
    return {};
}

}  // namespace

bool UiCall::invoke(const Value& eventValue, const Component* owner) const {
    GameObject* obj = target.get();
    if (!obj) {
        fail(owner, "bound call '" + operation + "' has no target object");
        return false;
    }
    // useEventValue is on by default, so an event without a value has to fall back to the stored
    // argument: with intArgument = 2, an int operation then receives 2.
    const bool passEvent = useEventValue && !eventValue.isNone();
    // Handled before the registry lookup, because here the call acts on the object itself and not
    // on one of its components.
    if (component == "GameObject") {
        if (operation != "SetActive") {
            fail(owner, "GameObject has no bindable operation '" + operation + "'");
            return false;
        }
        // boolArgument starts as false, so a binding that sets no argument deactivates the object
        // when the event brings no value.
        obj->setActive(passEvent ? eventValue.asBool() : boolArgument);
        return true;
    }

    Component* comp = nullptr;
    const OperationInfo* op = nullptr;
    if (component.empty()) {
        for (const auto& c : obj->components()) {
            // A component already being destroyed is passed over, so a later one with the same
            // operation can still take the call.
            if (c->engineState().destroying) continue;
            // The assignment is intended: op keeps the operation of the first component that has
            // it, and its parameter kind is needed below.
            if ((op = c->typeInfo()->findOperation(operation))) {
                comp = c.get();
                break;
            }
        }
        if (!comp) {
            fail(owner,
                 "no component of '" + obj->path() + "' has an operation '" + operation + "'");
            return false;
        }
    } else {
        const TypeInfo* type = TypeRegistry::global().find(component);
        if (!type) {
            fail(owner, "unknown component type '" + component + "'");
            return false;
        }
        comp = obj->getComponent(*type);
        if (!comp) {
            fail(owner, "'" + obj->path() + "' has no " + component);
            return false;
        }
        // Looked up in the type of the component found, not in the type that was named.
        op = comp->typeInfo()->findOperation(operation);
        if (!op) {
            fail(owner, component + " has no operation '" + operation + "'");
            return false;
        }
    }
    // comp and op are both set by now, since each failed lookup above has returned.
    Value arg = passEvent ? eventArgument(eventValue, op->param) : staticArgument(*this, op->param);
    // From here the result is whatever the component's own call reports.
    return comp->call(operation, arg);
}

void UiCall::describe(TypeBuilder<UiCall>& t) {
    t.field("target", &UiCall::target)
        .field("component", &UiCall::component)
        .field("operation", &UiCall::operation)
        .field("intArgument", &UiCall::intArgument)
        .field("floatArgument", &UiCall::floatArgument)
        .field("boolArgument", &UiCall::boolArgument)
        .field("stringArgument", &UiCall::stringArgument)
        .field("objectArgument", &UiCall::objectArgument)
        .field("componentArgument", &UiCall::componentArgument)
        .field("useEventValue", &UiCall::useEventValue);
}

}  // namespace hunt
