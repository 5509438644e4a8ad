#include "engine/render/RendererVisibility.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace hunt {

void RendererVisibility::afterDraw(Engine& engine, const std::vector<const Renderer*>& sources,
                                   const std::vector<uint8_t>& drawn) {
    const std::vector<Component*>& listeners = engine.visibilityListeners();
    if (listeners.empty()) return;
    // Every listener on a drawn renderer's object or above it.
    seen_.clear();
    const size_t n = std::min(sources.size(), drawn.size());
    const Renderer* last = nullptr;
    for (size_t i = 0; i < n; ++i) {
        const Renderer* r = sources[i];
        if (!drawn[i] || !r || r == last) continue;  // a renderer's materials are items side by side
        last = r;
        for (Transform* t = r->transform(); t; t = t->parent())
            for (const auto& c : t->gameObject()->components())
                if (c->typeInfo()->hasVisibilityHooks) seen_.push_back(c.get());
    }
    std::sort(seen_.begin(), seen_.end());
    seen_.erase(std::unique(seen_.begin(), seen_.end()), seen_.end());

    // The calls may enable, disable or destroy anything, the listener list included: the changes
    // are gathered first.
    changes_.clear();
    for (Component* c : listeners) {
        if (!c) continue;
        const bool now = std::binary_search(seen_.begin(), seen_.end(), c);
        if (now != c->engineState().seenByCamera) changes_.push_back({ObjectRef(c), now});
    }
    for (Change& change : changes_) {
        auto* c = static_cast<Component*>(change.listener.get());
        if (!c || !c->engineState().running || c->engineState().seenByCamera == change.visible) continue;
        c->engineState().seenByCamera = change.visible;
        if (change.visible)
            c->onBecameVisible();
        else
            c->onBecameInvisible();
    }
}

}  // namespace hunt
