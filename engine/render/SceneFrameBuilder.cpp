/*
 * Turns the running scenes into one frame's draw list. build() reads the cameras first, because
 * the union of their culling masks decides which layers are worth collecting at all. Static
 * batches come next, since they name the renderers that must not be drawn a second time, and then
 * the remaining renderers, the light, fog and sky, and last the strips and particles. sources_
 * grows in step with the frame's items, so an item's index also finds its renderer.
 */
#include "engine/render/SceneFrameBuilder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatchRoot.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldMatrix.h"

namespace hunt {

namespace {

ClearFlags toClear(CameraClearFlags f) {
    switch (f) {
        case CameraClearFlags::Skybox: return ClearFlags::Skybox;
        case CameraClearFlags::SolidColor: return ClearFlags::SolidColor;
        case CameraClearFlags::DepthOnly: return ClearFlags::DepthOnly;
        case CameraClearFlags::Nothing: return ClearFlags::Nothing;
    }
    // Reached only by a value outside the enumerators, which is treated as sky.
    return ClearFlags::Skybox;
}

// The next reusable element of `list`, growing it only when the frame has more than ever before.
template <class T>
T& nextSlot(std::vector<T>& list, size_t& used) {
    // A reused slot still holds what an earlier frame wrote, so the caller has to set every field
    // it relies on. The reference lasts only until the list grows again.
    if (used == list.size()) list.emplace_back();
    return list[used++];
}

// The range test comes first because shifting a 32-bit mask by 32 or more, or by a negative count,
// is undefined. A mask of 5 shows layers 0 and 2.
bool visible(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer & 1u); }

}  // namespace

RenderMaterial SceneFrameBuilder::toRenderMaterial(const Material* m) {
    RenderMaterial r;
    if (!m) return r;
    r.color = m->color;
    if (const TextureAsset* t = m->mainTexture.get()) r.texture = t->texture();
    r.textureScale = m->mainTextureScale;
    if (const CubemapAsset* c = m->getCubemap("_Cube")) r.cube = c->cubeMap();
    r.reflection = m->getFloat("_Reflection", r.reflection);
    r.transparent = m->transparent();
    r.unlit = m->unlit();
    // A material without "_Cull" reads as 2 and so stays single-sided; only 0 draws both faces.
    r.doubleSided = m->getFloat("_Cull", 2) == 0;
    r.alphaCutoff = m->getFloat("_Cutoff", 0);
    // The ground layers are read only for a material with a main texture. A missing layer stays
    // null, and the height band is kept at 0.01 or more.
    if (r.texture) {
        auto layer = [m](const char* slot) {
            const TextureAsset* t = m->getTexture(slot);
            return t ? t->texture() : nullptr;
        };
        r.ground.mid = layer("_GroundMid");
        r.ground.high = layer("_GroundHigh");
        r.ground.steep = layer("_GroundSteep");
        r.ground.midHeight = m->getFloat("_MidHeight", 0);
        r.ground.highHeight = m->getFloat("_HighHeight", 0);
        r.ground.band = std::max(0.01f, m->getFloat("_HeightBand", 1));
        r.ground.steepness = m->getFloat("_Steepness", 0.5f);
    }
    return r;
}

FogSettings SceneFrameBuilder::toFog(const RenderSettings::Values& s) {
    FogSettings f;
    f.enabled = s.fog;
    f.color = s.fogColor;
    f.density = s.fogDensity;
    f.start = s.fogStartDistance;
    f.end = s.fogEndDistance;
    // The drawing has linear and exponential-squared fog. Plain exponential fog is drawn as
    // exponential squared at the same density: both reach 1/e at 1/density metres.
    f.mode = s.fogMode == RenderSettings::FogMode::Linear ? FogMode::Linear
                                                          : FogMode::ExponentialSquared;
    return f;
}

SkySettings SceneFrameBuilder::toSky(const Material* m) {
    SkySettings sky;
    if (!m) {
        sky.mode = SkyMode::None;
        return sky;
    }
    // A cube map wins over the gradient, and "_Cube" over "_Tex". In the gradient, a colour the
    // material lacks keeps the SkySettings default.
    const CubemapAsset* cube = m->getCubemap("_Cube");
    if (!cube) cube = m->getCubemap("_Tex");
    if (cube) {
        sky.mode = SkyMode::CubeMap;
        sky.cube = cube->cubeMap();
        return sky;
    }
    sky.mode = SkyMode::Gradient;
    if (m->hasProperty("_TopColor")) sky.top = m->getColor("_TopColor");
    if (m->hasProperty("_HorizonColor")) sky.horizon = m->getColor("_HorizonColor");
    if (m->hasProperty("_BottomColor")) sky.bottom = m->getColor("_BottomColor");
    return sky;
}

void SceneFrameBuilder::build(Engine& engine, RenderFrame& frame) {
    RenderSystem& rs = RenderSystem::of(engine);

    frame.cameras.clear();
    // Union of the culling masks: cameras with masks 1 and 4 give 5, so objects on layers 0 and 2
    // are collected. With no camera it stays 0 and no item, strip or particle passes.
    uint32_t seen = 0;
    for (Camera* c : rs.sortedCameras()) {
        RenderCamera& rc = frame.cameras.emplace_back();
        rc.position = c->transform()->position();
        rc.rotation = c->transform()->rotation();
        rc.fieldOfView = c->fieldOfView;
        rc.nearClip = c->nearClipPlane;
        rc.farClip = c->farClipPlane;
        rc.orthographic = c->orthographic;
        rc.orthographicSize = c->orthographicSize;
        rc.viewport = c->rect;
        rc.clear = toClear(c->clearFlags);
        rc.background = c->backgroundColor;
        rc.cullingMask = c->cullingMask();
        rc.depth = c->depth;
        rc.tint.enabled = c->tint(rc.tint.color);
        // Without a tint the colour is set to white, whatever the call left in it.
        if (!rc.tint.enabled) rc.tint.color = Color::white();
        seen |= rc.cullingMask;
    }

    frame.items.clear();
    frame.grounds.clear();
    sources_.clear();
    batched_.clear();
    for (StaticBatchRoot* root : rs.staticBatchRoots()) {
        // A root that is off or not built yet adds no members to batched_, so its renderers are
        // drawn one by one below.
        if (!root->isActiveAndEnabled() || !root->isBuilt()) continue;
        for (const DrawItem& item : root->items())
            if (visible(seen, item.layer)) {
                frame.items.push_back(item);
                // A merged mesh has no single renderer, but it still needs an entry to keep the
                // indices aligned with the frame's items.
                sources_.push_back(nullptr);
            }
        // Members are gathered even when no merged item was on a seen layer; the batch stands for
        // them either way.
        root->appendMembers(batched_);
    }
    // The binary search below needs the members of all roots in one sorted list.
    std::sort(batched_.begin(), batched_.end());
    for (Renderer* r : rs.renderers()) {
        if (!r->isActiveAndEnabled()) continue;
        if (!batched_.empty() && std::binary_search(batched_.begin(), batched_.end(), r)) continue;
        const int layer = r->gameObject()->layer();
        if (!visible(seen, layer)) continue;
        const MeshAsset* mesh = r->drawnMesh();
        if (!mesh || mesh->mesh()->indices.empty()) continue;
        const Matrix4 model = worldMatrix(*r->transform());
        std::shared_ptr<const std::vector<Matrix4>> skin = r->skinPalette();
        // A renderer without materials still gets one item: materialAt(0) is null and gives the
        // default surface.
        const int count = std::max(1, r->materialCount());
        bool opaque = true;
        for (int i = 0; i < count; ++i) {
            DrawItem& item = frame.items.emplace_back();
            item.mesh = mesh->mesh();
            item.model = model;
            item.skin = skin;
            item.material = toRenderMaterial(r->materialAt(i));
            item.layer = layer;
            sources_.push_back(r);
            // One transparent or cut-out material is enough to keep the whole renderer out of the
            // grounds, since the sky could show through it.
            opaque &= !item.material.transparent && item.material.alphaCutoff <= 0;
        }
        // Ground that hides what is behind it everywhere it is drawn.
        if (opaque)
            if (std::shared_ptr<const GroundHorizon> horizon = r->groundHorizon())
                frame.grounds.push_back({std::move(horizon), model, layer});
    }

    const RenderSettings::Values& settings = rs.settings();
    frame.light = DirectionalLight{};
    frame.light.enabled = false;
    // The first directional light in enlisting order wins. A light that is switched off and on
    // again goes to the end of that order.
    for (Light* l : rs.lights()) {
        if (l->type != LightType::Directional || !l->isActiveAndEnabled()) continue;
        frame.light.enabled = true;
        frame.light.direction = l->transform()->forward();
        frame.light.color = l->color;
        frame.light.intensity = l->intensity;
        break;
    }
    frame.light.ambient = settings.ambientLight;
    frame.fog = toFog(settings);
    frame.sky = toSky(settings.skybox.get());
    // Set after toSky(), which returns a whole new SkySettings and would overwrite it.
    frame.sky.lowestElevation = settings.skyLowestElevation;

    // Counts the slots of frame.trails in use. Trails and lines share the list, and the resize
    // after both loops drops what an earlier frame left beyond them.
    size_t strips = 0;
    for (TrailRenderer* t : rs.trails()) {
        if (!t->isActiveAndEnabled() || !visible(seen, t->gameObject()->layer())) continue;
        const auto& pts = t->points();
        const Vector3 head = t->transform()->position();
        if (pts.empty() && !t->emitting) continue;
        TrailStrip& s = nextSlot(frame.trails, strips);
        s.points.clear();
        // Head first: the start width and colour are at the object.
        s.points.push_back(head);
        // Walks the stored points from last to first and skips one equal to the point just added,
        // so no segment has zero length. With points A, B, C and the object still at C, the strip
        // is C, B, A.
        for (size_t i = pts.size(); i-- > 0;)
            if (!(pts[i].position == s.points.back())) s.points.push_back(pts[i].position);
        s.startWidth = t->startWidth;
        s.endWidth = t->endWidth;
        s.startColor = t->startColor;
        s.endColor = t->endColor;
        s.additive = t->additive;
        s.layer = t->gameObject()->layer();
        // Gives the slot back, so the next trail or line overwrites it.
        if (s.points.size() < 2) --strips;  // nothing to draw yet
    }
    for (LineRenderer* l : rs.lines()) {
        // A line needs two points to have a segment, so it is checked before a slot is taken.
        if (!l->isActiveAndEnabled() || l->positionCount() < 2 ||
            !visible(seen, l->gameObject()->layer()))
            continue;
        TrailStrip& s = nextSlot(frame.trails, strips);
        l->worldPoints(s.points);
        s.startWidth = l->startWidth;
        s.endWidth = l->endWidth;
        s.startColor = l->startColor;
        s.endColor = l->endColor;
        s.additive = l->additive;
        s.layer = l->gameObject()->layer();
    }
    frame.trails.resize(strips);

    size_t batches = 0;
    for (ParticleSystem* p : rs.particleSystems()) {
        if (!p->isActiveAndEnabled() || p->particleCount() == 0 ||
            !visible(seen, p->gameObject()->layer()))
            continue;
        ParticleBatch& b = nextSlot(frame.particles, batches);
        b.particles.clear();
        // A negative streak counts as none. With a streak of 0.05, a particle moving at 10 units
        // per second gets a streak vector 0.5 long.
        const float streak = std::max(0.f, p->streak);
        for (const ParticleSystem::Particle& q : p->particles())
            b.particles.push_back({q.position, q.size, q.color, 0, q.velocity * streak});
        b.texture = p->texture ? p->texture->texture() : nullptr;
        b.additive = p->additive;
        b.layer = p->gameObject()->layer();
    }
    frame.particles.resize(batches);
}

}  // namespace hunt
