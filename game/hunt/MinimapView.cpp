/*
 * Draws a top-down map of the ground once and then keeps markers moving over it. start fixes the
 * centre, paints the map from sampled heights and prepares one arrow picture per heading. After
 * that lateUpdate only moves dots and the arrow and swaps the arrow's sprite. The painting and the
 * markers agree because makeMap and mapPoint use the same centre_, the same Span and the same
 * orientation, with +X to the right and +Z up; change one and the other must follow.
 */
#include "game/hunt/MinimapView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/TextureAsset.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "game/animals/DamageManager.h"
#include "game/hunt/KQ_LevelsContoller.h"

using namespace hunt;

namespace {

Color mix(Color a, Color b, float t) {
    // Clamped, so callers may pass a ratio above 1 and get plain b.
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

std::unique_ptr<Sprite> spriteOf(Bitmap image) {
    auto sprite = std::make_unique<Sprite>();
    // The size is read before the bitmap is moved into the texture below; afterwards image can no
    // longer be relied on.
    sprite->pixelSize = {static_cast<float>(image.width), static_cast<float>(image.height)};
    sprite->texture = std::make_shared<const Texture>(std::move(image));
    return sprite;
}

// Whether a placed animal is still one to hunt: there, shown and not killed.
bool live(const Ref<GameObject>& animal) {
    if (!animal || !animal->activeInHierarchy()) return false;
    const DamageManager* health = animal->getComponent<DamageManager>();
    // An animal without a DamageManager counts as alive.
    return !health || !health->isDead;
}

}  // namespace

void MinimapView::start() {
    if (Ground) {
        // centre_.y holds the world Z. It has to be set before makeMap, which samples around it.
        const Vector3 c = Ground->transform()->position();
        centre_ = {c.x, c.z};
    }
    makeMap();
    makeArrows();
}

Vector2 MinimapView::mapPoint(Vector3 world) const {
    // Gives a fraction of the map with (0, 0) at the top left, so Z is subtracted. With a Span of
    // 200, a point 50 along +X and 50 along +Z from the centre becomes (0.75, 0.25). Points beyond
    // the span fall outside 0..1 and are not clamped here.
    return {0.5f + (world.x - centre_.x) / Span, 0.5f - (world.z - centre_.y) / Span};
}

namespace {
// The mean colour of a material's texture, with the map's alpha; `fallback` when there is none.
Color meanColor(const TextureAsset* asset, Color fallback) {
    // An empty image is refused as well, since the division below would be by zero.
    if (!asset || !asset->texture() || asset->texture()->image.empty()) return fallback;
    const Bitmap& image = asset->texture()->image;
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Color32 p = image.pixel(x, y);
            r += p.r;
            g += p.g;
            b += p.b;
        }
    // Includes the 255, so the division gives the mean and the 0..1 scale in one step: two pixels
    // with red 255 and 0 give 0.5.
    const double n = 255.0 * image.width * image.height;
    return {float(r / n), float(g / n), float(b / n), fallback.a};
}
}  // namespace

void MinimapView::makeMap() {
    if (!Ground || !MapImage || Resolution < 2) return;
    const int n = Resolution;
    const float step = Span / static_cast<float>(n);
    std::vector<float> h(static_cast<size_t>(n) * n);
    float low = 1e9f, high = -1e9f;
    // A first pass for the heights alone, because colouring needs the lowest and highest value of
    // the whole map.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples the middle of each cell, with row 0 on the +Z side. For a Span of 100 and 4
            // cells, x = 0 lies 37.5 left of the centre, which mapPoint places at 0.125, the
            // middle of the first column.
            const float wx = centre_.x - Span / 2 + (x + 0.5f) * step;
            const float wz = centre_.y + Span / 2 - (y + 0.5f) * step;
            const float v = Ground->heightAt(wx, wz);
            h[static_cast<size_t>(y) * n + x] = v;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // The ground's lake, where its bed lies deeper than its shore.
    const Vector3 origin = Ground->transform()->position();
    const float lakeX = origin.x + Ground->lakeX, lakeZ = origin.z + Ground->lakeZ;
    const float shore = Ground->lakeRadius * 0.75f;
    // The ground's own textures give the colours (the environment's, set before the map is
    // made): its low ground, the higher ground and the steep rock.
    const Material* ground = Ground->sharedMaterial();
    const Color grass = meanColor(ground ? ground->mainTexture.get() : nullptr, {0.24f, 0.42f, 0.18f, 0.9f});
    const Color hill = meanColor(ground ? ground->getTexture("_GroundMid") : nullptr,
                                 mix(grass, {0.45f, 0.5f, 0.26f, 0.9f}, 0.5f));
    const Color rock = meanColor(ground ? ground->getTexture("_GroundSteep") : nullptr, {0.52f, 0.48f, 0.42f, 0.9f});
    const Color lake{0.18f, 0.36f, 0.62f, 0.9f};
    Bitmap image(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float v = h[static_cast<size_t>(y) * n + x];
            const float wx = centre_.x - Span / 2 + (x + 0.5f) * step;
            const float wz = centre_.y + Span / 2 - (y + 0.5f) * step;
            Color c = lake;
            // Inside the shore radius the flat lake colour stays, without height bands or shading.
            if (std::hypot(wx - lakeX, wz - lakeZ) >= shore) {
                // Completely level ground would divide by zero, so it counts as lowest.
                const float t = high > low ? (v - low) / (high - low) : 0;
                // Grass blends into hill up to 0.35, then hill into rock up to 0.65; above that
                // mix clamps to plain rock. A t of 0.5 lies halfway between hill and rock.
                c = t < 0.35f ? mix(grass, hill, t / 0.35f) : mix(hill, rock, (t - 0.35f) / 0.3f);
                // Light from the top-left: slopes facing it lighter, the others darker.
                const float up =
                    h[static_cast<size_t>(std::max(y - 1, 0)) * n + std::max(x - 1, 0)];
                // Compares with the neighbour up and left, whose indices are clamped at the edges.
                // A rise of 1 over a step of 2 gives 1.175; the limits keep cliffs from turning
                // black or white.
                const float shade = std::clamp(1 + (v - up) / step * 0.35f, 0.7f, 1.3f);
                c = {std::min(c.r * shade, 1.f), std::min(c.g * shade, 1.f),
                     std::min(c.b * shade, 1.f), c.a};
            }
            image.setPixel(x, y, c.to32());
        }
    map_ = spriteOf(std::move(image));
    MapImage->sprite = Ref<Sprite>(map_.get());
    MapImage->color = Color::white();
}

void MinimapView::makeArrows() {
    if (!PlayerArrow) return;
    constexpr int size = 32;
    arrows_.clear();
    // All headings are drawn in advance, so turning the view costs a sprite change and no drawing.
    for (int k = 0; k < kHeadings; ++k) {
        // A dart pointing along the heading, clockwise from up.
        const float a = static_cast<float>(k) * 6.2831853f / kHeadings;
        const float s = std::sin(a), c = std::cos(a);
        Bitmap image(size, size, {0, 0, 0, 0});
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float px = x + 0.5f - size / 2.f, py = y + 0.5f - size / 2.f;
                // Into the dart's own frame: u across, v along (forward is up, -y).
                const float u = px * c + py * s, v = -px * s + py * c;
                const float len = size * 0.45f, half = size * 0.3f;
                // Tip at v = -len, back corners at v = len * 0.7, a notch back to v = len * 0.25.
                const float along = (v + len) / (len * 1.7f);  // 0 at the tip, 1 at the back
                const bool inside = along >= 0 && along <= 1 && std::abs(u) <= half * along &&
                                    v <= len * 0.25f + (len * 0.45f) * (std::abs(u) / half);
                if (!inside) continue;
                // Darkens 1.5 pixels along the slanted sides. Near the tip the dart is narrower
                // than that, so the tip is wholly dark.
                const bool rim = std::abs(u) > half * along - 1.5f;
                image.setPixel(x, y, rim ? Color32{20, 20, 20, 255} : Color32{255, 245, 120, 255});
            }
        arrows_.push_back(spriteOf(std::move(image)));
    }
}

void MinimapView::place(Image& image, Vector2 at) {
    // The map fraction is used directly as the anchor. An image without a RectTransform stays
    // where it is.
    if (auto* rect = image.getComponent<RectTransform>()) rect->setAnchor(at);
}

void MinimapView::lateUpdate() {
    size_t shown = 0;
    if (KQ_LevelsContoller::instance)
        for (const Ref<GameObject>& animal : KQ_LevelsContoller::instance->Animals) {
            // Dots are not tied to animals: live ones on the map fill the list from the front each
            // frame, and any beyond its length go unmarked.
            if (shown >= Dots.size() || !live(animal)) continue;
            const Vector2 at = mapPoint(animal->transform()->position());
            if (at.x < 0 || at.x > 1 || at.y < 0 || at.y > 1) continue;
            if (Image* dot = Dots[shown].get()) {
                place(*dot, at);
                if (!dot->gameObject()->activeSelf()) dot->gameObject()->setActive(true);
            }
            ++shown;
        }
    // Hides the dots left over. With five dots and two animals shown, the last three are switched
    // off; without a level controller all are.
    for (size_t i = shown; i < Dots.size(); ++i)
        if (Dots[i] && Dots[i]->gameObject()->activeSelf()) Dots[i]->gameObject()->setActive(false);

    const Camera* view = Camera::main();
    if (!PlayerArrow || !view || arrows_.empty()) return;
    const Transform* eye = view->transform();
    const Vector2 at = mapPoint(eye->position());
    // The arrow is held at the map's edge when the viewer leaves it, whereas animals out there
    // lose their dot.
    place(*PlayerArrow, {std::clamp(at.x, 0.f, 1.f), std::clamp(at.y, 0.f, 1.f)});
    const Vector3 f = eye->forward();
    float heading = std::atan2(f.x, f.z);  // clockwise from +Z, which is up on the map
    if (heading < 0) heading += 6.2831853f;
    // Rounds to the nearest picture; the remainder wraps a full turn back to 0. With 16 headings,
    // 355 degrees rounds to 16 and so becomes 0, pointing up.
    const int k = static_cast<int>(std::lround(heading / 6.2831853f * kHeadings)) % kHeadings;
    Heading = k * 360 / kHeadings;
    Sprite* want = arrows_[static_cast<size_t>(k)].get();
    if (PlayerArrow->sprite.get() != want) PlayerArrow->sprite = Ref<Sprite>(want);
}

void MinimapView::describe(TypeBuilder<MinimapView>& t) {
    // Heading is registered too, although lateUpdate computes it, in whole degrees.
    t.field("Ground", &MinimapView::Ground)
        .field("Span", &MinimapView::Span)
        .field("Resolution", &MinimapView::Resolution)
        .field("MapImage", &MinimapView::MapImage)
        .field("PlayerArrow", &MinimapView::PlayerArrow)
        .field("Dots", &MinimapView::Dots)
        .field("Heading", &MinimapView::Heading);
}
