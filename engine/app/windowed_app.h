#pragma once
// The windowed main loop over SDL2 and OpenGL. One frame:
//   input events (to the window's interface viewport) -> up to N fixed ticks, the
//   interpolation fraction and the per-frame callbacks (SceneTree::iterate) -> off-screen
//   views -> the main 3D view -> the interface -> present.
// Also takes a screenshot: with a screenshot path the window is drawn off-screen (SDL's
// offscreen driver) for a number of frames with a fixed frame time and the last frame is
// written as a PNG.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/gfx/device.h"
#include "engine/scene/scene_tree.h"

namespace zk::engine {

class Renderer;
class Window;

// Where the last frame's time went, in milliseconds of the processor's time.
struct LoopTimes {
    double physics_ms = 0.0;  // fixed ticks
    double process_ms = 0.0;  // per-frame callbacks, tweens, timers and end-of-frame work
    double render_ms = 0.0;   // off-screen views, the main view and the interface, before present
};

struct WindowedOptions {
    std::string title = "ZARMOUK";
    int width = 1280, height = 720;  // window size in screen units (--css=WxH)
    bool mobile = false;             // --mobile: a phone-sized window unless a size is given
    bool size_given = false;
    int fps_cap = 0;                 // 0: vsync only
    std::string screenshot;          // non-empty: draw off-screen and write this PNG
    int frames = 3;                  // frames drawn before the screenshot
    std::string override_cfg;        // the renderer override file; empty: the full path
};

class WindowedApp {
public:
    // Runs until the tree quits or the window closes; returns the exit code (1 when no window
    // or GL context could be made, or the screenshot could not be written).
    static int run(SceneTree& tree, const WindowedOptions& opt);

    // During a run: the window's title, low-processor mode (draw only for input, a redraw request
    // or an interface change; off again after the run) and redraws.
    static void set_title(const std::string& utf8);
    static void set_low_processor_mode(bool on);
    // Frame-rate cap from now on (0: vsync only); overrides the options' fps_cap.
    static void set_max_fps(int fps);
    // Measure the main view's GPU time every frame (for the performance log); off after the run.
    static void set_render_timing(bool on);
    static bool low_processor_mode();
    static void request_redraw();
    static bool running();
    // The window's display: dots per inch (0 when not reported; an emulated phone, --mobile on a
    // desktop, reports 160 per screen unit so that its window size is in CSS pixels), physical
    // pixels per screen unit, and the window's size in physical pixels (0, 0 with no window).
    static float screen_dpi();
    static float content_scale();
    static glm::ivec2 window_pixel_size();
    static LoopTimes last_frame_times();
    // Lays the interface out at this size in its own units (phones: the window in CSS pixels),
    // extended along the window's longer side to keep its shape, and scales it to the window;
    // input follows. (0, 0): one unit per window pixel. Ends with the run.
    static void set_content_scale_size(glm::ivec2 size);
    static glm::ivec2 content_scale_size();
    // Frames drawn since the program started (low-processor mode skips some).
    static uint64_t frames_drawn();
};

}  // namespace zk::engine
