/*
 * Attaches one render system to an engine, on request or at first use, and runs its per-frame
 * animation and camera ordering. Lookups go through find(), and install() adds the system only
 * when that comes back empty.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssetLoaders.h"
#include "engine/render/TrailRenderer.h"

namespace hunt {

RenderSystem* RenderSystem::find(const Engine& engine) { return engine.system<RenderSystem>(); }

RenderSystem& RenderSystem::install(Engine& engine) {
    if (RenderSystem* s = find(engine)) return *s;
    // Reached only when the engine has no render system yet, so repeated installs do not register
    // the loaders again.
    installRenderAssetLoaders(engine.assets());
    return *static_cast<RenderSystem*>(engine.addSystem(std::make_unique<RenderSystem>()));
}

RenderSystem& RenderSystem::of(Engine& engine) {
    if (RenderSystem* s = find(engine)) return *s;
    return install(engine);
}

RenderSystem& RenderSystem::current() { return of(Engine::current()); }

RenderSystem* RenderSystem::currentOrNull(bool create) {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    // Without `create` this only looks, and may return null even though an engine is running.
    return create ? &of(*e) : find(*e);
}

uint64_t RenderSystem::nextSerial() {
    static std::atomic<uint64_t> serial{0};
    // Counting starts at 1, and the atomic increment gives threads distinct numbers.
    return ++serial;
}

void RenderSystem::setTargetSize(int width, int height) {
    // At least one pixel each way, so a zero-height window cannot cause a division by zero in an
    // aspect ratio.
    targetWidth_ = std::max(1, width);
    targetHeight_ = std::max(1, height);
}

const std::vector<Camera*>& RenderSystem::sortedCameras() {
    // The returned list is a reused member, overwritten by the next call.
    sorted_.clear();
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) sorted_.push_back(c);
    std::sort(sorted_.begin(), sorted_.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        // std::sort does not keep the order of equals, so the serial settles cameras of equal
        // depth the same way each time.
        return a->serial() < b->serial();
    });
    return sorted_;
}

void RenderSystem::sceneUnloading(Engine& engine, Scene& scene) {
    // Fog, sky and ambient light fall back to defaults with the scene that goes; unloading the
    // persistent scene leaves them alone.
    if (&scene != &engine.persistentScene()) settings_ = RenderSettings::Values{};
}

void RenderSystem::animate(Engine&, float dt) {
    // Disabled trails and particle systems are skipped and get no time, so they stand still until
    // enabled again.
    for (TrailRenderer* t : trails_)
        if (t->isActiveAndEnabled()) t->advance(dt);
    for (ParticleSystem* p : particles_)
        if (p->isActiveAndEnabled()) p->simulate(dt);
}

}  // namespace hunt
