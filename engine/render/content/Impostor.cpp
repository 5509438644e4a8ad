#include "engine/render/content/Impostor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace hunt {

namespace {

// The texel a texture coordinate lands on, the texture repeating. As drawn, v runs up from the
// bitmap's bottom row.
Color32 texelAt(const Bitmap& texture, Vector2 uv) {
    if (texture.empty()) return {255, 255, 255, 255};
    auto wrap = [](float v, int size) {
        const float f = v - std::floor(v);
        return std::clamp(static_cast<int>(f * static_cast<float>(size)), 0, size - 1);
    };
    return texture.pixel(wrap(uv.x, texture.width), texture.height - 1 - wrap(uv.y, texture.height));
}

// The mesh seen along Z into `out`, which spans `halfWidth` either side of the bounds' middle
// across X and the bounds' height; nearer Z wins.
void drawView(const Mesh& mesh, const Bitmap& texture, Vector2 textureScale, float cutoff,
              const Bounds& b, float halfWidth, Bitmap& out) {
    const int width = out.width, height = out.height;
    const float centre = b.center().x;
    const float tall = b.max.y - b.min.y;
    std::vector<float> depth(static_cast<size_t>(width) * static_cast<size_t>(height),
                             std::numeric_limits<float>::infinity());
    struct P {
        float x, y, z;
    };
    auto project = [&](uint32_t i) {
        const Vector3& v = mesh.positions[i];
        return P{(v.x - (centre - halfWidth)) / (2 * halfWidth) * static_cast<float>(width),
                 (b.max.y - v.y) / tall * static_cast<float>(height), v.z};
    };
    const size_t n = mesh.positions.size();
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        if (i0 >= n || i1 >= n || i2 >= n) continue;
        const P p0 = project(i0), p1 = project(i1), p2 = project(i2);
        const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
        if (std::abs(area) < 1e-12f) continue;  // seen edge on
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Barycentric weights of the pixel centre, whichever way the triangle winds.
                const float w0 = ((p1.x - px) * (p2.y - py) - (p1.y - py) * (p2.x - px)) / area;
                const float w1 = ((p2.x - px) * (p0.y - py) - (p2.y - py) * (p0.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * p0.z + w1 * p1.z + w2 * p2.z;
                float& nearest = depth[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
                if (z >= nearest) continue;
                Vector2 uv{0, 0};
                if (mesh.uvs.size() == n) {
                    uv = mesh.uvs[i0] * w0 + mesh.uvs[i1] * w1 + mesh.uvs[i2] * w2;
                    uv = {uv.x * textureScale.x, uv.y * textureScale.y};
                }
                const Color32 texel = texelAt(texture, uv);
                if (static_cast<float>(texel.a) / 255.f < cutoff) continue;
                Color c = texel.toColor();
                if (mesh.colors.size() == n) c = c * (mesh.colors[i0] * w0 + mesh.colors[i1] * w1 + mesh.colors[i2] * w2);
                c.a = 1;
                nearest = z;
                out.setPixel(x, y, c.to32());
            }
        }
    }
}

// Clear texels next to drawn ones take their neighbours' colour (still clear), so filtering at
// the rim of the picture blends towards the mesh's colours instead of black.
void bleedIntoClear(Bitmap& image, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        Bitmap next = image;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.pixel(x, y).a != 0) continue;
                int r = 0, g = 0, b = 0, count = 0;
                const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
                    const Color32 c = image.pixel(nx, ny);
                    if (c.a == 0 && (c.r | c.g | c.b) == 0) continue;
                    r += c.r, g += c.g, b += c.b, ++count;
                }
                if (count == 0) continue;
                next.setPixel(x, y, {static_cast<uint8_t>(r / count), static_cast<uint8_t>(g / count),
                                     static_cast<uint8_t>(b / count), 0});
            }
        }
        image = std::move(next);
    }
}

// The area-weighted mean of |normal.y| over the triangles, from the vertex normals as they are
// lit (the faces' own where the mesh has none).
float levelShareOf(const Mesh& mesh) {
    const size_t n = mesh.positions.size();
    double area = 0, level = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        if (i0 >= n || i1 >= n || i2 >= n) continue;
        const Vector3 face = Vector3::cross(mesh.positions[i1] - mesh.positions[i0], mesh.positions[i2] - mesh.positions[i0]);
        const double a = face.magnitude() * 0.5;
        if (!(a > 0)) continue;
        float y = 0;
        if (mesh.normals.size() == n) {
            for (uint32_t i : {i0, i1, i2}) y += std::abs(mesh.normals[i].normalized().y) / 3;
        } else {
            y = std::abs(face.normalized().y);
        }
        area += a;
        level += a * y;
    }
    return area > 0 ? static_cast<float>(level / area) : 1.0f;
}

}  // namespace

Impostor Impostor::bake(const Mesh& mesh, const Bitmap& texture, Vector2 textureScale, float cutoff,
                        int height) {
    Impostor out;
    if (mesh.positions.empty()) return out;
    const Bounds b = mesh.bounds();
    const float tall = b.max.y - b.min.y;
    // Wide enough for the mesh turned any way about its vertical axis.
    const float halfWidth = std::max(b.extents().x, b.extents().z);
    if (!(tall > 0) || !(halfWidth > 0)) return out;
    height = std::max(height, 4);
    const int width = std::max(2, static_cast<int>(std::ceil(static_cast<float>(height) * 2 * halfWidth / tall)));
    Bitmap view(width, height, {0, 0, 0, 0});
    drawView(mesh, texture, textureScale, cutoff, b, halfWidth, view);
    // The quad spans only the drawn part of the view, with a texel to spare for filtering.
    int x0 = width, x1 = -1, y0 = height, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (view.pixel(x, y).a != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return out;
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
    x1 = std::min(width - 1, x1 + 1), y1 = std::min(height - 1, y1 + 1);
    out.image = Bitmap(x1 - x0 + 1, y1 - y0 + 1, {0, 0, 0, 0});
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.image.setPixel(x - x0, y - y0, view.pixel(x, y));
    bleedIntoClear(out.image, 2);
    out.texelsPerUnit = static_cast<float>(height) / tall;
    const float unitsPerTexel = 1 / out.texelsPerUnit;
    const float unitsPerColumn = 2 * halfWidth / static_cast<float>(width);
    out.axis = {b.center().x, b.center().z};
    out.left = (static_cast<float>(x0) - static_cast<float>(width) * 0.5f) * unitsPerColumn;
    out.right = (static_cast<float>(x1 + 1) - static_cast<float>(width) * 0.5f) * unitsPerColumn;
    out.top = b.max.y - static_cast<float>(y0) * unitsPerTexel;
    out.bottom = b.max.y - static_cast<float>(y1 + 1) * unitsPerTexel;
    out.levelShare = levelShareOf(mesh);
    return out;
}

void Impostor::appendBillboard(Mesh& out, const Matrix4& model, Color tint) const {
    if (image.empty()) return;
    // The axis stays where the model puts it; sideways the picture keeps the model's largest
    // horizontal scale, so a member made wider has a wider picture whichever way it turns.
    const Vector3 base = model.transformPoint({axis.x, bottom, axis.y});
    const Vector3 head = model.transformPoint({axis.x, top, axis.y});
    const float sideways = std::max(model.transformDirection({1, 0, 0}).magnitude(),
                                    model.transformDirection({0, 0, 1}).magnitude());
    const float l = left * sideways, r = right * sideways;
    const auto first = static_cast<uint32_t>(out.positions.size());
    const bool hadNormals = !out.normals.empty() || out.positions.empty();
    const bool hadUvs = !out.uvs.empty() || out.positions.empty();
    const bool hadColors = !out.colors.empty() || out.positions.empty();
    if (!hadNormals) out.normals.assign(first, Vector3::up());
    if (!hadUvs) out.uvs.assign(first, Vector2::zero());
    if (!hadColors) out.colors.assign(first, Color::white());
    // Laid out across world X as seen from -Z; the camera-facing shader turns each corner about
    // the axis by the sideways offset its normal carries.
    const Vector3 corners[4] = {{head.x + l, head.y, head.z}, {head.x + r, head.y, head.z},
                                {base.x + r, base.y, base.z}, {base.x + l, base.y, base.z}};
    const float offsets[4] = {l, r, r, l};
    const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        out.positions.push_back(corners[k]);
        out.normals.push_back({offsets[k], levelShare, 0});
        out.uvs.push_back(uvs[k]);
        out.colors.push_back(tint);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(first + i);
}

}  // namespace hunt
