/*
 * Turns load requests into a scene file, builds the scene and swaps it in as the active one.
 * loadScene and loadSceneAsync only record the request; endOfFrame() does the work, asynchronous
 * loads first and the plain load last, so the plain one ends up active if it builds. loadNow does
 * it all at once. Building comes before the swap, so a scene that cannot be built leaves the
 * active one in place.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hunt {

// Frees the active scene without engine_.unloadScene; unloadAll() is the call that goes through
// the engine first.
SceneManager::~SceneManager() = default;

int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::filePath(const BuildEntry& e) const {
    if (!e.file.empty() && e.file[0] == '/') return e.file;
    return dataFolder_.empty() ? e.file : dataFolder_ + "/" + e.file;
}

std::string SceneManager::activeName() const { return active_ ? active_->name() : std::string(); }

bool SceneManager::resolve(std::string_view nameOrFile, std::string& name, std::string& file,
                           int& index) const {
    // "levels/Cave.json" gives the name "Cave" and keeps the path as passed, without the data
    // folder. The index is -1 when that name is not in the build list, and the load still goes
    // ahead.
    if (nameOrFile.size() > 5 && nameOrFile.substr(nameOrFile.size() - 5) == ".json") {
        file = std::string(nameOrFile);
        size_t slash = file.find_last_of('/');
        name = file.substr(slash == std::string::npos ? 0 : slash + 1);
        name = name.substr(0, name.size() - 5);
        index = buildIndexOf(name);
        return true;
    }
    index = buildIndexOf(nameOrFile);
    if (index < 0) {
        Log::error("scene '" + std::string(nameOrFile) + "' is not in the build list");
        return false;
    }
    name = buildList_[index].name;
    file = filePath(buildList_[index]);
    return true;
}

bool SceneManager::loadScene(std::string_view nameOrFile) {
    auto op = std::make_shared<SceneLoadOperation>();
    int index = -1;
    std::string file;
    if (!resolve(nameOrFile, op->name, file, index)) return false;
    // A second request in the same frame replaces this one, so only the last is built. A request
    // that fails to resolve leaves an earlier one standing.
    pending_ = op;
    pendingFile_ = file;
    pendingIndex_ = index;
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error("scene build index " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    return loadScene(buildList_[buildIndex].name);
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(std::string_view nameOrFile) {
    auto op = std::make_shared<SceneLoadOperation>();
    int index = -1;
    std::string file;
    if (!resolve(nameOrFile, op->name, file, index)) {
        // The caller gets a finished operation instead of null, so a routine waiting on it goes
        // on; failed() tells the cases apart.
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    op->file_ = file;
    op->index_ = index;
    async_.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error("scene build index " + std::to_string(buildIndex) + " is not in the build list");
        auto op = std::make_shared<SceneLoadOperation>();
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    return loadSceneAsync(buildList_[buildIndex].name);
}

std::unique_ptr<Scene> SceneManager::build(const std::string& name, const std::string& file,
                                           int index) {
    if (!reader_) {
        Log::error("cannot load scene '" + name + "': no scene file reader is installed");
        return nullptr;
    }
    SceneLoadResult r = reader_(file, name);
    if (!r.scene) {
        Log::error(r.error);
        return nullptr;
    }
    r.scene->setBuildIndex(index);
    // The move is needed because a member of a local is not moved implicitly on return.
    return std::move(r.scene);
}

bool SceneManager::loadNow(std::string_view nameOrFile) {
    std::string name, file;
    int index = -1;
    if (!resolve(nameOrFile, name, file, index)) return false;
    auto scene = build(name, file, index);
    if (!scene) return false;
    activate(std::move(scene));
    return true;
}

void SceneManager::activate(std::unique_ptr<Scene> scene) {
    if (active_) {
        engine_.unloadScene(*active_);
        active_.reset();
    }
    // The old scene is gone by now, and active() already returns the new one when its objects
    // start and the systems are told.
    active_ = std::move(scene);
    active_->setRunningInternal(true);
    engine_.startScene(*active_);
    for (auto& s : engine_.systems()) s->sceneActivated(engine_, *active_);
}

void SceneManager::endOfFrame() {
    // Asynchronous loads: build in the frame they were asked for, swap once allowed.
    for (size_t i = 0; i < async_.size(); ++i) {
        // The index and the shared copy stay usable if a call below appends to async_ and makes it
        // reallocate.
        auto op = async_[i];
        // A scene already built is kept in ready, so a load held back by allowSceneActivation is
        // not built again each frame.
        if (!op->ready && !op->failed_) {
            op->ready = build(op->name, op->file_, op->index_);
            if (!op->ready) {
                op->failed_ = true;
                op->done_ = true;
            } else {
                op->progress_ = 0.9f;
            }
        }
    }
    for (size_t i = 0; i < async_.size(); ++i) {
        auto op = async_[i];
        if (op->failed_) continue;
        if (op->ready && op->allowSceneActivation) {
            // With two allowed loads A and B ready in one frame, A is started, then unloaded again
            // for B.
            activate(std::move(op->ready));
            op->progress_ = 1.f;
            op->done_ = true;
            // A later load replaces this one; others still waiting stay queued.
        }
    }
    // Activated and failed loads both leave the queue; a caller's own pointer can still read the
    // outcome.
    std::erase_if(async_, [](const auto& op) { return op->done_; });

    if (pending_) {
        // Emptied before the build and the swap, so a loadScene made while the new scene starts is
        // kept for the next end of frame.
        auto op = std::move(pending_);
        pending_.reset();
        if (auto scene = build(op->name, pendingFile_, pendingIndex_)) activate(std::move(scene));
    }
}

void SceneManager::unloadAll() {
    async_.clear();
    pending_.reset();
    if (active_) {
        engine_.unloadScene(*active_);
        active_.reset();
    }
}

}  // namespace hunt
