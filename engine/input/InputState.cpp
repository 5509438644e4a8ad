/*
 * Turns raw events into the keys, buttons, axes and pointer actions of a frame. Key changes go
 * through setKey, which refreshes the virtual buttons and passes the left mouse button on as a
 * pointer action or a simulated finger. A new press is first offered to the interface, and the
 * answer is kept so that its moves and release carry the same owner. Axes are worked out only in
 * endFrame, from the held keys and the movement summed up by then. The getters by name resolve the
 * name and read the same arrays as the getters by code.
 */
#include "engine/input/InputState.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/KeyNames.h"

namespace hunt {

namespace {
constexpr size_t kHorizontal = static_cast<size_t>(VirtualAxis::Horizontal);
constexpr size_t kVertical = static_cast<size_t>(VirtualAxis::Vertical);
const Touch kNoTouch{};
}  // namespace

// Builds the key tables once, so that later updates need no questions about which key drives what.
// keys_ must stay declared before the other two tables, which take their size from it.
InputState::InputState()
    : keys_(static_cast<size_t>(KeyNames::count()), 0),
      keyButtons_(keys_.size(), 0),
      keyAxes_(keys_.size(), {0, 0}),
      mouse0_(KeyNames::find("mouse 0")) {
    for (int k = 0; k < KeyNames::count(); ++k) {
        auto i = static_cast<size_t>(k);
        // The buttons of a key are bits in one byte, button 2 being the value 4, so the type has
        // room for eight buttons.
        for (int b = 0; b < kVirtualButtonCount; ++b)
            if (keyDrivesButton(k, static_cast<VirtualButton>(b)))
                keyButtons_[i] |= uint8_t(1u << b);
        keyAxes_[i][0] = static_cast<int8_t>(keyDirectionOnAxis(k, VirtualAxis::Horizontal));
        keyAxes_[i][1] = static_cast<int8_t>(keyDirectionOnAxis(k, VirtualAxis::Vertical));
    }
    pointer_.reserve(64);
    for (auto& s : smoothers_) s = AxisSmoother{3, 3, true, 0};
}

// Clears what lasts one frame and keeps what is held: key flags 3 (held and down) become 1, and 4
// (up) becomes 0. pointer_ is emptied before touches_ receives it, so that actions added there are
// kept.
void InputState::beginFrame() {
    for (uint8_t& k : keys_) k &= kHeld;
    for (ButtonState& b : buttons_) b.pressed = b.released = false;
    mouseDelta_ = Vector2::zero();
    wheel_ = 0;
    pointer_.clear();
    touches_.beginFrame(pointer_);
}

void InputState::apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::Key:
            if (e.code < 0 || e.code >= KeyNames::count()) return;
            // A press the interface takes never reaches setKey, so the key and the buttons it
            // drives stay up for the game.
            if (e.code == mouse0_ && leftButtonTaken(e)) return;
            setKey(e.code, e.down);
            break;
        case InputEvent::Type::Button:
            if (e.code < 0 || e.code >= kVirtualButtonCount) return;
            // Kept apart from the keys, so a script letting go does not release a button that a
            // key still holds.
            buttons_[static_cast<size_t>(e.code)].scripted = e.down;
            updateButtons();
            break;
        case InputEvent::Type::Axis:
            if (e.code < 0 || e.code >= kVirtualAxisCount) return;
            axisOverride_[static_cast<size_t>(e.code)] = e.value;
            axisOverridden_[static_cast<size_t>(e.code)] = e.value != 0;
            break;
        case InputEvent::Type::MouseMotion:
            mousePosition_ = e.position;
            // A drag that began on the interface is the interface's, not a turn of the view.
            if (!mouseTaken_) mouseDelta_ += e.delta;
            // Moves are reported only during a left-button press; plain hovering just updates the
            // position.
            if (key(mouse0_) || mouseTaken_) {
                if (mouseAsTouch)
                    touches_.apply(0, mousePosition_, TouchPhase::Moved, true, pointer_);
                else
                    pointer_.push_back({PointerAction::Kind::Move, PointerAction::kMouse,
                                        mousePosition_, mouseTaken_});
            }
            break;
        case InputEvent::Type::Wheel:
            wheel_ += e.value;
            break;
        case InputEvent::Type::Touch: {
            // Asked before apply, which changes the list of touches. The interface is consulted
            // only for a touch that begins, not for its later moves.
            const bool begins = touches_.willBegin(e.code, e.phase);
            touches_.apply(e.code, e.position, e.phase, false, pointer_,
                           begins && taken(e.position));
            break;
        }
        case InputEvent::Type::Pointer:
            // Decided at the press and reused for the release, wherever that happens. It is reset
            // only after the release has been added with it.
            if (e.down) scriptedTaken_ = taken(e.position);
            pointer_.push_back({e.down ? PointerAction::Kind::Press : PointerAction::Kind::Release,
                                PointerAction::kScripted, e.position, scriptedTaken_});
            if (!e.down) scriptedTaken_ = false;
            break;
        case InputEvent::Type::Focus:
            // Only the change from focused to unfocused releases things; a repeated loss of focus
            // does nothing more.
            if (!e.down && focused_) releaseAll();
            focused_ = e.down;
            break;
    }
}

// A press and release within one frame leave down and up both set and held clear (0, then 3, then
// 6), so a quick tap is still seen.
void InputState::setKey(int code, bool down) {
    uint8_t& k = keys_[static_cast<size_t>(code)];
    bool held = k & kHeld;
    if (down == held) return;  // repeats and stray releases change nothing
    k = down ? uint8_t((k | kHeld | kDown)) : uint8_t((k & ~kHeld) | kUp);
    if (keyButtons_[static_cast<size_t>(code)]) updateButtons();
    if (code == mouse0_) mouseButtonChanged(down);
}

// Returns true when the interface has the event and setKey must not see it. A press the game
// already holds returns false without asking again, and so does its release, so both go the normal
// way.
bool InputState::leftButtonTaken(const InputEvent& e) {
    if (e.down) {
        if (mouseTaken_) return true;  // a repeat of the press the interface has
        if (key(mouse0_) || !taken(mousePosition_)) return false;
        mouseTaken_ = true;
        if (mouseAsTouch)
            touches_.apply(0, mousePosition_, TouchPhase::Began, true, pointer_, true);
        else
            pointer_.push_back(
                {PointerAction::Kind::Press, PointerAction::kMouse, mousePosition_, true});
        return true;
    }
    if (!mouseTaken_) return false;
    mouseTaken_ = false;
    if (mouseAsTouch)
        touches_.apply(0, mousePosition_, TouchPhase::Ended, true, pointer_);
    else
        pointer_.push_back(
            {PointerAction::Kind::Release, PointerAction::kMouse, mousePosition_, true});
    return true;
}

// During releaseAll this stays silent, because the pointer and the touches have already been
// canceled there.
void InputState::mouseButtonChanged(bool down) {
    if (releasing_) return;
    if (mouseAsTouch) {
        touches_.apply(0, mousePosition_, down ? TouchPhase::Began : TouchPhase::Ended, true,
                       pointer_);
        return;
    }
    pointer_.push_back({down ? PointerAction::Kind::Press : PointerAction::Kind::Release,
                        PointerAction::kMouse, mousePosition_});
}

// A button is held while a script or at least one of its keys holds it. The flags come from
// changes of that sum, so a second key for the same button causes no new press, and letting go of
// one of two causes no release.
void InputState::updateButtons() {
    for (size_t b = 0; b < buttons_.size(); ++b) {
        ButtonState& s = buttons_[b];
        bool held = s.scripted;
        for (size_t k = 0; k < keys_.size() && !held; ++k)
            held = (keys_[k] & kHeld) && (keyButtons_[k] & (1u << b));
        if (held && !s.held) s.pressed = true;
        if (!held && s.held) s.released = true;
        s.held = held;
    }
}

// Call it once a frame, after the last event: it adds the finger's movement to mouseDelta_, so a
// second call would count it twice.
void InputState::endFrame(float dt) {
    if (mouseFollowsTouch) {
        for (int i = 0; i < touches_.count(); ++i) {
            // Simulated fingers come from the mouse, whose movement is already counted. The first
            // finger left to the game is used and the others are ignored.
            if (touches_.simulatedAt(i) || touches_.at(i).takenByInterface) continue;
            mousePosition_ = touches_.at(i).position;
            mouseDelta_ += touches_.at(i).deltaPosition;
            break;
        }
    }
    float target[2] = {0, 0};
    for (size_t k = 0; k < keys_.size(); ++k) {
        if (!(keys_[k] & kHeld)) continue;
        // Opposite keys cancel out, and two keys for the same direction add up to 2, which the
        // clamp below brings back to 1.
        target[0] += keyAxes_[k][0];
        target[1] += keyAxes_[k][1];
    }
    const size_t mouseX = index(VirtualAxis::MouseX), mouseY = index(VirtualAxis::MouseY);
    const size_t wheel = index(VirtualAxis::ScrollWheel);
    axesRaw_[kHorizontal] = std::clamp(target[0], -1.f, 1.f);
    axesRaw_[kVertical] = std::clamp(target[1], -1.f, 1.f);
    axes_[kHorizontal] = smoothers_[0].step(axesRaw_[kHorizontal], dt);
    axes_[kVertical] = smoothers_[1].step(axesRaw_[kVertical], dt);
    axes_[mouseX] = axesRaw_[mouseX] = mouseDelta_.x * mouseSensitivity;
    // Moving 20 pixels up gives a delta of -20 and, at a sensitivity of 0.1, an axis value of 2.
    axes_[mouseY] = axesRaw_[mouseY] = (0.f - mouseDelta_.y) * mouseSensitivity;  // y grows down
    axes_[wheel] = axesRaw_[wheel] = wheel_ * wheelSensitivity;
    // Comes last so that a scripted value replaces both readings without smoothing. The smoothers
    // keep following the keys underneath, ready for when the override ends.
    for (size_t a = 0; a < axes_.size(); ++a)
        if (axisOverridden_[a]) axes_[a] = axesRaw_[a] = axisOverride_[a];
}

void InputState::releaseAll() {
    // Whatever the pointer was pressing is canceled, not clicked.
    if ((key(mouse0_) || mouseTaken_) && !mouseAsTouch)
        pointer_.push_back(
            {PointerAction::Kind::Cancel, PointerAction::kMouse, mousePosition_, mouseTaken_});
    // Reset only after the cancel above, which still needs to say whose press it was.
    mouseTaken_ = false;
    touches_.cancelAll(pointer_);
    releasing_ = true;
    // Goes through setKey, so the game sees held keys go up like any other release; keys that are
    // not held are skipped there.
    for (int k = 0; k < KeyNames::count(); ++k) setKey(k, false);
    releasing_ = false;
    for (ButtonState& b : buttons_) b.scripted = false;
    updateButtons();
    axisOverridden_.fill(false);
    // Restarting from 0 stops the movement at once instead of letting it fade by gravity.
    for (auto& s : smoothers_) s.value = 0;
    axes_[kHorizontal] = axes_[kVertical] = 0;
}

// Out-of-range codes read as false. The getters by name rely on this when keyCode returns a
// negative code for an unknown name.
bool InputState::keyFlag(int code, uint8_t bit) const {
    if (code < 0 || code >= static_cast<int>(keys_.size())) return false;
    return keys_[static_cast<size_t>(code)] & bit;
}

// The kind is part of the tag, so a key and a button with the same unknown name each get their own
// warning. The list is mutable because const getters add to it.
void InputState::warnUnknown(std::string_view what, std::string_view name) const {
    std::string tag = std::string(what) + ":" + std::string(name);
    if (std::find(warned_.begin(), warned_.end(), tag) != warned_.end()) return;
    warned_.push_back(tag);
    Log::warning("input: no " + std::string(what) + " named '" + std::string(name) + "'");
}

int InputState::keyCode(std::string_view name) const {
    int code = KeyNames::find(name);
    if (code < 0) warnUnknown("key", name);
    return code;
}

const InputState::ButtonState* InputState::buttonNamed(std::string_view name) const {
    auto b = findVirtualButton(name);
    if (!b) {
        warnUnknown("button", name);
        return nullptr;
    }
    return &buttons_[index(*b)];
}

float InputState::getAxis(std::string_view name) const {
    if (auto a = findVirtualAxis(name)) return axis(*a);
    warnUnknown("axis", name);
    return 0;
}

float InputState::getAxisRaw(std::string_view name) const {
    if (auto a = findVirtualAxis(name)) return axisRaw(*a);
    warnUnknown("axis", name);
    return 0;
}

bool InputState::getButton(std::string_view name) const {
    const ButtonState* b = buttonNamed(name);
    return b && b->held;
}
bool InputState::getButtonDown(std::string_view name) const {
    const ButtonState* b = buttonNamed(name);
    return b && b->pressed;
}
bool InputState::getButtonUp(std::string_view name) const {
    const ButtonState* b = buttonNamed(name);
    return b && b->released;
}

bool InputState::getKey(std::string_view name) const {
    return key(keyCode(name));
}
bool InputState::getKeyDown(std::string_view name) const {
    return keyDown(keyCode(name));
}
bool InputState::getKeyUp(std::string_view name) const {
    return keyUp(keyCode(name));
}

// Scripted buttons count as well, but a mouse press the interface took does not, as it never
// enters keys_.
bool InputState::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](uint8_t k) { return k & kHeld; }) ||
           std::any_of(buttons_.begin(), buttons_.end(),
                       [](const ButtonState& b) { return b.held; });
}

bool InputState::anyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](uint8_t k) { return k & kDown; }) ||
           std::any_of(buttons_.begin(), buttons_.end(),
                       [](const ButtonState& b) { return b.pressed; });
}

// Relies on the mouse keys having consecutive codes from "mouse 0" on. The range check keeps other
// numbers from reading unrelated keys.
bool InputState::getMouseButton(int button) const {
    return button >= 0 && button <= 4 && key(mouse0_ + button);
}
bool InputState::getMouseButtonDown(int button) const {
    return button >= 0 && button <= 4 && keyDown(mouse0_ + button);
}
bool InputState::getMouseButtonUp(int button) const {
    return button >= 0 && button <= 4 && keyUp(mouse0_ + button);
}

int InputState::touchCount() const {
    int n = 0;
    for (int i = 0; i < touches_.count(); ++i)
        if (!touches_.at(i).takenByInterface) ++n;
    return n;
}

// Counts only the touches left to the game, as touchCount() does: if the first of three fingers is
// taken, index 0 is the second finger. A bad index warns once per number and returns the shared
// empty touch.
const Touch& InputState::getTouch(int i) const {
    for (int k = 0, seen = 0; i >= 0 && k < touches_.count(); ++k) {
        if (touches_.at(k).takenByInterface) continue;
        if (seen++ == i) return touches_.at(k);
    }
    warnUnknown("touch", std::to_string(i));
    return kNoTouch;
}

}  // namespace hunt
