#pragma once
// The game's window and its GL context over SDL2. Under SDL's offscreen video driver (headless
// screenshots and render tests) the same code gets an EGL context on Mesa without a display.
#include <memory>
#include <string>

struct SDL_Window;

namespace zk::engine {

struct WindowOptions {
    std::string title = "ZARMOUK";  // UTF-8
    int width = 1280, height = 720;  // in screen units; physical pixels may be more (HiDPI)
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
    bool gles = false;  // OpenGL ES 3.0 only, as on phones (desktop GL 3.3 core is tried first otherwise)
};

class Window {
public:
    // Opens the window and makes its GL context current; nullptr (with a log line) on failure.
    static std::unique_ptr<Window> open(const WindowOptions& opt);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void set_title(const std::string& utf8);
    void set_size(int w, int h);
    // Size in screen units and in physical pixels (the GL drawable).
    int width() const;
    int height() const;
    int pixel_width() const;
    int pixel_height() const;
    // Physical pixels per screen unit (2 on a typical HiDPI screen), times the display's scale.
    float content_scale() const;
    bool is_gles() const { return _gles; }
    void swap();
    // Makes this window's GL context the current one (tests that use two contexts).
    void make_current();
    SDL_Window* sdl() const { return _win; }
    uint32_t id() const;

private:
    Window() = default;
    SDL_Window* _win = nullptr;
    void* _ctx = nullptr;
    bool _gles = false;
};

}  // namespace zk::engine
