/*
 * Checks how a camera converts between screen, viewport and world points, how the camera list is
 * ordered, how the main camera is chosen, and how a follower moves with the camera in use. The
 * render target size is static and belongs to no single camera, so tests that depend on a certain
 * size set it themselves. Cameras made through the fixture show up in the static queries without
 * further steps; engine frames are run only in the follower test, where a component has to update
 * itself.
 */
#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"

namespace hunt {
namespace {

class ComponentCameraTest : public ComponentFixture {};

// Compares each axis on its own, so the tolerance bounds the error per coordinate and not the
// distance between the points.
void expectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(ComponentCameraTest, ScreenAndViewportPointsRoundTripThroughTheWorld) {
    struct Case {
        const char* name;
        float fov;
        Rect rect;
        bool ortho;
        Vector3 euler;
        int width, height;
    };
    const Case cases[] = {
        {"default", 60, {0, 0, 1, 1}, false, {0, 0, 0}, 1280, 720},
        {"narrow scope", 8, {0, 0, 1, 1}, false, {10, 35, 0}, 1280, 720},
        {"right half", 60, {0.5f, 0, 0.5f, 1}, false, {0, -90, 0}, 1280, 720},
        {"portrait target", 75, {0.1f, 0.2f, 0.6f, 0.5f}, false, {-30, 180, 5}, 720, 1280},
        {"orthographic", 60, {0, 0, 1, 1}, true, {90, 0, 0}, 800, 600},
    };
    // The z values are depths, from 0.5 to 250. Some points lie outside the smaller targets, such
    // as x 1279 on a target 720 wide, and still have to convert there and back without being
    // clamped.
    const Vector3 screens[] = {{0, 0, 1}, {640, 360, 10}, {1279, 719, 0.5f}, {100, 600, 250}};
    for (const Case& c : cases) {
        Camera* cam = make<Camera>("Cam", {3, 2, -5});
        cam->fieldOfView = c.fov;
        cam->rect = c.rect;
        cam->orthographic = c.ortho;
        cam->transform()->setEulerAngles(c.euler);
        Camera::setRenderTargetSize(c.width, c.height);
        for (Vector3 s : screens) {
            Vector3 world = cam->screenToWorldPoint(s);
            // A round trip alone would also pass if both directions shared an error. So the route
            // through the viewport has to reach the same world point, and the depth is measured
            // separately against the camera's forward direction.
            expectNear(cam->worldToScreenPoint(world), s, 0.02f, c.name);
            Vector3 vp = cam->screenToViewportPoint(s);
            expectNear(cam->viewportToWorldPoint(vp), world, 0.01f, c.name);
            expectNear(cam->worldToViewportPoint(world), vp, 1e-4f, c.name);
            // z is the distance in front of the camera.
            EXPECT_NEAR(Vector3::dot(world - cam->transform()->position(), cam->transform()->forward()),
                        s.z, 1e-3f)
                << c.name;
        }
        engine.destroyImmediate(cam->gameObject());
    }
}

TEST_F(ComponentCameraTest, ViewportCornersMeetTheFrustumEdges) {
    Camera* cam = make<Camera>("Cam", {0, 1, 0});
    cam->fieldOfView = 90;  // half height at distance d is d
    // The aspect is 200 / 100 = 2, so the half width is twice the distance. At distance 4 the top
    // right corner is at x 8 and y 1 + 4 = 5; at distance 2 the bottom left corner is at x -4 and
    // y 1 - 2 = -1.
    Camera::setRenderTargetSize(200, 100);
    expectNear(cam->viewportToWorldPoint({0.5f, 0.5f, 4}), {0, 1, 4}, 1e-4f, "centre");
    expectNear(cam->viewportToWorldPoint({1, 1, 4}), {8, 5, 4}, 1e-3f, "top right");
    expectNear(cam->viewportToWorldPoint({0, 0, 2}), {-4, -1, 2}, 1e-3f, "bottom left");
    expectNear(cam->screenToWorldPoint({200, 50, 1}), {2, 1, 1}, 1e-3f, "right edge in pixels");
    // A point behind the camera reports a negative depth.
    EXPECT_LT(cam->worldToScreenPoint({0, 1, -3}).z, 0);
}

TEST_F(ComponentCameraTest, PixelRectFollowsTheTargetAndClampsTheViewport) {
    Camera* cam = make<Camera>("Cam");
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 1280, 720));  // default target
    // This viewport spans x 0.5 to 1.5 and y -0.5 to 0.5. Cut to the range 0 to 1, half of the
    // target is left on each axis: 500 by 250 pixels starting at x 500, which gives the aspect of
    // 2.
    cam->rect = {0.5f, -0.5f, 1, 1};
    Camera::setRenderTargetSize(1000, 500);
    EXPECT_EQ(cam->pixelRect(), Rect(500, 0, 500, 250));
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // Sizes of zero or less become 1, so a ratio of width to height stays defined.
    Camera::setRenderTargetSize(0, -4);
    EXPECT_EQ(Camera::renderTargetWidth(), 1);
    EXPECT_EQ(Camera::renderTargetHeight(), 1);
}

TEST_F(ComponentCameraTest, AllCamerasAreTheEnabledActiveOnesByDepthThenCreation) {
    Camera* a = make<Camera>("A");
    Camera* b = make<Camera>("B");
    Camera* c = make<Camera>("C");
    Camera* d = make<Camera>("D");
    Camera* e = make<Camera>("E");
    a->depth = 1;
    b->depth = -1;
    c->depth = 1;
    d->depth = 0;
    e->depth = -5;
    e->setEnabled(false);
    // By depth the order is b at -1, d at 0, then a and c, both at 1, where a goes first because
    // it was created first. e has the lowest depth but is disabled.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, d, a, c}));

    d->gameObject()->setActive(false);
    e->setEnabled(true);
    a->depth = 2;
    // With a at depth 2 the tie with c is gone and depth alone decides, although a is the older
    // camera.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{e, b, c, a}));
    EXPECT_EQ(Camera::allCamerasCount(), 4);

    engine.destroyImmediate(b->gameObject());
    d->gameObject()->setActive(true);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{e, d, c, a}));
}

TEST_F(ComponentCameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* hud = make<Camera>("Hud");
    Camera* fps = make<Camera>("FPSCamera");
    Camera* scope = make<Camera>("Scope");
    fps->gameObject()->setTag("MainCamera");
    scope->gameObject()->setTag("MainCamera");
    hud->depth = -1;
    // hud has the lowest depth but no tag, so it is passed over. fps and scope still share the
    // default depth, so the one created first wins.
    EXPECT_EQ(Camera::main(), fps);
    scope->depth = -2;
    EXPECT_EQ(Camera::main(), scope);
    scope->setEnabled(false);
    EXPECT_EQ(Camera::main(), fps);
    fps->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(ComponentCameraTest, AFollowerStaysAtTheViewingCamera) {
    // Weather on layer 4 over the main camera; with none, over the last camera drawn that sees
    // its layer; with no camera at all, where it was.
    FollowCamera* rain = make<FollowCamera>("Rain", {0, 50, 0}, 4);
    rain->offset = {0, 10, 0};
    Camera* fps = make<Camera>("FPSCamera", {3, 2, 1});
    fps->gameObject()->setTag("MainCamera");
    Camera* ride = make<Camera>("Ride", {40, 5, 60});
    ride->depth = 3;
    Camera* gun = make<Camera>("Gun", {9, 9, 9});
    gun->depth = 5;
    // The mask holds layer 6 only, so this camera cannot see the rain on layer 4. Although it has
    // the highest depth, it must not be chosen once the main camera is gone.
    gun->setCullingMask(1u << 6);
    // The follower moves during a frame, so each change above or below needs one before the
    // position is read. Here {3, 2, 1} plus the offset {0, 10, 0} gives {3, 12, 1}.
    engine.frame(0.1f);
    expectNear(rain->transform()->position(), {3, 12, 1}, 1e-5f, "main camera");
    fps->transform()->setPosition({-7, 4, 2});
    engine.frame(0.1f);
    expectNear(rain->transform()->position(), {-7, 14, 2}, 1e-5f, "walked");
    fps->setEnabled(false);
    engine.frame(0.1f);
    expectNear(rain->transform()->position(), {40, 15, 60}, 1e-5f, "riding camera");
    EXPECT_EQ(rain->viewingCamera(), ride);
    ride->gameObject()->setActive(false);
    gun->gameObject()->setActive(false);
    engine.frame(0.1f);
    EXPECT_EQ(rain->viewingCamera(), nullptr);
    expectNear(rain->transform()->position(), {40, 15, 60}, 1e-5f, "no camera");
}

}  // namespace
}  // namespace hunt
