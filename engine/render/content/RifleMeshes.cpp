#include "engine/render/content/RifleMeshes.h"

#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/render/Matrix4.h"
#include "engine/render/content/ShapeMesh.h"

namespace hunt::RifleMeshes {

namespace {

using P = std::vector<Vector2>;

enum class StockStyle { Sporter, MonteCarlo, Synthetic, Thumbhole, Chassis, LongRange };

// What sets one rifle's look apart.
struct Look {
    StockStyle stock;
    float barrelLength;   // from the receiver's front
    float barrelRadius;   // at the chamber
    float muzzleRadius;
    bool brake;           // muzzle brake
    float scopeLength;    // tube, bells included
    float objective;      // radius of the front bell
    bool bigTurrets;
    float magazineDepth;  // below the stock line; 0: flush floor plate
    bool curvedMagazine;
    bool semiAuto;        // a charging handle rather than a bolt knob
};

constexpr std::array<Look, kRifleCount> kLooks{{
    {StockStyle::Sporter, 0.46f, 0.0135f, 0.0085f, false, 0.27f, 0.0185f, false, 0.0f, false, false},
    {StockStyle::MonteCarlo, 0.54f, 0.014f, 0.009f, false, 0.30f, 0.022f, false, 0.012f, false, false},
    {StockStyle::Synthetic, 0.50f, 0.0145f, 0.010f, false, 0.31f, 0.023f, false, 0.055f, false, true},
    {StockStyle::Thumbhole, 0.60f, 0.016f, 0.0125f, true, 0.34f, 0.026f, true, 0.020f, false, false},
    {StockStyle::Chassis, 0.56f, 0.0155f, 0.0115f, true, 0.35f, 0.027f, true, 0.085f, true, true},
    {StockStyle::LongRange, 0.68f, 0.0175f, 0.0135f, true, 0.38f, 0.030f, true, 0.050f, false, false},
}};

constexpr float kReceiverRadius = 0.0175f;
constexpr float kReceiverFront = 0.10f;

Mesh place(const Mesh& part, Vector3 at, Quaternion turn = {}) {
    Mesh out;
    out.append(part, Matrix4::trs(at, turn, Vector3::one()));
    return out;
}

void add(Mesh& into, const Mesh& part, Vector3 at = {}, Quaternion turn = {}) {
    into.append(part, Matrix4::trs(at, turn, Vector3::one()));
}

// A round rod along +Z from z0 to z1, closed at both ends.
Mesh rod(float z0, float z1, float r, int segments = 12) {
    return ShapeMesh::lathe({{z0, 0}, {z0, r}, {z1, r}, {z1, 0}}, segments, 8);
}

Mesh barrel(const Look& k) {
    const float z0 = kReceiverFront - 0.005f, z1 = kReceiverFront + k.barrelLength;
    P p{{z0, 0}, {z0, k.barrelRadius + 0.002f}, {z0 + 0.06f, k.barrelRadius + 0.002f},
        {z0 + 0.07f, k.barrelRadius}, {z1 - 0.01f, k.muzzleRadius}, {z1, k.muzzleRadius * 0.9f}};
    if (k.brake) {
        const float r = k.muzzleRadius * 1.45f;
        p.insert(p.end(), {{z1, r}, {z1 + 0.02f, r}, {z1 + 0.022f, r * 0.85f}, {z1 + 0.03f, r * 0.85f},
                           {z1 + 0.032f, r}, {z1 + 0.055f, r}, {z1 + 0.06f, r * 0.7f}, {z1 + 0.06f, 0}});
    } else {
        p.push_back({z1, 0});
    }
    return ShapeMesh::lathe(p, 20, 4);
}

Mesh receiver(const Look& k) {
    Mesh m;
    const float r = kReceiverRadius;
    // Front ring and rear bridge; the bolt shows between them through the ejection port.
    add(m, ShapeMesh::lathe({{0.015f, 0}, {0.015f, r}, {kReceiverFront, r}, {kReceiverFront, 0}}, 20, 6));
    add(m, ShapeMesh::lathe({{-0.15f, 0}, {-0.15f, r * 0.8f}, {-0.14f, r}, {-0.085f, r}, {-0.085f, 0}}, 20, 6));
    // The floor under the port and a recoil lug block.
    add(m, ShapeMesh::extrude({{-0.09f, -0.006f}, {0.02f, -0.006f}, {0.02f, -0.018f}, {-0.09f, -0.018f}}, 0.03f, 6));
    if (k.semiAuto)  // a rail along the top
        add(m, ShapeMesh::extrude({{-0.15f, 0.014f}, {0.10f, 0.014f}, {0.10f, 0.024f}, {-0.15f, 0.024f}}, 0.022f, 6));
    return m;
}

// Side views of the stocks, (z, y); the bore is at y = 0, the receiver sits on y = -0.012.
Mesh stock(const Look& k) {
    Mesh m;
    switch (k.stock) {
    case StockStyle::Sporter:
    case StockStyle::MonteCarlo:
    case StockStyle::Synthetic: {
        const float comb = k.stock == StockStyle::MonteCarlo ? 0.018f : 0.004f;
        const float tip = k.stock == StockStyle::Synthetic ? 0.30f : 0.34f;
        // Fore-end and action bed.
        add(m, ShapeMesh::extrude({{tip, -0.010f}, {tip + 0.01f, -0.018f}, {tip, -0.040f}, {0.05f, -0.052f},
                                   {-0.06f, -0.055f}, {-0.10f, -0.060f}, {-0.13f, -0.030f}, {-0.13f, -0.010f}},
                                  0.040f, 2.5f));
        // Grip, wrist and butt.
        add(m, ShapeMesh::extrude({{-0.12f, -0.012f}, {-0.095f, -0.055f}, {-0.085f, -0.13f}, {-0.125f, -0.135f},
                                   {-0.15f, -0.075f}, {-0.21f, -0.075f}, {-0.44f, -0.135f}, {-0.465f, -0.13f},
                                   {-0.46f, comb - 0.002f}, {-0.44f, comb + 0.008f}, {-0.28f, comb},
                                   {-0.18f, -0.008f}},
                                  0.044f, 2.5f));
        break;
    }
    case StockStyle::Thumbhole:
    case StockStyle::LongRange: {
        const float drop = k.stock == StockStyle::LongRange ? 0.01f : 0.0f;
        add(m, ShapeMesh::extrude({{0.36f, -0.010f}, {0.37f, -0.030f}, {0.36f, -0.058f}, {-0.07f, -0.062f},
                                   {-0.10f, -0.064f}, {-0.13f, -0.030f}, {-0.13f, -0.010f}},
                                  0.048f, 2.5f));
        // A near-vertical grip, a high straight comb and a deep butt.
        add(m, ShapeMesh::extrude({{-0.12f, -0.012f}, {-0.10f, -0.06f}, {-0.095f, -0.14f}, {-0.14f, -0.145f},
                                   {-0.15f, -0.09f}, {-0.22f, -0.085f}, {-0.30f, -0.11f - drop},
                                   {-0.45f, -0.15f - drop}, {-0.475f, -0.145f - drop}, {-0.47f, 0.025f},
                                   {-0.43f, 0.032f}, {-0.24f, 0.030f}, {-0.20f, 0.012f}, {-0.16f, -0.006f}},
                                  0.046f, 2.5f));
        break;
    }
    case StockStyle::Chassis: {
        // An eight-sided hand guard, a skeleton butt with a cheek riser, a separate grip.
        add(m, ShapeMesh::lathe({{0.0f, 0}, {0.0f, 0.030f}, {0.36f, 0.030f}, {0.36f, 0}}, 8, 6), {0, -0.006f, 0},
            Quaternion::euler(0, 0, 22.5f));
        add(m, ShapeMesh::extrude({{-0.15f, 0.006f}, {-0.15f, -0.03f}, {-0.44f, -0.03f}, {-0.44f, 0.006f}},
                                  0.03f, 6));
        add(m, ShapeMesh::extrude({{-0.30f, 0.006f}, {-0.30f, 0.03f}, {-0.43f, 0.03f}, {-0.43f, 0.006f}},
                                  0.036f, 6));
        add(m, ShapeMesh::extrude({{-0.42f, 0.04f}, {-0.42f, -0.14f}, {-0.46f, -0.14f}, {-0.46f, 0.04f}},
                                  0.05f, 6));
        add(m, ShapeMesh::extrude({{-0.35f, -0.03f}, {-0.42f, -0.12f}, {-0.42f, -0.09f}, {-0.37f, -0.03f}},
                                  0.026f, 6));
        add(m, ShapeMesh::extrude({{-0.09f, -0.02f}, {-0.085f, -0.13f}, {-0.125f, -0.135f}, {-0.135f, -0.02f}},
                                  0.034f, 6));
        add(m, ShapeMesh::extrude({{0.05f, -0.02f}, {0.05f, -0.045f}, {-0.15f, -0.045f}, {-0.15f, -0.02f}},
                                  0.04f, 6));
        break;
    }
    }
    return m;
}

Mesh scope(const Look& k) {
    const float half = k.scopeLength / 2, tube = 0.0127f, ocular = 0.0195f, obj = k.objective;
    P p{{-half, 0}, {-half, ocular * 0.85f}, {-half + 0.005f, ocular}, {-half + 0.06f, ocular},
        {-half + 0.08f, tube}, {half - 0.11f, tube}, {half - 0.06f, obj}, {half, obj}, {half, 0}};
    Mesh m = ShapeMesh::lathe(p, 24, 4);
    // The turret saddle, an elevation turret on top and a windage one on the right.
    const float tr = k.bigTurrets ? 0.0125f : 0.009f, th = k.bigTurrets ? 0.032f : 0.024f;
    add(m, rod(-0.03f, 0.03f, tube + 0.003f, 20));
    add(m, rod(0, th, tr, 16), {0, 0, 0}, Quaternion::euler(-90, 0, 0));
    add(m, rod(0, th, tr, 16), {0, 0, 0}, Quaternion::euler(0, 90, 0));
    return place(m, {0, kRifleScopeHeight, 0.0f});
}

// A lens: a shallow spherical cap of `radius` whose crown stands `dome` out along `facing` (+1
// looks along +Z, -1 along -Z) from the plane z = 0, with the sphere's own smooth normals.
Mesh lensCap(float radius, float dome, float facing, int segments = 24, int rings = 6) {
    Mesh m;
    // The sphere through the rim and the crown: centre on the axis, `sphere` behind the crown.
    const float sphere = (radius * radius + dome * dome) / (2 * dome);
    const Vector3 centre{0, 0, facing * (dome - sphere)};
    for (int ring = 0; ring <= rings; ++ring) {
        const float r = radius * static_cast<float>(ring) / static_cast<float>(rings);
        const float z = facing * (std::sqrt(sphere * sphere - r * r) - (sphere - dome));
        for (int s = 0; s <= segments; ++s) {
            const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 p{r * std::cos(a), r * std::sin(a), z};
            m.positions.push_back(p);
            m.normals.push_back((p - centre).normalized());
            m.uvs.push_back({0.5f + 0.5f * p.x / radius, 0.5f + 0.5f * p.y / radius});
        }
    }
    const auto at = [segments](int ring, int s) { return static_cast<uint32_t>(ring * (segments + 1) + s); };
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = at(ring, s), b = at(ring, s + 1), c = at(ring + 1, s + 1), d = at(ring + 1, s);
            // Clockwise seen from the side the crown faces.
            if (facing < 0) std::swap(b, d);
            m.indices.insert(m.indices.end(), {a, d, c, a, c, b});
        }
    return m;
}

// The glass at both ends of the scope: the objective in the front bell, the ocular at the
// eyepiece, each inside a rim of the tube.
Mesh lens(const Look& k) {
    const float half = k.scopeLength / 2, ocular = 0.0195f;
    Mesh m;
    add(m, lensCap(k.objective * 0.86f, k.objective * 0.12f, 1), {0, kRifleScopeHeight, half});
    add(m, lensCap(ocular * 0.78f, ocular * 0.14f, -1), {0, kRifleScopeHeight, -half});
    return m;
}

Mesh rings(const Look&) {
    Mesh m;
    const float y = kRifleScopeHeight, r = 0.0127f + 0.003f;
    for (float z : {-0.06f, 0.06f}) {
        add(m, rod(z - 0.007f, z + 0.007f, r, 16), {0, y, 0});
        add(m, ShapeMesh::extrude({{z - 0.009f, kReceiverRadius - 0.004f}, {z + 0.009f, kReceiverRadius - 0.004f},
                                   {z + 0.007f, y - 0.008f}, {z - 0.007f, y - 0.008f}},
                                  0.018f, 10));
    }
    return m;
}

Mesh bolt(const Look& k) {
    // The bolt body along the bore and its handle out to the right, in the rifle's rest pose;
    // the clips turn and slide this part on its own.
    Mesh m = ShapeMesh::lathe({{-0.15f, 0}, {-0.15f, 0.011f}, {-0.135f, 0.0155f}, {0.015f, 0.0155f}, {0.015f, 0}},
                              16, 6);
    if (k.semiAuto) {
        add(m, ShapeMesh::extrude({{-0.11f, 0.0f}, {-0.09f, 0.0f}, {-0.09f, 0.012f}, {-0.11f, 0.012f}}, 0.012f, 10),
            {0.024f, 0, 0});
        add(m, rod(0, 0.03f, 0.005f, 10), {0.018f, 0.006f, -0.10f}, Quaternion::euler(0, 90, 0));
    } else {
        add(m, rod(0, 0.045f, 0.0045f, 10), {0.01f, 0, -0.125f}, Quaternion::euler(0, 90, 35));
        add(m, ShapeMesh::lathe({{-0.011f, 0}, {-0.009f, 0.007f}, {0.0f, 0.0105f}, {0.009f, 0.007f}, {0.011f, 0}}, 14, 8),
            {0.048f, -0.026f, -0.125f}, Quaternion::euler(0, 90, 0));
    }
    return m;
}

Mesh magazine(const Look& k) {
    const float top = -0.045f, bottom = top - std::max(k.magazineDepth, 0.006f);
    if (k.curvedMagazine)
        return ShapeMesh::extrude({{-0.03f, top}, {0.045f, top}, {0.05f, bottom + 0.02f}, {0.06f, bottom},
                                   {-0.005f, bottom - 0.01f}, {-0.01f, bottom + 0.02f}, {-0.03f, top - 0.02f}},
                                  0.024f, 8);
    return ShapeMesh::extrude({{-0.035f, top}, {0.045f, top}, {0.045f, bottom}, {-0.032f, bottom}}, 0.026f, 8);
}

Mesh trigger(const Look&) {
    Mesh m;
    // The guard, a bent strap open at the top, and the blade inside it.
    add(m, ShapeMesh::extrude({{-0.105f, -0.05f}, {-0.11f, -0.07f}, {-0.09f, -0.085f}, {-0.02f, -0.085f},
                               {-0.005f, -0.06f}, {0.0f, -0.05f}, {-0.008f, -0.05f}, {-0.013f, -0.062f},
                               {-0.025f, -0.077f}, {-0.088f, -0.077f}, {-0.1f, -0.068f}, {-0.097f, -0.05f}},
                              0.012f, 10));
    add(m, ShapeMesh::extrude({{-0.055f, -0.05f}, {-0.05f, -0.05f}, {-0.056f, -0.068f}, {-0.066f, -0.074f},
                               {-0.063f, -0.066f}},
                              0.006f, 10));
    return m;
}

Mesh casing() {
    return ShapeMesh::lathe({{-0.03f, 0}, {-0.03f, 0.0062f}, {-0.027f, 0.0062f}, {-0.026f, 0.0055f},
                             {-0.024f, 0.006f}, {0.012f, 0.0058f}, {0.016f, 0.0042f}, {0.024f, 0.0042f},
                             {0.024f, 0.0035f}, {0.024f, 0}},
                            12, 20);
}

Mesh build(int rifle, std::string_view part) {
    const Look& k = kLooks[rifle];
    if (part == "Barrel") return barrel(k);
    if (part == "Receiver") return receiver(k);
    if (part == "Stock") return stock(k);
    if (part == "Scope") return scope(k);
    if (part == "Rings") return rings(k);
    if (part == "Lens") return lens(k);
    if (part == "Bolt") return bolt(k);
    if (part == "Magazine") return magazine(k);
    return trigger(k);
}

bool isPart(std::string_view part) {
    for (const char* p : {"Barrel", "Receiver", "Stock", "Scope", "Rings", "Lens", "Bolt", "Magazine", "Trigger"})
        if (part == p) return true;
    return false;
}

}  // namespace

std::shared_ptr<const Mesh> named(std::string_view name) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> made;
    std::lock_guard guard(lock);
    if (auto it = made.find(name); it != made.end()) return it->second;
    std::shared_ptr<const Mesh> mesh;
    if (name == "RifleCasing") {
        mesh = std::make_shared<const Mesh>(casing());
    } else if (name == "RifleScopeGlass") {
        mesh = std::make_shared<const Mesh>(lensCap(1, 0.08f, -1, 48, 8));
    } else if (name.size() > 7 && name.substr(0, 5) == "Rifle" && name[6] == '.' && name[5] >= '0' &&
               name[5] < '0' + kRifleCount && isPart(name.substr(7))) {
        mesh = std::make_shared<const Mesh>(build(name[5] - '0', name.substr(7)));
    }
    if (mesh) made.emplace(std::string(name), mesh);
    return mesh;
}

}  // namespace hunt::RifleMeshes
