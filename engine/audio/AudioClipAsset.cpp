/*
 * Wraps clips as registry assets and teaches the registry to make them by name. The installed
 * loader checks the name, has the recipe library read the sounds folder on the first valid
 * request, then tries recipe, WAV and Ogg in that order. A request it cannot meet comes back as a
 * null asset with the error text set. A short Ogg's samples are left to a DeferredClip, so its
 * decoding runs after loading.
 */
#include "engine/audio/AudioClipAsset.h"

#include <cctype>
#include <filesystem>

#include "engine/audio/AudioError.h"
#include "engine/audio/OggFile.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/WavFile.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hunt {

namespace {
constexpr size_t kMaxNameLength = 128;

struct LibraryState {
    std::shared_ptr<SoundLibrary> library;
    bool loaded = false;
};
}  // namespace

// A null clip leaves clip_ null rather than wrapping nothing, so clip() gives null and ready()
// gives true.
AudioClipAsset::AudioClipAsset(std::shared_ptr<const AudioClip> clip)
    : clip_(clip ? std::make_shared<DeferredClip>(std::move(clip)) : nullptr) {
    if (clip_) setName(clip_->name());
}

AudioClipAsset::AudioClipAsset(std::shared_ptr<DeferredClip> clip) : clip_(std::move(clip)) {
    if (clip_) setName(clip_->name());
}

AudioClipAsset* AudioClipAsset::add(AssetRegistry& assets, std::shared_ptr<const AudioClip> clip) {
    if (!clip) return nullptr;
    return static_cast<AudioClipAsset*>(
        assets.add(std::make_unique<AudioClipAsset>(std::move(clip))));
}

AudioClipAsset* AudioClipAsset::find(const std::string& name) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    std::string error;
    AudioClipAsset* a = engine->assets().get<AudioClipAsset>(name, &error);
    if (!a) Log::warning("sound: " + error);
    return a;
}

// No slash, backslash or colon is allowed, so the name stays a single file name inside the folder:
// "bolt_open" passes, "a/b", ".bolt" and "a..b" do not.
bool AudioClipAsset::validName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ')) return false;
    }
    return name.find("..") == std::string::npos;
}

void AudioClipAsset::installLoader(AssetRegistry& assets, std::shared_ptr<SoundLibrary> library,
                                   double streamFromSeconds) {
    // A std::function may be copied, so the library and its loaded flag sit behind a shared
    // pointer that all copies use.
    auto state = std::make_shared<LibraryState>();
    state->library = std::move(library);
    // Kept as a plain pointer, so the registry must outlive the loader. Its data folder is read at
    // each request and may be set after this call.
    AssetRegistry* registry = &assets;
    assets.setLoader(
        assetKindName(),
        [state, registry, streamFromSeconds](const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
            if (!validName(name)) {
                error = "'" + name + "' is not a sound name";
                return nullptr;
            }
            const std::string& data = registry->dataFolder();
            const std::filesystem::path folder = data.empty()
                                                     ? std::filesystem::path("sounds")
                                                     : std::filesystem::path(data) / "sounds";
            if (!state->loaded) {
                // Set before looking, so the recipes are read at most once; a folder that is
                // missing now is not read for recipes later.
                state->loaded = true;
                std::error_code ec;
                if (std::filesystem::is_directory(folder, ec))
                    state->library->loadFolder(folder.string());
            }
            if (state->library->contains(name)) {
                if (auto clip = state->library->deferred(name))
                    return std::make_unique<AudioClipAsset>(std::move(clip));
                error = "the sound recipe '" + name + "' made no clip";
                return nullptr;
            }
            const std::filesystem::path wav = folder / (name + ".wav");
            const std::filesystem::path ogg = folder / (name + ".ogg");
            std::error_code ec;
            // With the error code, a failed lookup counts as no file instead of throwing. A WAV
            // hides an Ogg of the same name.
            const bool isWav = std::filesystem::is_regular_file(wav, ec);
            if (!isWav && !std::filesystem::is_regular_file(ogg, ec)) {
                error = "no AudioClip named '" + name + "' (no recipe, WAV or Ogg file in " +
                        folder.string() + ")";
                return nullptr;
            }
            try {
                if (isWav) {
                    auto clip = std::make_shared<AudioClip>(WavFile::read(wav.string()));
                    clip->setName(name);
                    return std::make_unique<AudioClipAsset>(std::move(clip));
                }
                // A recording is decoded when first needed; its headers are checked now.
                const std::string path = ogg.string();
                // Shared by the header check and the later decoding, so the file is read once.
                auto bytes = std::make_shared<const std::vector<uint8_t>>(OggFile::readBytes(path));
                auto streamed = std::make_shared<AudioClip>(OggFile::stream(bytes, path));
                // With the default of 8, a recording of 8.0 seconds is streamed and one of 7.9 is
                // decoded whole on first use.
                if (streamed->lengthSeconds() >= streamFromSeconds) {
                    streamed->setName(name);
                    return std::make_unique<AudioClipAsset>(std::move(streamed));
                }
                return std::make_unique<AudioClipAsset>(std::make_shared<DeferredClip>(
                    name, [bytes, path] { return OggFile::parse(*bytes, path); }));
            } catch (const AudioError& e) {
                error = e.what();
                return nullptr;
            }
        });
}

}  // namespace hunt
