#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

namespace hunt {

class Engine;
class Camera;
class Light;
class Renderer;
class TrailRenderer;
class LineRenderer;
class ParticleSystem;
class StaticBatchRoot;

// Per-engine render state: fog and sky, quality levels, the render-target size, and the lists of
// enabled cameras, lights, renderers, trails, lines, particle systems and static batch roots (each component enlists
// itself while it is enabled on an active object). In the animate phase it moves trails and
// simulates particles, so their state exists headless.
//
// Install it at start-up, before scenes that name materials, meshes or textures load:
// RenderSystem::install(engine) adds the system and the render asset loaders. of() installs one
// on first use if the program did not.
class RenderSystem : public EngineSystem {
public:
    static RenderSystem& install(Engine& engine);
    static RenderSystem& of(Engine& engine);
    static RenderSystem* find(const Engine& engine);
    static RenderSystem& current();  // of the running engine

    void animate(Engine& engine, float dt) override;
    // Fog, sky and ambient light belong to a scene: they return to the defaults when the active
    // scene unloads, and the next scene's RenderSettingsData sets them again.
    void sceneUnloading(Engine& engine, Scene& scene) override;

    RenderSettings::Values& settings() { return settings_; }

    struct Quality {
        std::vector<QualityLevel> levels = QualitySettings::defaultLevels();
        int current = 2;
        int appliedAntiAliasing = 4;
    };
    Quality& quality() { return quality_; }

    // Pixel size of what the cameras draw into (the window or the offscreen buffer).
    int targetWidth() const { return targetWidth_; }
    int targetHeight() const { return targetHeight_; }
    void setTargetSize(int width, int height);  // at least 1x1

    // Enabled cameras on active objects, by depth, then by creation. Reused between calls.
    const std::vector<Camera*>& sortedCameras();
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<TrailRenderer*>& trails() const { return trails_; }
    const std::vector<LineRenderer*>& lines() const { return lines_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<StaticBatchRoot*>& staticBatchRoots() const { return batchRoots_; }

    void enlist(Camera* c) { add(cameras_, c); }
    void delist(Camera* c) { remove(cameras_, c); }
    void enlist(Light* c) { add(lights_, c); }
    void delist(Light* c) { remove(lights_, c); }
    void enlist(Renderer* c) { add(renderers_, c); }
    void delist(Renderer* c) { remove(renderers_, c); }
    void enlist(TrailRenderer* c) { add(trails_, c); }
    void delist(TrailRenderer* c) { remove(trails_, c); }
    void enlist(LineRenderer* c) { add(lines_, c); }
    void delist(LineRenderer* c) { remove(lines_, c); }
    void enlist(ParticleSystem* c) { add(particles_, c); }
    void delist(ParticleSystem* c) { remove(particles_, c); }
    void enlist(StaticBatchRoot* c) { add(batchRoots_, c); }
    void delist(StaticBatchRoot* c) { remove(batchRoots_, c); }

    // Enlists or delists `c` on the current engine's system, if there is an engine; for the
    // components' onEnable, onDisable and destructors.
    template <class T>
    static void track(T* c, bool on) {
        if (RenderSystem* s = currentOrNull(on)) on ? s->enlist(c) : s->delist(c);
    }

    // Creation order of cameras, for the stable sort.
    static uint64_t nextSerial();

private:
    static RenderSystem* currentOrNull(bool create);
    template <class T>
    static void add(std::vector<T*>& list, T* c) {
        for (T* x : list)
            if (x == c) return;
        list.push_back(c);
    }
    template <class T>
    static void remove(std::vector<T*>& list, T* c) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == c) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    RenderSettings::Values settings_;
    Quality quality_;
    int targetWidth_ = 1280, targetHeight_ = 720;
    std::vector<Camera*> cameras_, sorted_;
    std::vector<Light*> lights_;
    std::vector<Renderer*> renderers_;
    std::vector<TrailRenderer*> trails_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleSystem*> particles_;
    std::vector<StaticBatchRoot*> batchRoots_;
};

}  // namespace hunt
