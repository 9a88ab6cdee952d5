#pragma once
// What the device service needs of the platform: the machine's facts (phone or not, graphics
// adapter, memory, screen), the main loop's knobs (frame-rate cap, low-processor mode, 3D render
// scale, content scale, restart) and the frame's timings. EngineDeviceHost serves a desktop or
// headless run from the engine; tests pass a fake.
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

namespace zk {

struct FrameTimes {
    double proc_ms = 0.0;        // per-frame callbacks
    double phys_ms = 0.0;        // fixed ticks
    double render_cpu_ms = 0.0;  // main view's render plus frame set-up, CPU side
    double render_gpu_ms = 0.0;  // main view's GPU time (0 when not measured)
    int draws = 0;
    int64_t prims = 0;
    int objects = 0;
};

class DeviceHost {
  public:
    virtual ~DeviceHost() = default;

    virtual bool is_mobile() const = 0;
    virtual std::string adapter_name() const = 0;
    virtual double ram_bytes() const = 0;              // 0 when not reported
    virtual std::string rendering_method() const = 0;  // "gl_compatibility", "mobile", or the desktop name
    virtual double screen_dpi() const = 0;             // 0 when not reported
    virtual glm::ivec2 window_size() const = 0;        // physical pixels
    virtual glm::ivec2 viewport_size() const = 0;      // the main viewport's visible size
    // A file in the user-data folder ("device.cfg", "override.cfg").
    virtual std::string user_file(const std::string& name) const = 0;

    virtual void set_max_fps(int fps) = 0;
    virtual void set_low_processor_mode(bool on) = 0;
    virtual void set_render_scale(double s) = 0;
    // The 2D content is laid out at this size and scaled to the window (phones); (0, 0): one
    // unit per window pixel.
    virtual void set_content_scale_size(glm::ivec2 size) = 0;
    // The log wants the main view's render times (GPU time where the driver can measure it).
    virtual void enable_render_timing() = 0;
    virtual FrameTimes frame_times() const = 0;
    // Start the game again when it exits (the caller then quits).
    virtual void set_restart_on_exit() = 0;
    // False while the rendering device that names the adapter does not exist yet (the window
    // opens after the services start); the service reads the adapter again once it does.
    virtual bool adapter_known() const { return true; }
    // False while there is no window: its size and the screen's density are guesses until then.
    virtual bool window_open() const { return true; }
    // Once a frame: hands the kept loop settings to a main loop that started after they were set.
    virtual void sync() {}
};

// The engine's own answers: "--mobile" (or a phone build) for the phone flag, the rendering
// device's adapter name and frame counters, the system's memory, and the rendering method (a
// phone build: the renderer override file; a desktop, emulated phones included, always runs its
// own renderer). Loop settings (frame-rate cap, low-processor mode, content-scale size, render
// timing) go to the windowed loop and the render scale to the renderer; all are kept, and sync()
// hands them to a window or renderer that opened after they were set.
class EngineDeviceHost : public DeviceHost {
  public:
    bool is_mobile() const override;
    std::string adapter_name() const override;
    double ram_bytes() const override;
    std::string rendering_method() const override;
    double screen_dpi() const override;
    glm::ivec2 window_size() const override;
    glm::ivec2 viewport_size() const override { return window_size(); }
    std::string user_file(const std::string& name) const override;

    void set_max_fps(int fps) override;
    void set_low_processor_mode(bool on) override;
    void set_render_scale(double s) override;
    void set_content_scale_size(glm::ivec2 size) override;
    void enable_render_timing() override;
    FrameTimes frame_times() const override;
    void set_restart_on_exit() override;
    bool adapter_known() const override;
    bool window_open() const override;
    void sync() override;

    // After the main loop has ended and the tree is gone: starts the game again in place of
    // this process when a restart was asked for; returns only when none was (or it failed).
    static void restart_if_asked();

    // Read by the main loop.
    int max_fps = 0;
    bool low_processor = false;
    double render_scale = 1.0;
    glm::ivec2 content_size{0, 0};
    bool render_timing = false;
    bool restart_on_exit = false;
    double dpi = 0.0;  // when set, in place of the display's own
};

}  // namespace zk
