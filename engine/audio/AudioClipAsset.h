#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/DeferredClip.h"
#include "engine/core/Asset.h"

namespace hunt {

class AssetRegistry;
class SoundLibrary;

// A clip as the asset registry holds it, so scene files can name clips ("clip": "bolt_open").
// Loaded by name from the data folder's sounds/: a sound recipe of that name first, else the WAV
// file sounds/<name>.wav, else the Ogg Vorbis recording sounds/<name>.ogg. Loading checks that the
// sound is there (a recording's headers are read and checked); the samples are made the first time
// the clip is asked for, or before that by the sound system's clip preparer. A long recording is
// a streamed clip instead: ready at load, decoded a piece at a time by each play.
class AudioClipAsset : public Asset {
    HUNT_ASSET("AudioClip")
public:
    explicit AudioClipAsset(std::shared_ptr<const AudioClip> clip);
    explicit AudioClipAsset(std::shared_ptr<DeferredClip> clip);

    // Made now if it is not made yet; null when there is no sound or its making failed.
    std::shared_ptr<const AudioClip> clip() const { return clip_ ? clip_->get() : nullptr; }
    const std::shared_ptr<DeferredClip>& deferred() const { return clip_; }
    // The samples are made already.
    bool ready() const { return !clip_ || clip_->ready(); }
    double lengthSeconds() const {
        auto c = clip();
        return c ? c->lengthSeconds() : 0.0;
    }

    // Adds a ready clip under its own name (tests, clips made by code).
    static AudioClipAsset* add(AssetRegistry& assets, std::shared_ptr<const AudioClip> clip);
    // The clip of that name in the running engine's assets; null (with a log line) when none.
    static AudioClipAsset* find(const std::string& name);

    // Sets the registry's "AudioClip" loader. The library reads <data folder>/sounds/ the first
    // time a clip is asked for. Names that could leave the sounds folder are refused. Recordings
    // of at least `streamFromSeconds` are streamed clips, decoded as they play.
    static constexpr double kStreamFromSeconds = 8;
    static void installLoader(AssetRegistry& assets, std::shared_ptr<SoundLibrary> library,
                              double streamFromSeconds = kStreamFromSeconds);
    // A clip name is plain: letters, digits, '_', '-', '.', ' ', not starting with '.'.
    static bool validName(const std::string& name);

private:
    std::shared_ptr<DeferredClip> clip_;
};

}  // namespace hunt
