/*
 * Keeps two maps by name, one of recipes and one of clips handed out. Adding a recipe drops the
 * clip of that name, and adding a clip drops the recipe, so the latest addition wins. A lookup
 * goes from clip() to deferred(), which finds an existing DeferredClip or wraps the recipe in a
 * new one without rendering it; clip() then calls get() for the finished sound.
 */
#include "engine/audio/SoundLibrary.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/audio/AudioError.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace hunt {

std::vector<std::string> SoundLibrary::loadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> errors;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        errors.push_back(folder + ": no such sound folder");
        Log::error(errors.back());
        return errors;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified. Sorting makes it repeatable which recipe wins when two files
    // give the same name: the later file.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        try {
            addRecipe(SoundRecipe::load(f.string()));
        } catch (const std::exception& e) {
            // One bad recipe costs only its own sound.
            errors.push_back(e.what());
            Log::error(e.what());
        }
    }
    return errors;
}

void SoundLibrary::addRecipe(SoundRecipe recipe) {
    const std::string name = recipe.name;
    clips_.erase(name);
    reportedMissing_.erase(name);
    recipes_.insert_or_assign(name, std::move(recipe));
}

void SoundLibrary::addClip(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    recipes_.erase(clip->name());
    reportedMissing_.erase(clip->name());
    // Copied out because `clip` is moved from in the next statement.
    const std::string name = clip->name();
    clips_.insert_or_assign(name, std::make_shared<DeferredClip>(std::move(clip)));
}

std::shared_ptr<DeferredClip> SoundLibrary::deferred(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    auto r = recipes_.find(name);
    if (r == recipes_.end()) {
        // operator[] adds a false entry at the first sight of a name, so the warning comes once;
        // addRecipe() and addClip() clear the mark.
        if (!reportedMissing_[name]) Log::warning("no sound named '" + name + "'");
        reportedMissing_[name] = true;
        return nullptr;
    }
    // The making keeps its own copy of the recipe: a recipe replaced later makes a new clip.
    auto clip = std::make_shared<DeferredClip>(name, [recipe = r->second] { return SoundSynth::render(recipe); });
    clips_[name] = clip;
    return clip;
}

std::shared_ptr<const AudioClip> SoundLibrary::clip(const std::string& name) {
    auto d = deferred(name);
    return d ? d->get() : nullptr;
}

bool SoundLibrary::contains(const std::string& name) const { return recipes_.count(name) || clips_.count(name); }

void SoundLibrary::renderAll() {
    // clip() leaves recipes_ alone, so walking it here stays valid.
    for (const auto& [name, recipe] : recipes_) clip(name);
}

std::vector<std::string> SoundLibrary::names() const {
    std::set<std::string> all;
    for (const auto& [n, r] : recipes_) all.insert(n);
    for (const auto& [n, c] : clips_) all.insert(n);
    return {all.begin(), all.end()};
}

size_t SoundLibrary::size() const { return names().size(); }

}  // namespace hunt
