#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSource.h"

namespace hunt {

class Engine;
class Scene;

// An asynchronous scene load: progress rises to 0.9 once the scene is ready, holds there while
// activation is not allowed, and the scene swaps in at the end of the frame once it is.
class SceneLoadOperation : public AsyncOperation {
public:
    bool isDone() const override { return done_; }
    float progress() const override { return progress_; }
    bool allowSceneActivation = true;
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    bool done_ = false;
    bool failed_ = false;
    float progress_ = 0;
    std::string name;
    std::string file_;
    int index_ = -1;
    std::unique_ptr<Scene> ready;
};

struct BuildEntry {
    std::string name;
    std::string file;  // relative to the packaged data folder, or absolute
};

// The build list and scene changes. Loads take effect at the end of the frame.
class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}
    ~SceneManager();

    void setDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
    const std::string& dataFolder() const { return dataFolder_; }
    // How scene files are read; without a reader every load fails with a message saying so.
    void setSceneReader(SceneReader reader) { reader_ = std::move(reader); }
    void setBuildList(std::vector<BuildEntry> list) { buildList_ = std::move(list); }
    const std::vector<BuildEntry>& buildList() const { return buildList_; }
    int buildIndexOf(std::string_view name) const;
    std::string filePath(const BuildEntry& e) const;

    // By name, by build index, or by a scene file path (ending in .json). An unknown name or index
    // is logged as an error and changes nothing. False then.
    bool loadScene(std::string_view nameOrFile);
    bool loadScene(int buildIndex);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view nameOrFile);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(int buildIndex);

    // Loads and activates a scene file at once (tests, the console, start-up).
    bool loadNow(std::string_view nameOrFile);

    Scene* active() const { return active_.get(); }
    std::string activeName() const;
    bool loadPending() const { return pending_ != nullptr || !async_.empty(); }

    // Called by the engine at the end of every frame.
    void endOfFrame();
    void unloadAll();

private:
    bool resolve(std::string_view nameOrFile, std::string& name, std::string& file,
                 int& index) const;
    std::unique_ptr<Scene> build(const std::string& name, const std::string& file, int index);
    void activate(std::unique_ptr<Scene> scene);

    Engine& engine_;
    std::string dataFolder_;
    std::vector<BuildEntry> buildList_;
    SceneReader reader_;
    std::unique_ptr<Scene> active_;
    std::shared_ptr<SceneLoadOperation> pending_;  // a plain load requested this frame
    std::string pendingFile_;
    int pendingIndex_ = -1;
    std::vector<std::shared_ptr<SceneLoadOperation>> async_;
};

}  // namespace hunt
