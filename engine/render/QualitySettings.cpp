/*
 * Reads and changes the list of quality levels, the index in use and the applied anti-aliasing,
 * which are all held by the current engine's RenderSystem. Every accessor goes through the
 * quality() helper, so nothing is cached here between calls. The applied anti-aliasing is stored
 * apart from the levels, which lets a level change take effect while the sample count stays
 * behind.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace hunt {

void QualityLevel::describe(TypeBuilder<QualityLevel>& t) {
    t.field("name", &QualityLevel::name)
        .field("antiAliasing", &QualityLevel::antiAliasing)
        .field("pixelLightCount", &QualityLevel::pixelLightCount)
        .field("shadowDistance", &QualityLevel::shadowDistance)
        .field("lodBias", &QualityLevel::lodBias);
}

std::vector<QualityLevel> QualitySettings::defaultLevels() {
    // Entries start from QualityLevel's own defaults and only differences are set: Medium keeps
    // one pixel light, High keeps a lodBias of 1.
    std::vector<QualityLevel> levels(3);
    levels[0].name = "Low";
    levels[0].pixelLightCount = 0;
    levels[0].lodBias = 0.4f;
    levels[1].name = "Medium";
    levels[1].shadowDistance = 20;
    levels[1].lodBias = 0.7f;
    levels[2].name = "High";
    levels[2].antiAliasing = 4;
    levels[2].pixelLightCount = 2;
    levels[2].shadowDistance = 40;
    return levels;
}

namespace {
RenderSystem::Quality& quality() { return RenderSystem::current().quality(); }
}  // namespace

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityLevel& l : quality().levels) out.push_back(l.name);
    return out;
}

int QualitySettings::levelCount() { return static_cast<int>(quality().levels.size()); }
int QualitySettings::getQualityLevel() { return quality().current; }

void QualitySettings::setQualityLevel(int index, bool applyExpensiveChanges) {
    RenderSystem::Quality& q = quality();
    if (q.levels.empty()) return;
    const int last = static_cast<int>(q.levels.size()) - 1;
    if (index < 0 || index > last) {
        Log::warning("quality level " + std::to_string(index) + " is out of range 0.." +
                     std::to_string(last) + "; clamped");
        index = std::clamp(index, 0, last);
    }
    q.current = index;
    // Without expensive changes, going from High to Low makes current() report 0 samples while
    // antiAliasing() still returns 4.
    if (applyExpensiveChanges) q.appliedAntiAliasing = q.levels[index].antiAliasing;
}

const QualityLevel& QualitySettings::current() {
    RenderSystem::Quality& q = quality();
    // The reference points into the stored list, so it must not be kept across setLevels().
    return q.levels[q.current];
}

int QualitySettings::antiAliasing() { return quality().appliedAntiAliasing; }

void QualitySettings::setLevels(std::vector<QualityLevel> levels, int current) {
    if (levels.empty()) {
        Log::warning("an empty list of quality levels is ignored");
        return;
    }
    RenderSystem::Quality& q = quality();
    q.levels = std::move(levels);
    // The empty list was turned away above, so the upper bound is at least 0; with three levels, 7
    // becomes 2.
    q.current = std::clamp(current, 0, static_cast<int>(q.levels.size()) - 1);
    q.appliedAntiAliasing = q.levels[q.current].antiAliasing;
}

}  // namespace hunt
