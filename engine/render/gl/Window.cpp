/*
 * Opens an SDL window with an OpenGL context and answers questions about both. open() starts SDL
 * video, tries the permitted GL versions in turn, makes the first context that works current, then
 * sets vsync and the icon. Window and context live in Impl, whose destructor also cleans up after
 * an attempt that failed halfway. The GL string queries depend on a current context, which open()
 * leaves in place on the calling thread.
 */
#include "engine/render/gl/Window.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace hunt {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlApi api = GlApi::Es3;
    bool headless = false;
    bool fullscreen = false;
    // True only once this object has started the video subsystem, so that its quit matches a
    // successful init.
    bool sdlVideo = false;

    // Releases in reverse order of creation: the context belongs to the window, and the window
    // needs the video subsystem. The checks cover a window whose open() stopped early.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() = default;

namespace {

// SDL reads these attributes when the window and context are created, so they must be set before
// both. The reset clears what an earlier try left behind.
void setAttributes(GlApi api) {
    SDL_GL_ResetAttributes();
    if (api == GlApi::Es3) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowSettings& s, std::string* error) {
    auto fail = [&](const std::string& why) {
        Log::error("window: " + why);
        if (error) *error = why;
        return std::unique_ptr<Window>();
    };
    std::unique_ptr<Window> w(new Window());
    Impl& d = *w->impl_;
    d.headless = s.headless;
    // Has to come before the video init, which is when SDL picks its driver.
    if (s.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("SDL video could not start: ") + SDL_GetError());
    d.sdlVideo = true;

    // GLES 3.0 goes first when both are allowed. An "only" choice drops the other one, so the list
    // always has at least one entry.
    std::vector<GlApi> tries;
    if (s.api != GlApiChoice::Gl33Only) tries.push_back(GlApi::Es3);
    if (s.api != GlApiChoice::Es3Only) tries.push_back(GlApi::Gl33Core);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string reasons;
    for (GlApi api : tries) {
        setAttributes(api);
        // A new window is made for each try, because its pixel format depends on the attributes
        // just set. Sizes below 1 are raised to 1.
        d.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(s.width, 1), std::max(s.height, 1), flags);
        if (!d.window) {
            reasons += std::string(" window: ") + SDL_GetError() + ";";
            continue;
        }
        d.context = SDL_GL_CreateContext(d.window);
        if (d.context) {
            d.api = api;
            break;
        }
        // The error text is taken before the window is destroyed, as a later SDL call could
        // replace it. Clearing the pointer afterwards keeps ~Impl() from destroying the window
        // twice.
        reasons += std::string(api == GlApi::Es3 ? " GLES 3.0: " : " GL 3.3 core: ") +
                   SDL_GetError() + ";";
        SDL_DestroyWindow(d.window);
        d.window = nullptr;
    }
    if (!d.context) return fail("no OpenGL context could be created:" + reasons);
    SDL_GL_MakeCurrent(d.window, d.context);
    // The swap interval applies to the current context, hence the order. A refusal is only logged,
    // and the window still opens.
    if (SDL_GL_SetSwapInterval(s.vsync ? 1 : 0) != 0 && s.vsync)
        Log::info("window: vsync not available here");
    d.fullscreen = s.fullscreen;
    w->setIcon(defaultIcon());
    Log::info("window: " + w->glVersion() + " on " + w->glRendererName() +
              (s.headless ? " (offscreen)" : ""));
    return w;
}

GlApi Window::api() const { return impl_->api; }

// GLSL wants #version ahead of everything else, so this goes at the very start of a shader's
// source. ES fragment shaders have no default float precision, which is why that variant sets one.
const char* Window::shaderPrelude() const {
    return impl_->api == GlApi::Es3 ? "#version 300 es\nprecision highp float;\n"
                                    : "#version 330 core\n";
}

// A null answer becomes an empty string, since std::string cannot be built from a null pointer.
std::string Window::glVersion() const {
    const GLubyte* v = glGetString(GL_VERSION);
    return v ? reinterpret_cast<const char*>(v) : "";
}

std::string Window::glRendererName() const {
    const GLubyte* v = glGetString(GL_RENDERER);
    return v ? reinterpret_cast<const char*>(v) : "";
}

// Measured in pixels, which can exceed the window's own size on high-DPI displays. It is asked
// afresh on each call, so it follows resizes.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

bool Window::headless() const { return impl_->headless; }

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

void Window::setIcon(const Bitmap& icon) {
    if (icon.empty()) return;
    // The surface borrows the bitmap's pixels without copying them. SDL_SetWindowIcon makes its
    // own copy, so the surface can be freed at once and the bitmap need not outlive the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon.pixels.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(impl_->window, surface);
    SDL_FreeSurface(surface);
}

bool Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("window: fullscreen switch failed: ") + SDL_GetError());
        return false;
    }
    // Reached only after a successful switch, so a failed one leaves isFullscreen() reporting the
    // previous mode.
    impl_->fullscreen = on;
    return true;
}

bool Window::isFullscreen() const { return impl_->fullscreen; }

void Window::makeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }

void Window::swapBuffers() { SDL_GL_SwapWindow(impl_->window); }

SDL_Window* Window::sdlWindow() const { return impl_->window; }

Bitmap Window::defaultIcon(int size) {
    Bitmap img(size, size, {0, 0, 0, 0});
    // The centre falls between pixels for even sizes. At size 32 it is 15.5 and the radius 14.4;
    // the ring starts beyond about 11.7, and the cross covers the two middle rows and columns
    // further than 3.2 from the centre. Pixels outside the radius stay transparent.
    float c = (size - 1) * 0.5f, r = size * 0.45f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x - c, dy = y - c, dist = std::sqrt(dx * dx + dy * dy);
            if (dist > r) continue;
            bool ring = dist > r - size / 12.f;
            bool cross = (std::fabs(dx) < size / 32.f + 0.5f || std::fabs(dy) < size / 32.f + 0.5f) &&
                         dist > size / 10.f;
            if (ring || cross)
                img.setPixel(x, y, {20, 20, 20, 255});
            else
                img.setPixel(x, y, {70, 120, 60, 255});
        }
    return img;
}

}  // namespace hunt
