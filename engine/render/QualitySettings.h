#pragma once
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"

namespace hunt {

// One named quality level. Anti-aliasing is the expensive setting: it needs a new render target,
// so a level change asked for without applyExpensiveChanges leaves the one in use.
struct QualityLevel {
    HUNT_RECORD(QualityLevel)
    std::string name;
    int antiAliasing = 0;     // samples: 0, 2, 4 or 8
    int pixelLightCount = 1;
    float shadowDistance = 0;
    float lodBias = 1;
    static void describe(TypeBuilder<QualityLevel>& t);
};

// The quality levels of the running engine (kept in its RenderSystem). By default "Low",
// "Medium" and "High", with "High" in use.
class QualitySettings {
public:
    static std::vector<std::string> names();
    static int levelCount();
    static int getQualityLevel();
    // An index outside the list is clamped into it (with a warning).
    static void setQualityLevel(int index, bool applyExpensiveChanges = true);
    // The level in use, as listed.
    static const QualityLevel& current();
    // The anti-aliasing actually applied, which lags the level until an expensive change is allowed.
    static int antiAliasing();
    // Replaces the list; `current` is clamped into it and applied in full.
    static void setLevels(std::vector<QualityLevel> levels, int current);
    static std::vector<QualityLevel> defaultLevels();
};

}  // namespace hunt
