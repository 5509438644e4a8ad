#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/RenderFrame.h"

namespace hunt {

class Renderer;

// Scenery that never moves (trees, rocks) drawn in few draw calls. At its first frame the root
// merges the mesh renderers below it (with their mesh filters) per layer and material, and in
// cells of `cellSize` metres so that what is behind the camera is still left out; the frame then
// draws the merged meshes instead of those renderers. The children stay ordinary objects that can
// be found, read and switched off: a member that is destroyed, disabled or enabled again has the
// batch made anew before the next picture. Moving a member or changing its materials needs
// "Rebuild". Disabling the root draws its members one by one again.
class StaticBatchRoot : public Component {
    HUNT_COMPONENT(StaticBatchRoot)
public:
    float cellSize = 40;  // 0: one batch per layer and material

    void rebuild();
    bool isBuilt() const { return built_; }
    // The merged items, made again first when a member has come or gone.
    const std::vector<DrawItem>& items();
    // Every renderer the batch stands for, drawn or not.
    void appendMembers(std::vector<const Renderer*>& out) const;
    size_t memberCount() const { return members_.size(); }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    ~StaticBatchRoot() override;
    static void describe(TypeBuilder<StaticBatchRoot>& t);

private:
    struct Member {
        Ref<Renderer> renderer;
        const Renderer* raw = nullptr;
        bool drawn = false;
    };
    bool membersChanged() const;

    std::vector<Member> members_;
    std::vector<DrawItem> items_;
    bool built_ = false;
};

}  // namespace hunt
