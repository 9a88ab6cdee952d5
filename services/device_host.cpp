/*
 * Answers the device service from the engine and the system, and keeps the loop settings in
 * fields. The frame-rate cap and low-processor mode go straight to the windowed loop; render
 * scale, content size and render timing pass through sync(), which can be called again once a loop
 * or renderer exists. A restart takes two steps: set_restart_on_exit() raises a flag, and
 * restart_if_asked() acts on it later.
 */
#include "services/device_host.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/app/windowed_app.h"
#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/user_files.h"
#include "engine/gfx/device.h"
#include "engine/gfx/renderer.h"

namespace zk {

namespace {
// Kept outside the class because restart_if_asked() is static and has no host object to ask.
bool g_restart = false;

using engine::PHONE_BUILD;
}  // namespace

bool EngineDeviceHost::is_mobile() const { return PHONE_BUILD || engine::Args::user().mobile(); }

std::string EngineDeviceHost::adapter_name() const {
    const engine::Device* d = engine::Device::current();
    return d ? d->adapter_name() : "null";
}

double EngineDeviceHost::ram_bytes() const {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page <= 0) return 0.0;
    // Converted before multiplying, so a 32-bit long cannot overflow: 2,000,000 pages of 4096
    // bytes make 8,192,000,000.
    return static_cast<double>(pages) * static_cast<double>(page);
}

std::string EngineDeviceHost::rendering_method() const {
    // The override file chooses between a phone's two renderers; a desktop, emulating a phone or
    // not, runs its own renderer whatever the file says.
    if (!PHONE_BUILD) return "forward_plus";
    const std::string path = user_file("override.cfg");
    if (engine::file_exists(path) && engine::read_render_path(path) == engine::RenderPath::Reduced)
        return "gl_compatibility";
    return "mobile";
}

double EngineDeviceHost::screen_dpi() const {
    return dpi > 0.0 ? dpi : engine::WindowedApp::screen_dpi();
}

// Tries the window, then the rendering device, then a fixed size, so the width is above zero even
// without a window.
glm::ivec2 EngineDeviceHost::window_size() const {
    if (const glm::ivec2 px = engine::WindowedApp::window_pixel_size(); px.x > 0) return px;
    const engine::Device* d = engine::Device::current();
    if (d && d->window_w() > 0) return {d->window_w(), d->window_h()};
    return {1280, 720};
}

std::string EngineDeviceHost::user_file(const std::string& name) const {
    return engine::user_path(name);
}

FrameTimes EngineDeviceHost::frame_times() const {
    FrameTimes t;
    const engine::LoopTimes loop = engine::WindowedApp::last_frame_times();
    t.proc_ms = loop.process_ms;
    t.phys_ms = loop.physics_ms;
    t.render_cpu_ms = loop.render_ms;
    if (const engine::Device* d = engine::Device::current()) {
        const engine::FrameStats& s = d->stats();
        t.draws = s.draw_calls;
        t.prims = s.primitives;
        t.objects = s.objects;
        // A negative time counts as not measured and leaves the default 0.
        if (s.gpu_ms >= 0.0) t.render_gpu_ms = s.gpu_ms;
    }
    return t;
}

void EngineDeviceHost::set_max_fps(int fps) {
    max_fps = fps;
    engine::WindowedApp::set_max_fps(fps);
}

void EngineDeviceHost::set_low_processor_mode(bool on) {
    low_processor = on;
    engine::WindowedApp::set_low_processor_mode(on);
}

void EngineDeviceHost::set_render_scale(double s) {
    render_scale = s;
    sync();
}

void EngineDeviceHost::set_content_scale_size(glm::ivec2 size) {
    content_size = size;
    sync();
}

void EngineDeviceHost::enable_render_timing() {
    render_timing = true;
    sync();
}

void EngineDeviceHost::set_restart_on_exit() {
    restart_on_exit = true;
    g_restart = true;
}

bool EngineDeviceHost::adapter_known() const {
    return engine::Device::current() != nullptr;
}

bool EngineDeviceHost::window_open() const { return engine::WindowedApp::running(); }

void EngineDeviceHost::sync() {
    if (engine::WindowedApp::running()) {
        if (engine::WindowedApp::content_scale_size() != content_size)
            engine::WindowedApp::set_content_scale_size(content_size);
        engine::WindowedApp::set_render_timing(render_timing);
    }
    // Compared as floats: 0.7 as a double differs from 0.7 rounded to a float, so comparing
    // doubles would set the scale again on every call.
    if (engine::Renderer* r = engine::Renderer::current();
        r && r->render_scale() != static_cast<float>(render_scale))
        r->set_render_scale(static_cast<float>(render_scale));
}

void EngineDeviceHost::restart_if_asked() {
    if (!g_restart) return;
    g_restart = false;
    // The same program with the same arguments, read back from the system.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> parts;
    // NUL bytes end the arguments: "game", NUL, "--mobile", NUL yields two parts, then i reaches
    // the end. Empty arguments are kept, and a last one without its NUL leaves through the break.
    for (size_t i = 0; i < raw.size();) {
        const size_t end = raw.find('\0', i);
        parts.push_back(raw.substr(i, end == std::string::npos ? std::string::npos : end - i));
        if (end == std::string::npos) break;
        i = end + 1;
    }
    // These pointers lead into the strings of parts, which must stay unchanged until execv; the
    // array has to end in a null pointer.
    std::vector<char*> argv;
    for (std::string& p : parts) argv.push_back(p.data());
    argv.push_back(nullptr);
    // A size of 1 means no argument was read. execv returns only on failure, so the log line
    // covers both cases.
    if (argv.size() > 1) ::execv("/proc/self/exe", argv.data());
    engine::log_line("DEVICE", "restart=failed");
}

}  // namespace zk
