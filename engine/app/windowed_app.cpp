/*
 * Drives one run of the game: each pass drains SDL's events into the main viewport, steps the
 * scene tree, then paints and presents, or waits when nothing calls for a frame. The static
 * setters only store values in file-level variables, which the loop reads as it goes, so a change
 * made by a tick or an input handler takes effect without a restart. The window is published
 * through one pointer for the length of the run, and queries made outside it return fallbacks. The
 * device and renderer are registered as current before the loop and unregistered before they are
 * destroyed.
 */
#include "engine/app/windowed_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/app/frame_painter.h"
#include "engine/app/window.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/gfx/gl_device.h"
#include "engine/gfx/image.h"
#include "engine/gfx/renderer.h"
#include "engine/input/sdl_input.h"
#include "engine/input/touch_presence.h"
#include "engine/ui/viewport.h"

namespace zk::engine {

namespace {

// Borrowed from the window that run() owns; null outside a run, which is what running() tests.
Window* g_window = nullptr;
bool g_low_processor = false;
// Starts true so that the first pass draws even if low-processor mode is already on.
bool g_redraw = true;
int g_max_fps = -1;  // set during the run; -1: the options' cap
// The tick times change on each pass, but render_ms only when a frame is drawn, so it keeps the
// last drawn frame's value in between.
LoopTimes g_times;
uint64_t g_frames_drawn = 0;
glm::ivec2 g_content_size{0};
bool g_emulated_phone = false;  // --mobile on a desktop
bool g_render_timing = false;

// A phone held sideways, in screen units.
constexpr int MOBILE_W = 915, MOBILE_H = 412;

}  // namespace

void WindowedApp::set_title(const std::string& utf8) {
    if (g_window) g_window->set_title(utf8);
}
void WindowedApp::set_low_processor_mode(bool on) { g_low_processor = on; }
// A negative value goes back to the options' cap, while 0 lifts the cap even if the options set
// one.
void WindowedApp::set_max_fps(int fps) { g_max_fps = fps; }
void WindowedApp::set_render_timing(bool on) { g_render_timing = on; }
bool WindowedApp::low_processor_mode() { return g_low_processor; }
void WindowedApp::request_redraw() { g_redraw = true; }
bool WindowedApp::running() { return g_window != nullptr; }
LoopTimes WindowedApp::last_frame_times() { return g_times; }
uint64_t WindowedApp::frames_drawn() { return g_frames_drawn; }
// Negative sides become 0, and a 0 on either side turns interface scaling off in run().
void WindowedApp::set_content_scale_size(glm::ivec2 size) { g_content_size = glm::max(size, glm::ivec2(0)); }
glm::ivec2 WindowedApp::content_scale_size() { return g_content_size; }

// An emulated phone with 2 pixels per unit reports 320. Otherwise this is the display's diagonal
// density, with 0 standing for no window, a failed query or a density that is not positive.
float WindowedApp::screen_dpi() {
    if (!g_window) return 0.0f;
    // An emulated phone's screen is the window, one CSS pixel (160 dpi) per screen unit.
    if (g_emulated_phone) return 160.0f * g_window->content_scale();
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(g_window->sdl()), &ddpi, nullptr, nullptr) != 0) return 0.0f;
    return ddpi > 0.0f ? ddpi : 0.0f;
}

float WindowedApp::content_scale() { return g_window ? g_window->content_scale() : 1.0f; }

glm::ivec2 WindowedApp::window_pixel_size() {
    return g_window ? glm::ivec2(g_window->pixel_width(), g_window->pixel_height()) : glm::ivec2(0);
}

int WindowedApp::run(SceneTree& tree, const WindowedOptions& opt) {
    // The driver hint has to be set before Window::open(), which starts the video subsystem and so
    // picks the driver.
    const bool shot = !opt.screenshot.empty();
    // Screenshots need no display: SDL draws through EGL into memory.
    if (shot) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Without these two hints SDL also makes mouse events out of touches and touches out of mouse
    // events, and one press could arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    WindowOptions wo;
    wo.title = opt.title;
    // An explicit size wins even with mobile set; mobile alone gives 915x412, and anything else
    // takes the options' width and height.
    wo.width = opt.size_given || !opt.mobile ? opt.width : MOBILE_W;
    wo.height = opt.size_given || !opt.mobile ? opt.height : MOBILE_H;
    wo.hidden = shot;
    wo.vsync = !shot;
    std::unique_ptr<Window> win = Window::open(wo);
    if (!win) return 1;
    g_window = win.get();
    // On a phone build the mobile option describes the real device, so nothing is emulated.
    g_emulated_phone = !PHONE_BUILD && opt.mobile;
    note_touch_devices(SDL_GetNumTouchDevices());
    int code = 0;
    {
        // This block ends the painter, renderer and device, in that order, while the window and
        // its GL context still exist.
        GlDevice dev;
        Device::set_current(&dev);
        const RenderPath path = opt.override_cfg.empty() ? RenderPath::Full : read_render_path(opt.override_cfg);
        Renderer renderer(dev, path);
        Renderer::set_current(&renderer);
        FramePainter painter(dev, renderer);
        SdlInput input;
        std::vector<InputEvent> events;
        Viewport& vp = Viewport::main();
        vp.set_root(tree.root());
        log_line("DEVICE", strf("renderer=%s window=%dx%d pixels=%dx%d scale=%.2f",
                                renderer.is_compatibility() ? "gl_compatibility"
                                : (opt.mobile && !g_emulated_phone ? "mobile" : "full"),
                                win->width(), win->height(), win->pixel_width(), win->pixel_height(),
                                static_cast<double>(win->content_scale())));

        using clock = std::chrono::steady_clock;
        // Taken just before the loop so that setup time does not count towards the first time
        // step.
        auto last = clock::now();
        int frame = 0;
        bool background = false, minimised = false;
        uint64_t ui_redraws = vp.redraw_requests();
        while (!tree.quit_requested()) {
            // Input
            const int pw = win->pixel_width(), ph = win->pixel_height();
            // Pixels per screen unit: 1830 pixels across 915 units give 2. The sizes are read
            // once, ahead of the events, so a whole pass works with the same size and a resize
            // handled below shows in the next one.
            const float unit_scale = win->width() > 0 ? static_cast<float>(pw) / win->width() : 1.0f;
            SDL_Event e;
            bool got_events = false;
            while (SDL_PollEvent(&e)) {
                got_events = true;
                // The window closes, or the system ends the app (phones).
                if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) {
                    tree.notify_close_request();
                    tree.quit(0);
                } else if (e.type == SDL_WINDOWEVENT) {
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) tree.notify_focus(false);
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) tree.notify_focus(true);
                    // A minimised window has nothing to show.
                    else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised = true;
                    else if (e.window.event == SDL_WINDOWEVENT_RESTORED) minimised = false;
                    // Whatever happened to the window, its picture may be stale, so the next
                    // visible pass repaints it.
                    g_redraw = true;
                } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
                    background = true;
                    tree.notify_focus(false);
                } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
                    background = false;
                    tree.notify_focus(true);
                } else {
                    // Some systems list a touch device only once it is touched.
                    if (e.type == SDL_FINGERDOWN) note_touch_devices(SDL_GetNumTouchDevices());
                    events.clear();
                    input.translate(e, glm::vec2(pw, ph), unit_scale, events);
                    // Text events are not passed on to the viewport here.
                    for (const InputEvent& ev : events)
                        if (ev.kind != InputKind::Text) vp.push_input_pixels(ev, glm::ivec2(pw, ph));
                }
            }
            // Leaves before the tree is stepped again once an event has asked to quit.
            if (tree.quit_requested()) break;
            dev.set_window_size(pw, ph);
            // The interface is laid out at the content size (when one is set), the longer side
            // of the window's shape extended, and drawn scaled to the window's pixels.
            const float ui_scale = g_content_size.x > 0 && g_content_size.y > 0
                                       ? std::min(static_cast<float>(pw) / g_content_size.x,
                                                  static_cast<float>(ph) / g_content_size.y)
                                       : 1.0f;
            // With a content size of 915x412 in a 2000x824 window the scale is min(2.19, 2) = 2,
            // so the layout is 1000x412: the height fits and the width is extended. The floor
            // keeps a drawable of size 0 from dividing by zero.
            const glm::vec2 ui_size = glm::vec2(pw, ph) / std::max(ui_scale, 1e-3f);
            if (vp.size() != ui_size) vp.set_size(ui_size);

            // Ticks and per-frame callbacks
            const auto now = clock::now();
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            if (shot) dt = 1.0 / 60.0;  // screenshots repeat exactly
            // After a stall of 3 seconds the game moves on by a quarter of a second instead of
            // catching up on all of it.
            dt = std::min(dt, 0.25);
            tree.iterate(dt);
            vp.process(dt);
            g_times.physics_ms = tree.last_physics_ms();
            g_times.process_ms = tree.last_process_ms();
            // Marks where drawing begins, after the ticks, as the starting point for render_ms.
            const auto rendered = clock::now();

            // In low-processor mode a frame is drawn only for input, a request, or an interface change.
            const bool ui_changed = vp.redraw_requests() != ui_redraws;
            // Sampled before painting, so a request the interface makes while it is painted counts
            // as a change in the next pass.
            ui_redraws = vp.redraw_requests();
            const bool draw = shot || !g_low_processor || g_redraw || got_events || ui_changed;
            // Ticks go on in the background or when minimised; only the drawing stops. The wait in
            // the other branch leaves its event in the queue for the next pass to poll.
            if (draw && !background && !minimised) {
                // Cleared before painting, so that a redraw requested during the paint is not
                // lost.
                g_redraw = false;
                dev.set_gpu_timing(g_render_timing);
                dev.begin_frame();
                painter.paint(vp, glm::ivec2(pw, ph), ui_scale, tree.time());
                dev.end_frame();
                frame++;
                g_frames_drawn++;
                // At least one frame is drawn even if the options ask for 0. The pixels are read
                // before any swap, since the back buffer's contents are undefined after one.
                if (shot && frame >= std::max(1, opt.frames)) {
                    Image img(pw, ph);
                    const bool ok = dev.read_pixels(0, 0, 0, pw, ph, img.data().data());
                    // The window has no alpha to speak of.
                    for (size_t i = 3; i < img.data().size(); i += 4) img.data()[i] = 255;
                    if (!ok || !img.save_png(opt.screenshot)) {
                        log_text("zarmouk: could not write the screenshot " + opt.screenshot);
                        code = 1;
                    }
                    tree.notify_close_request();
                    tree.quit(code);
                    // A last step of zero length lets the tree run once more after the quit
                    // request without advancing time.
                    tree.iterate(0.0);
                    break;
                }
                // Measured before the swap, which may block until the display refreshes and would
                // hide the real cost.
                g_times.render_ms = std::chrono::duration<double, std::milli>(clock::now() - rendered).count();
                win->swap();
            } else {
                // Nothing to draw: sleep until something happens, at most a 30th of a second.
                SDL_WaitEventTimeout(nullptr, background ? 250 : 33);
            }
            const int cap = g_max_fps >= 0 ? g_max_fps : opt.fps_cap;
            if (cap > 0 && !shot) {
                // At a cap of 50 a pass has 20 ms; if 12 are spent since the time step was taken,
                // it sleeps for 8. A pass already over budget does not sleep.
                const auto budget = std::chrono::duration<double>(1.0 / cap);
                const auto spent = clock::now() - now;
                if (spent < budget) std::this_thread::sleep_for(budget - spent);
            }
        }
        // A screenshot run keeps its own code, which tells whether the PNG was written.
        if (!shot && code == 0) code = tree.exit_code();
        // Unregistered while both objects are still alive, so no one can pick up a dangling
        // pointer. The main viewport outlasts the run, so it must let go of the caller's tree as
        // well.
        Renderer::set_current(nullptr);
        Device::set_current(nullptr);
        vp.set_root(nullptr);
    }
    // Settings return to their defaults so that they do not leak into a later run; the count of
    // drawn frames carries on.
    g_window = nullptr;
    g_emulated_phone = false;
    g_max_fps = -1;
    g_render_timing = false;
    g_low_processor = false;
    g_content_size = glm::ivec2(0);
    g_times = LoopTimes();
    return code;
}

}  // namespace zk::engine
