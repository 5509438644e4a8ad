/*
 * Adds a command that reports on the sound system as JSON or empties its play log. Its three verbs
 * reach the AudioSystem through audioOf, so an engine without one gives a ConsoleError. Both
 * reports tie device sources to game objects by scanning the AudioSource components at the moment
 * of the call; nothing is cached.
 */
#include "app/ConsoleAudioCommands.h"

#include <map>
#include <string>

#include "app/Console.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace hunt {

using json = nlohmann::json;

namespace {

// Serves as the error text and as the help entry, so help shows this command with the usage:
// prefix.
const char* const kUsage = "usage: audio log | audio clear | audio state";

AudioSystem& audioOf(Console& console) {
    AudioSystem* a = AudioSystem::find(console.engine());
    if (!a) throw ConsoleError("the engine has no sound system");
    return *a;
}

json logOf(Console& console) {
    AudioSystem& audio = audioOf(console);
    std::map<AudioSourceId, std::string> owners;
    // Play records carry just a source id, so ids are mapped back to object names first. The test
    // keeps sources without a device source out of the map, so an empty id finds no owner.
    for (AudioSource* s : console.engine().findObjectsOfType<AudioSource>())
        if (s->deviceSource()) owners[s->deviceSource()] = s->gameObject()->name();
    json out = json::array();
    for (const AudioPlayRecord& r : audio.playLog()) {
        auto owner = owners.find(r.source);
        out.push_back({{"clip", r.clip},
                       {"time", r.time},
                       {"pitch", r.pitch},
                       {"volume", r.volume},
                       {"oneShot", r.oneShot},
                       {"loop", r.loop},
                       {"object", owner == owners.end() ? json(nullptr) : json(owner->second)}});
    }
    return out;
}

json stateOf(Console& console) {
    AudioSystem& audio = audioOf(console);
    json sources = json::array();
    for (AudioSource* s : console.engine().findObjectsOfType<AudioSource>()) {
        // A source without a device source is left out, not listed as silent.
        if (!s->deviceSource()) continue;
        sources.push_back({{"object", s->gameObject()->name()},
                           {"clip", s->clip ? json(s->clip->name()) : json(nullptr)},
                           {"playing", s->isPlaying()},
                           {"volume", s->volume},
                           {"pitch", s->pitch},
                           {"loop", s->loop},
                           {"mute", s->mute}});
    }
    return {{"backend", audio.device().backendName()},
            {"paused", audio.paused()},
            {"listenerPause", AudioListener::pause()},
            {"backgroundPause", audio.backgroundPause()},
            {"sources", sources}};
}

}  // namespace

void addAudioCommands(Console& console) {
    console.addCommand(
        "audio",
        [&console](const Console::Args& args) -> json {
            // Tested first, so args[0] exists in the lines below.
            if (args.size() != 1) throw ConsoleError(kUsage);
            if (args[0] == "log") return logOf(console);
            if (args[0] == "state") return stateOf(console);
            if (args[0] == "clear") {
                audioOf(console).device().clearPlayLog();
                return true;
            }
            throw ConsoleError(kUsage);
        },
        kUsage);
}

}  // namespace hunt
