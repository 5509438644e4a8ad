/*
 * Keeps the given scene from running and remembers its first root object, or null without one.
 */
#include "engine/data/Prefab.h"

#include "engine/core/GameObject.h"

namespace hunt {

Prefab::Prefab(std::unique_ptr<Scene> holder) : holder_(std::move(holder)) {
    holder_->setRunningInternal(false);
    auto roots = holder_->rootObjects();
    root_ = roots.empty() ? nullptr : roots.front();
}

Prefab::~Prefab() = default;

}  // namespace hunt
