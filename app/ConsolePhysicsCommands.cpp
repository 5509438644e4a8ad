/*
 * Answers ray queries typed at the console. Both commands go through cast, which checks the
 * argument count, turns the texts into numbers, brings the physics poses up to date and then asks
 * for the nearest hit or for all of them. The reply is a JSON array in both cases. A bad argument
 * ends the command with a ConsoleError before physics is asked anything.
 */
#include "app/ConsolePhysicsCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/Console.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace hunt {

using json = nlohmann::json;

namespace {

// errno is cleared first because strtof sets it on failure but does not reset it. The end pointer
// must reach the terminator, so "1.5m" is refused, and so are "inf" and "nan", which strtof itself
// accepts.
float number(const std::string& text, const char* what) {
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        throw ConsoleError(std::string(what) + " must be a finite number: '" + text + "'");
    return v;
}

// Base 0 reads decimal, 0x hex and leading-zero octal, so "010" is 8. The range covers signed and
// unsigned 32-bit values, and the cast wraps negatives: -5 becomes 0xFFFFFFFB, every bit but bit
// 2.
uint32_t mask(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || errno == ERANGE || v < -2147483648LL || v > 4294967295LL)
        throw ConsoleError("MASK must be a 32-bit integer: '" + text + "'");
    return static_cast<uint32_t>(v);
}

json hitJson(const RaycastHit& h) {
    // A hit with no collider or object still reports distance and point; its object, tag and layer
    // are null.
    GameObject* o = h.collider ? h.collider->gameObject() : nullptr;
    return {{"object", o ? json(o->path()) : json(nullptr)},
            {"tag", o ? json(o->tag()) : json(nullptr)},
            {"layer", o ? json(o->layer()) : json(nullptr)},
            {"distance", h.distance},
            {"point", {h.point.x, h.point.y, h.point.z}}};
}

json cast(Console& console, const Console::Args& a, bool all, const char* usage) {
    if (a.size() != 7 && a.size() != 8) throw ConsoleError(usage);
    const Vector3 origin{number(a[0], "X"), number(a[1], "Y"), number(a[2], "Z")};
    const Vector3 direction{number(a[3], "DX"), number(a[4], "DY"), number(a[5], "DZ")};
    const float length = number(a[6], "LEN");
    const uint32_t layers = a.size() == 8 ? mask(a[7]) : kDefaultRaycastMask;
    // Poses moved since the last physics step count: the designer sees the scene as it stands.
    PhysicsSystem::of(console.engine()).syncTransforms();
    json out = json::array();
    if (all) {
        for (const RaycastHit& h : Physics::raycastAll(origin, direction, length, layers)) out.push_back(hitJson(h));
    } else if (RaycastHit h; Physics::raycast(origin, direction, h, length, layers)) {
        out.push_back(hitJson(h));
    }
    return out;
}

}  // namespace

void addPhysicsCommands(Console& console) {
    // Static, so the stored handlers can use the texts after this function has returned, with no
    // capture.
    static const char* const kRay = "usage: raycast X Y Z DX DY DZ LEN [MASK]";
    static const char* const kAll = "usage: raycastall X Y Z DX DY DZ LEN [MASK]";
    console.addCommand(
        "raycast", [&console](const Console::Args& a) { return cast(console, a, false, kRay); }, kRay);
    console.addCommand(
        "raycastall", [&console](const Console::Args& a) { return cast(console, a, true, kAll); }, kAll);
}

}  // namespace hunt
