/*
 * Ages a trail's points, drops the expired ones and samples the object's position for new ones,
 * all in advance(). Enabling and disabling report to RenderSystem::track, and the destructor
 * reports removal as well.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace hunt {

TrailRenderer::~TrailRenderer() { RenderSystem::track(this, false); }
void TrailRenderer::onEnable() { RenderSystem::track(this, true); }
void TrailRenderer::onDisable() { RenderSystem::track(this, false); }

void TrailRenderer::describe(TypeBuilder<TrailRenderer>& t) {
    t.field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .field("additive", &TrailRenderer::additive)
        .op("Clear", &TrailRenderer::clear);
}

void TrailRenderer::advance(float dt) {
    for (Point& p : points_) p.age += dt;
    const float life = std::max(0.f, time);
    // Points are appended at age 0 and age together, so the expired ones sit at the front; if none
    // is alive, the whole list goes.
    auto firstAlive = std::find_if(points_.begin(), points_.end(),
                                   [life](const Point& p) { return p.age <= life; });
    points_.erase(points_.begin(), firstAlive);
    if (!emitting) return;
    const Vector3 here = transform()->position();
    // Distance is measured from the last stored point, so slow movement adds up: at 0.04 a call
    // and a spacing of 0.1, the third call adds one.
    if (points_.empty() ||
        Vector3::distance(points_.back().position, here) >= std::max(0.f, minVertexDistance))
        points_.push_back({here, 0});
}

}  // namespace hunt
