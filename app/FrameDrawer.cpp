/*
 * Owns the window, the GL renderer and the data they reuse from frame to frame. A frame goes from
 * the engine's components through the builder into a RenderFrame, gains the interface, and is then
 * rendered. draw leaves the result in the back buffer, and the caller shows it with present.
 */
#include "app/FrameDrawer.h"

#include "app/InterfaceFrame.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RendererVisibility.h"
#include "engine/render/SceneFrameBuilder.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"
#include "engine/ui/UiSystem.h"

namespace hunt {

// Members are destroyed in reverse order, so the renderer, which is created from the window, goes
// before it. Keep the window declared first.
struct FrameDrawer::Impl {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    SceneFrameBuilder builder;
    RenderFrame frame;
    RendererVisibility visibility;
};

FrameDrawer::FrameDrawer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
FrameDrawer::~FrameDrawer() = default;

std::unique_ptr<FrameDrawer> FrameDrawer::open(bool headless, std::string& error) {
    auto impl = std::make_unique<Impl>();
    WindowSettings settings;
    settings.title = "Hunt";
    settings.headless = headless;
    settings.vsync = !headless;
    // Each failing step returns null with the reason in error, and the partly filled impl frees
    // what was already opened.
    impl->window = Window::open(settings, &error);
    if (!impl->window) return nullptr;
    impl->renderer = GlRenderer::create(*impl->window, &error);
    if (!impl->renderer) return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<FrameDrawer>(new FrameDrawer(std::move(impl)));
}

void FrameDrawer::draw(Engine& engine) {
    // The size is read anew each frame and given to the camera and the interface before the draw
    // list is built, so a resized window is picked up at the next draw.
    const int w = impl_->window->drawableWidth(), h = impl_->window->drawableHeight();
    Camera::setRenderTargetSize(w, h);
    UiSystem* ui = engine.system<UiSystem>();
    if (ui) ui->setScreenSize({static_cast<float>(w), static_cast<float>(h)});
    impl_->builder.build(engine, impl_->frame);
    if (ui) fillInterface(*ui, impl_->frame);
    impl_->renderer->render(impl_->frame);
    // What came into or went out of the cameras' view, told once the frame is drawn.
    impl_->visibility.afterDraw(engine, impl_->builder.itemSources(), impl_->renderer->drawnItems());
}

void FrameDrawer::present() { impl_->window->swapBuffers(); }
void FrameDrawer::finish() const { impl_->renderer->finish(); }
bool FrameDrawer::screenshot(const std::string& pngPath) const { return impl_->renderer->screenshot(pngPath); }
Bitmap FrameDrawer::picture() const { return impl_->renderer->readPixels(); }
Window& FrameDrawer::window() { return *impl_->window; }
int FrameDrawer::drawCalls() const { return impl_->renderer->stats().drawCalls; }
const RenderStats& FrameDrawer::stats() const { return impl_->renderer->stats(); }

}  // namespace hunt
