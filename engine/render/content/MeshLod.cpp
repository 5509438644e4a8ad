#include "engine/render/content/MeshLod.h"

#include <meshoptimizer.h>

namespace hunt::MeshLod {

std::vector<MeshLodLevel> build(const std::vector<Vector3>& positions, std::vector<uint32_t>& indices) {
    std::vector<MeshLodLevel> levels;
    const size_t full = indices.size();
    if (full / 3 < kMinTriangles || positions.empty()) return levels;
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "positions are read as packed floats");
    const float* xyz = &positions[0].x;
    const float scale = meshopt_simplifyScale(xyz, positions.size(), sizeof(Vector3));
    // A level may stray at most a tenth of the mesh's size: past that it would only ever be
    // right for a mesh a pixel or two across.
    constexpr float kMaxRelativeError = 0.1f;
    // Each level comes from the full list, so its error is against what the full mesh shows.
    const std::vector<uint32_t> from(indices.begin(), indices.end());
    std::vector<uint32_t> to(full);
    size_t previous = full;
    for (int k = 0; k < kMaxLevels; ++k) {
        const size_t target = previous / 2 / 3 * 3;
        float relative = 0;
        const size_t n = meshopt_simplify(to.data(), from.data(), from.size(), xyz, positions.size(),
                                          sizeof(Vector3), target, kMaxRelativeError,
                                          meshopt_SimplifyLockBorder, &relative);
        // Less than a fifth fewer triangles is not worth a level.
        if (n < 3 || n * 5 > previous * 4) break;
        levels.push_back({static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(n), relative * scale});
        indices.insert(indices.end(), to.begin(), to.begin() + static_cast<std::ptrdiff_t>(n));
        previous = n;
    }
    return levels;
}

int levelFor(const std::vector<MeshLodLevel>& levels, float pixelsPerUnit, float maxPixels) {
    int chosen = 0;
    for (size_t k = 0; k < levels.size() && levels[k].error * pixelsPerUnit <= maxPixels; ++k)
        chosen = static_cast<int>(k) + 1;
    return chosen;
}

}  // namespace hunt::MeshLod
