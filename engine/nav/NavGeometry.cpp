/*
 * Joins two triangle soups by copying the other's vertices behind the present ones and shifting
 * its indices past them.
 */
#include "engine/nav/NavGeometry.h"

namespace hunt {

void NavGeometry::append(const NavGeometry& other) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace hunt
