// Drawn offscreen as the program draws (build the frame, draw it, tell the components what came
// into or went out of view): a component hears once when its object's renderers leave every
// camera's view and once when they come back, never in the frames between.
#include <gtest/gtest.h>

#include "../ComponentFixture.h"
#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RendererVisibility.h"
#include "engine/render/SceneFrameBuilder.h"

namespace hunt {
namespace {

class SightProbe : public Component {
    HUNT_COMPONENT(SightProbe)
public:
    int visible = 0, invisible = 0;
    void onBecameVisible() override { ++visible; }
    void onBecameInvisible() override { ++invisible; }
};

class GlVisibilityTest : public ComponentFixture {
protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        gl = test::openOffscreen(160, 90);
        camera = make<Camera>("Eye");
        // The listener sits on the parent; the renderer is on a child, as on a model.
        GameObject* animal = engine.createObject("Animal");
        animal->transform()->setPosition({0, 0, 6});
        probe = animal->addComponent<SightProbe>();
        body = engine.createObject("Body", animal->transform());
        body->addComponent<MeshFilter>()->setMesh(engine.assets().get<MeshAsset>("Box"));
        body->addComponent<MeshRenderer>();
    }
    // One frame of the engine, drawn.
    void draw(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine.frame(1.f / 60);
            builder.build(engine, frame);
            gl.renderer->render(frame);
            visibility.afterDraw(engine, builder.itemSources(), gl.renderer->drawnItems());
        }
    }
    void expectCalls(int visible, int invisible, const char* when) {
        EXPECT_EQ(probe->visible, visible) << when;
        EXPECT_EQ(probe->invisible, invisible) << when;
    }

    test::OffscreenGl gl;
    SceneFrameBuilder builder;
    RenderFrame frame;
    RendererVisibility visibility;
    Camera* camera = nullptr;
    SightProbe* probe = nullptr;
    GameObject* body = nullptr;
};

TEST_F(GlVisibilityTest, TurningTheCameraAwayAndBackIsHeardOnceEachWay) {
    ASSERT_TRUE(gl.renderer);
    engine.frame(1.f / 60);
    engine.frame(1.f / 60);
    expectCalls(0, 0, "frames that are not drawn see nothing");
    draw(3);
    expectCalls(1, 0, "in view from the first frame drawn");
    camera->transform()->setRotation(Quaternion::euler(0, 180, 0));
    draw();
    expectCalls(1, 1, "the camera turned away");
    draw(5);
    expectCalls(1, 1, "out of view, nothing more");
    camera->transform()->setRotation(Quaternion::identity());
    draw(3);
    expectCalls(2, 1, "the camera turned back");
}

TEST_F(GlVisibilityTest, WhatNoCameraDrawsIsOutOfView) {
    // A renderer switched off, an object on a layer the camera leaves out, and a second camera
    // that keeps seeing the object while the first turns away.
    ASSERT_TRUE(gl.renderer);
    draw();
    expectCalls(1, 0, "in view");
    auto* renderer = body->getComponent<MeshRenderer>();
    renderer->setEnabled(false);
    draw();
    expectCalls(1, 1, "the renderer switched off");
    renderer->setEnabled(true);
    draw();
    expectCalls(2, 1, "on again");
    camera->setCullingMask(~(1u << 9));
    body->setLayer(9);
    draw();
    expectCalls(2, 2, "on a layer the camera does not draw");
    camera->setCullingMask(~0u);
    draw();
    expectCalls(3, 2, "the layer drawn again");
    Camera* side = make<Camera>("Side", {6, 0, 6});
    side->transform()->setRotation(Quaternion::euler(0, -90, 0));
    camera->transform()->setRotation(Quaternion::euler(0, 180, 0));
    draw(2);
    expectCalls(3, 2, "another camera still sees it");
    side->setEnabled(false);
    draw();
    expectCalls(3, 3, "no camera sees it");
}

TEST_F(GlVisibilityTest, AListenerSwitchedOffHearsNothingAndStartsAfreshWhenBackOn) {
    ASSERT_TRUE(gl.renderer);
    draw();
    expectCalls(1, 0, "in view");
    probe->setEnabled(false);
    camera->transform()->setRotation(Quaternion::euler(0, 180, 0));
    draw(2);
    expectCalls(1, 0, "switched off, it is not told");
    camera->transform()->setRotation(Quaternion::identity());
    probe->setEnabled(true);
    draw(2);
    expectCalls(2, 0, "back on, in view: it hears it as new");
}

}  // namespace
}  // namespace hunt
