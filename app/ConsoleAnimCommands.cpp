/*
 * Adds one command that reads a clip's playback state, or writes one field of it and then reads
 * it. The handler goes from the selector to the object, to its Animation, to the state of the
 * named clip, and throws at the first missing link, before a write. It keeps a reference to the
 * console that stores it.
 */
#include "app/ConsoleAnimCommands.h"

#include "app/Console.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace hunt {

using json = nlohmann::json;

namespace {
json stateJson(const AnimationState& s) {
    return {{"normalizedTime", FieldCodec::floatJson(s.normalizedTime())},
            {"time", FieldCodec::floatJson(s.time())},
            {"speed", FieldCodec::floatJson(s.speed())},
            {"weight", FieldCodec::floatJson(s.weight())},
            {"enabled", s.enabled()},
            {"length", FieldCodec::floatJson(s.length())}};
}
}  // namespace

void addAnimCommands(Console& console) {
    console.addCommand("anim", [&console](const Console::Args& a) -> json {
        if (a.size() != 2 && a.size() != 4) throw ConsoleError("usage: anim OBJ CLIP [FIELD VALUE]");
        GameObject* o = console.resolveObject(a[0]);
        auto* animation = o->getComponent<Animation>();
        if (!animation) throw ConsoleError("'" + o->path() + "' has no Animation");
        AnimationState* s = animation->state(a[1]);
        if (!s) throw ConsoleError("'" + o->path() + "' has no clip '" + a[1] + "'");
        if (a.size() == 4) {
            // Unlike in set, a bare word isn't turned into a text; it becomes a discarded value,
            // which fails both type tests below.
            json v = json::parse(a[3], nullptr, false);
            const std::string& field = a[2];
            if (field == "enabled") {
                if (!v.is_boolean()) throw ConsoleError("enabled: expected true or false");
                s->setEnabled(v.get<bool>());
            } else {
                // Tested before the field name, so an unknown field with a word as its value is
                // answered with this message.
                if (v.is_discarded() || !v.is_number()) throw ConsoleError(field + ": expected a number");
                float f = v.get<float>();
                if (field == "normalizedTime") s->setNormalizedTime(f);
                else if (field == "time") s->setTime(f);
                else if (field == "speed") s->setSpeed(f);
                else if (field == "weight") s->setWeight(f);
                else throw ConsoleError("clips have no field '" + field + "'");
            }
        }
        // Both forms end here, so a write answers the state it left behind.
        return stateJson(*s);
    }, "anim OBJ CLIP [FIELD VALUE]");
}

}  // namespace hunt
