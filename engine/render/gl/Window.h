#pragma once
#include <memory>
#include <string>

#include "engine/render/Bitmap.h"

struct SDL_Window;

namespace hunt {

enum class GlApi { Es3, Gl33Core };
enum class GlApiChoice { Auto, Es3Only, Gl33Only };

struct WindowSettings {
    std::string title = "Hunt";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    // Draws through SDL's offscreen video driver: no display needed.
    bool headless = false;
    bool vsync = true;
    GlApiChoice api = GlApiChoice::Auto;  // Auto: OpenGL ES 3.0, else desktop GL 3.3 core
};

// The SDL window and its GL context, current on the creating thread. Events, resizing and
// input belong to the input back end, which reaches SDL through sdlWindow().
class Window {
public:
    // Null on failure, with the reason in `error` (and the log).
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GlApi api() const;
    // First lines of every shader: "#version 300 es" + precision, or "#version 330 core".
    const char* shaderPrelude() const;
    std::string glVersion() const;
    std::string glRendererName() const;

    // Size of the drawable in pixels.
    int drawableWidth() const;
    int drawableHeight() const;
    bool headless() const;

    void setTitle(const std::string& title);
    void setIcon(const Bitmap& icon);
    bool setFullscreen(bool on);
    bool toggleFullscreen() { return setFullscreen(!isFullscreen()); }
    bool isFullscreen() const;

    void makeCurrent();
    void swapBuffers();

    SDL_Window* sdlWindow() const;

    // The default icon: a scope reticle, made by code.
    static Bitmap defaultIcon(int size = 32);

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hunt
