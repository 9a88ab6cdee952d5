#include "engine/app/window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace zk::engine {

namespace {

// Desktop GL 3.3 core first; OpenGL ES 3.0 where that is all there is (phones, some EGL setups).
void* make_context(SDL_Window* w, bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    return SDL_GL_CreateContext(w);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& opt) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log_line("DEVICE", strf("video_init_failed error=\"%s\"", SDL_GetError()));
        return nullptr;
    }
    // Loaded once and kept: SDL unloads the GL driver with its last window otherwise, and the
    // few bytes the driver keeps until exit could then no longer be traced to it by the leak
    // checker (nor suppressed as the system library's).
    static const bool gl_loaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)gl_loaded;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (opt.hidden) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<Window> win(new Window());
    win->_win = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width, opt.height,
                                 flags);
    if (!win->_win) {
        log_line("DEVICE", strf("window_failed error=\"%s\"", SDL_GetError()));
        return nullptr;
    }
    if (!opt.gles) win->_ctx = make_context(win->_win, false);
    if (!win->_ctx) {
        win->_ctx = make_context(win->_win, true);
        win->_gles = win->_ctx != nullptr;
    }
    if (!win->_ctx) {
        log_line("DEVICE", strf("gl_context_failed error=\"%s\"", SDL_GetError()));
        return nullptr;
    }
    SDL_GL_MakeCurrent(win->_win, win->_ctx);
    SDL_GL_SetSwapInterval(opt.vsync ? 1 : 0);
    return win;
}

Window::~Window() {
    if (_ctx) SDL_GL_DeleteContext(_ctx);
    if (_win) SDL_DestroyWindow(_win);
    // The video subsystem (and the GL driver) stays up until the process ends; see open().
}

void Window::set_title(const std::string& utf8) { SDL_SetWindowTitle(_win, utf8.c_str()); }
void Window::set_size(int w, int h) { SDL_SetWindowSize(_win, w, h); }

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_win, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_win, &w, &h);
    return h;
}

int Window::pixel_width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_win, &w, &h);
    return w;
}

int Window::pixel_height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_win, &w, &h);
    return h;
}

float Window::content_scale() const {
    const int w = width();
    float s = w > 0 ? static_cast<float>(pixel_width()) / static_cast<float>(w) : 1.0f;
    float ddpi = 0.0f;
    // Screens that report their density scale the game's units further (96 dpi is 1).
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_win), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f && s == 1.0f)
        s = std::max(1.0f, ddpi / 96.0f);
    return s;
}

void Window::swap() { SDL_GL_SwapWindow(_win); }
void Window::make_current() { SDL_GL_MakeCurrent(_win, _ctx); }
uint32_t Window::id() const { return SDL_GetWindowID(_win); }

}  // namespace zk::engine
