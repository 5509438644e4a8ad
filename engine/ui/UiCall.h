#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

namespace hunt {

// One call bound in scene data to a widget's event: an operation of a component on a target
// object, with one optional argument. The argument used is the one matching the operation's
// parameter kind (intArgument for an int parameter, and so on). For value events (a slider's
// value, a toggle's state) useEventValue passes the event's value instead, converted to the
// parameter's kind.
//
// component names a registered component type, or "GameObject" for the object itself (the one
// operation there is SetActive(bool)). An empty component means the first component of the
// target that has the operation.
//
//   "onClick": [{"target": "Menu", "component": "MainMenu", "operation": "OpenLevel",
//                "intArgument": 2}]
struct UiCall {
    HUNT_RECORD(UiCall)

    Ref<GameObject> target;
    std::string component;
    std::string operation;
    int intArgument = 0;
    float floatArgument = 0;
    bool boolArgument = false;
    std::string stringArgument;
    Ref<GameObject> objectArgument;
    Ref<Component> componentArgument;  // for operations taking a component, "Path#Type"
    bool useEventValue = true;

    // Runs the call. False (and a logged error naming `owner`) when the target, the component or
    // the operation cannot be found.
    bool invoke(const Value& eventValue, const Component* owner) const;

    static void describe(TypeBuilder<UiCall>& t);
};

}  // namespace hunt
