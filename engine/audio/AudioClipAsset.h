#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"

namespace hunt {

class AssetRegistry;
class SoundLibrary;

// A clip as the asset registry holds it, so scene files can name clips ("clip": "bolt_open").
// Loaded by name from the data folder's sounds/: a sound recipe of that name first, else the WAV
// file sounds/<name>.wav, else the Ogg Vorbis recording sounds/<name>.ogg.
class AudioClipAsset : public Asset {
    HUNT_ASSET("AudioClip")
public:
    explicit AudioClipAsset(std::shared_ptr<const AudioClip> clip);

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    double lengthSeconds() const { return clip_ ? clip_->lengthSeconds() : 0.0; }

    // Adds a ready clip under its own name (tests, clips made by code).
    static AudioClipAsset* add(AssetRegistry& assets, std::shared_ptr<const AudioClip> clip);
    // The clip of that name in the running engine's assets; null (with a log line) when none.
    static AudioClipAsset* find(const std::string& name);

    // Sets the registry's "AudioClip" loader. The library reads <data folder>/sounds/ the first
    // time a clip is asked for. Names that could leave the sounds folder are refused.
    static void installLoader(AssetRegistry& assets, std::shared_ptr<SoundLibrary> library);
    // A clip name is plain: letters, digits, '_', '-', '.', ' ', not starting with '.'.
    static bool validName(const std::string& name);

private:
    std::shared_ptr<const AudioClip> clip_;
};

}  // namespace hunt
