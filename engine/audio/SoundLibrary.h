#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/DeferredClip.h"
#include "engine/audio/SoundRecipe.h"

namespace hunt {

// The game's sounds by name. loadFolder() reads every recipe (*.json) of a folder; a clip is made
// from its recipe the first time it is asked for (or all at once by renderAll()) and kept.
// deferred() hands out the clip still to be made, which any thread may make.
class SoundLibrary {
public:
    // Parses every *.json of the folder, in name order. A recipe that does not parse is logged and
    // skipped; the messages are returned too. A missing folder is one error.
    std::vector<std::string> loadFolder(const std::string& folder);
    // Adds or replaces one recipe (its name is the key); a clip made from an older recipe of that
    // name is dropped.
    void addRecipe(SoundRecipe recipe);
    // Adds a ready clip (from a WAV file, say) under its name.
    void addClip(std::shared_ptr<const AudioClip> clip);

    // The clip of that name, made on first use; null (and one log line) for a name not known.
    std::shared_ptr<const AudioClip> clip(const std::string& name);
    // The clip of that name as it is made on first use (one per name, made once); null (and one
    // log line) for a name not known.
    std::shared_ptr<DeferredClip> deferred(const std::string& name);
    bool contains(const std::string& name) const;
    void renderAll();
    std::vector<std::string> names() const;
    size_t size() const;

private:
    std::map<std::string, SoundRecipe> recipes_;
    std::map<std::string, std::shared_ptr<DeferredClip>> clips_;
    std::map<std::string, bool> reportedMissing_;
};

}  // namespace hunt
