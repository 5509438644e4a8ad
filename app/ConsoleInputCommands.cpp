/*
 * Drives the game's input from console lines. The input command checks its words and passes them
 * to the engine's ScriptedInput, or lists the current InputState; press finds an object on screen
 * and taps the middle of it. The helpers turn words into values and throw ConsoleError on bad
 * ones, so a word that doesn't convert is refused before the script is called. Neither command
 * runs a frame itself.
 */
#include "app/ConsoleInputCommands.h"

#include <cmath>
#include <string>

#include "app/Console.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace hunt {

using json = nlohmann::json;

namespace {

constexpr int kMaxFingerId = 99;
constexpr float kMaxCoordinate = 1e6f;

const char* const kUsage =
    "usage: input key K down|up | input button NAME down|up | input axis NAME VALUE | "
    "input touch ID X Y PHASE | input mouse X Y | input scroll N | input focus on|off | "
    "input touchscreen on|off | "
    "input state";

InputSystem& inputOf(Console& console) {
    auto* input = console.engine().system<InputSystem>();
    if (!input) throw ConsoleError("the engine has no input system");
    return *input;
}

// Converts the whole word or throws, and bounds the size in both directions: with limit 1000,
// -1000 passes and 1000.5 doesn't.
float number(const std::string& s, const char* what, float limit) {
    size_t used = 0;
    float v = 0;
    try {
        v = std::stof(s, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // used is 0 after an exception, so a word that stof refused ends here too. The limit is
    // printed as a long because to_string would write 1000000.000000 for the float.
    if (used == 0 || used != s.size() || !std::isfinite(v) || std::fabs(v) > limit)
        throw ConsoleError(std::string(what) + " must be a number within ±" +
                           std::to_string(static_cast<long>(limit)) + ": '" + s + "'");
    return v;
}

int fingerId(const std::string& s) {
    size_t used = 0;
    long v = -1;
    try {
        v = std::stol(s, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The range is tested on the long, so the cast below loses nothing: 99 passes, 100 and -1 are
    // refused.
    if (used == 0 || used != s.size() || v < 0 || v > kMaxFingerId)
        throw ConsoleError("ID must be a whole number 0.." + std::to_string(kMaxFingerId) + ": '" +
                           s + "'");
    return static_cast<int>(v);
}

bool downOrUp(const std::string& s) {
    if (s == "down") return true;
    if (s == "up") return false;
    throw ConsoleError("expected down or up: '" + s + "'");
}

bool onOrOff(const std::string& s) {
    if (s == "on" || s == "true") return true;
    if (s == "off" || s == "false") return false;
    throw ConsoleError("expected on or off: '" + s + "'");
}

// n counts the verb as well: input touch 0 10 20 began has 5 words in a. For press, a holds the
// object alone.
void expectArgs(const Console::Args& a, size_t n, const char* usage) {
    if (a.size() != n) throw ConsoleError(std::string("usage: ") + usage);
}

json pair(Vector2 v) {
    return json::array({v.x, v.y});
}

// Writes a snapshot of the state. Axes and buttons are all listed with their values, while keys
// names just those for which key is true.
json stateOf(const InputState& s) {
    json axes = json::object(), buttons = json::object(), keys = json::array(),
         touches = json::array();
    for (int a = 0; a < kVirtualAxisCount; ++a) {
        auto axis = static_cast<VirtualAxis>(a);
        axes[std::string(virtualAxisName(axis))] = s.axis(axis);
    }
    for (int b = 0; b < kVirtualButtonCount; ++b) {
        auto button = static_cast<VirtualButton>(b);
        buttons[std::string(virtualButtonName(button))] = s.button(button);
    }
    for (int k = 0; k < KeyNames::count(); ++k)
        if (s.key(k)) keys.push_back(std::string(KeyNames::name(k)));
    for (int i = 0; i < s.touches().count(); ++i) {
        const Touch& t = s.touches().at(i);
        touches.push_back({{"id", t.fingerId},
                           {"position", pair(t.position)},
                           {"delta", pair(t.deltaPosition)},
                           {"phase", std::string(touchPhaseName(t.phase))},
                           {"taken", t.takenByInterface}});
    }
    return {{"axes", axes},
            {"buttons", buttons},
            {"keys", keys},
            {"touches", touches},
            {"mouse", pair(s.mousePosition())},
            {"mouseTaken", s.mouseTakenByInterface()},
            {"cursorVisible", s.cursorVisible()},
            {"cursorLocked", s.cursorLocked()},
            {"focused", s.focused()},
            {"touchScreen", s.touchScreen}};
}

// The verb picks the branch, and state returns early because it alone changes nothing. The other
// verbs check the word count first, then the values, then act, and answer true.
json input(Console& console, const Console::Args& a) {
    if (a.empty()) throw ConsoleError(kUsage);
    const std::string& what = a[0];
    if (what == "state") {
        expectArgs(a, 1, "input state");
        return stateOf(inputOf(console).state());
    }
    ScriptedInput& script = inputOf(console).scripted();
    if (what == "key") {
        expectArgs(a, 3, "input key K down|up");
        bool down = downOrUp(a[2]);
        if (!script.key(a[1], down)) throw ConsoleError("no key named '" + a[1] + "'");
    } else if (what == "button") {
        expectArgs(a, 3, "input button NAME down|up");
        bool down = downOrUp(a[2]);
        if (!script.button(a[1], down))
            throw ConsoleError("no button named '" + a[1] + "' (Jump, Fire1, Fire2)");
    } else if (what == "axis") {
        expectArgs(a, 3, "input axis NAME VALUE");
        float v = number(a[2], "VALUE", kMaxCoordinate);
        if (!script.axis(a[1], v))
            throw ConsoleError("no axis named '" + a[1] +
                               "' (Mouse X, Mouse Y, Horizontal, Vertical, Mouse ScrollWheel)");
    } else if (what == "touch") {
        expectArgs(a, 5, "input touch ID X Y PHASE");
        int id = fingerId(a[1]);
        // Values in braces are evaluated from left to right, so a bad X is reported before a bad
        // Y.
        Vector2 at{number(a[2], "X", kMaxCoordinate), number(a[3], "Y", kMaxCoordinate)};
        auto phase = parseTouchPhase(a[4]);
        if (!phase)
            throw ConsoleError("PHASE must be began, moved, stationary, ended or canceled: '" +
                               a[4] + "'");
        script.touch(id, at, *phase);
    } else if (what == "mouse") {
        expectArgs(a, 3, "input mouse X Y");
        script.moveMouseTo({number(a[1], "X", kMaxCoordinate), number(a[2], "Y", kMaxCoordinate)});
    } else if (what == "scroll") {
        expectArgs(a, 2, "input scroll N");
        script.scroll(number(a[1], "N", 1000));
    } else if (what == "touchscreen") {
        expectArgs(a, 2, "input touchscreen on|off");
        // Set on the state itself; the other writing verbs go through script.
        inputOf(console).state().touchScreen = onOrOff(a[1]);
    } else if (what == "focus") {
        expectArgs(a, 2, "input focus on|off");
        script.focus(onOrOff(a[1]));
    } else {
        throw ConsoleError(kUsage);
    }
    return true;
}

// Turns an object into a screen point: a rectangle from x 100 with width 40 is tapped at x 120.
// The tap carries just the point, not the object, so the position decides what reacts.
json press(Console& console, const Console::Args& a) {
    expectArgs(a, 1, "press OBJ");
    GameObject* obj = console.resolveObject(a[0]);
    auto* rect = obj->getComponent<RectTransform>();
    if (!rect) throw ConsoleError("'" + obj->path() + "' has no RectTransform");
    auto* ui = console.engine().system<UiSystem>();
    if (!ui) throw ConsoleError("the engine has no interface system");
    ScriptedInput& script = inputOf(console).scripted();
    // Must come before screenRect is read, or changes made since the last layout could give an old
    // position.
    ui->refreshLayout();
    const Rect& r = rect->screenRect();
    // A rectangle without area has no inside to tap.
    if (r.width <= 0 || r.height <= 0)
        throw ConsoleError("'" + obj->path() + "' has an empty screen rectangle");
    const Vector2 at = r.center();
    script.tap(at);
    return {{"object", obj->path()}, {"at", pair(at)}};
}

}  // namespace

void addInputCommands(Console& console) {
    console.addCommand(
        "input", [&console](const Console::Args& a) { return input(console, a); },
        "input key|button|axis|touch|mouse|scroll|focus|state ...");
    console.addCommand(
        "press", [&console](const Console::Args& a) { return press(console, a); }, "press OBJ");
}

}  // namespace hunt
