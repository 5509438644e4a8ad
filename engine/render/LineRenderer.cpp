/*
 * Keeps a line's points and registers the line with the render system while it is enabled. The
 * index-based setters and getters tolerate bad indexes, and worldPoints() produces the final
 * world-space path from the stored points.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldMatrix.h"

namespace hunt {

LineRenderer::~LineRenderer() { RenderSystem::track(this, false); }
void LineRenderer::onEnable() { RenderSystem::track(this, true); }
void LineRenderer::onDisable() { RenderSystem::track(this, false); }

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("additive", &LineRenderer::additive);
}

// A negative count empties the line; a smaller one drops points from the end and keeps the rest.
void LineRenderer::setPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }

void LineRenderer::setPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::getPosition(int index) const {
    // A bad index yields a default vector, which a caller cannot tell from a real point of that
    // value.
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::worldPoints(std::vector<Vector3>& out) const {
    // Replaces whatever the caller's vector held, so one vector can be reused for many lines.
    out.clear();
    if (useWorldSpace) {
        out.insert(out.end(), positions.begin(), positions.end());
    } else {
        const Matrix4 m = worldMatrix(*transform());
        for (Vector3 p : positions) out.push_back(m.transformPoint(p));
    }
    // Three points A, B, C become A, B, C, A. Two points are left open, since closing them would
    // only retrace the same segment.
    if (loop && out.size() > 2) out.push_back(out.front());
}

}  // namespace hunt
