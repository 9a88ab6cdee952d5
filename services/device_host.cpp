#include "services/device_host.h"

#include <unistd.h>

#include "engine/core/args.h"
#include "engine/core/user_files.h"
#include "engine/gfx/device.h"
#include "engine/gfx/renderer.h"

namespace zk {

bool EngineDeviceHost::is_mobile() const {
#if defined(__ANDROID__) || defined(ZK_PLATFORM_IOS)
    return true;
#else
    return engine::Args::user().mobile();
#endif
}

std::string EngineDeviceHost::adapter_name() const {
    const engine::Device* d = engine::Device::current();
    return d ? d->adapter_name() : "null";
}

double EngineDeviceHost::ram_bytes() const {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page <= 0) return 0.0;
    return static_cast<double>(pages) * static_cast<double>(page);
}

std::string EngineDeviceHost::rendering_method() const {
    // The renderer follows the override file at start; without one a phone runs the mobile
    // renderer and a desktop its own.
    const std::string path = user_file("override.cfg");
    if (engine::file_exists(path) && engine::read_render_path(path) == engine::RenderPath::Reduced)
        return "gl_compatibility";
    return is_mobile() ? "mobile" : "forward_plus";
}

glm::ivec2 EngineDeviceHost::window_size() const {
    const engine::Device* d = engine::Device::current();
    if (d && d->window_w() > 0) return {d->window_w(), d->window_h()};
    return {1280, 720};
}

std::string EngineDeviceHost::user_file(const std::string& name) const { return engine::user_path(name); }

FrameTimes EngineDeviceHost::frame_times() const {
    FrameTimes t = times;
    if (const engine::Device* d = engine::Device::current()) {
        const engine::FrameStats& s = d->stats();
        t.draws = s.draw_calls;
        t.prims = s.primitives;
        t.objects = s.objects;
        if (s.gpu_ms >= 0.0) t.render_gpu_ms = s.gpu_ms;
    }
    return t;
}

}  // namespace zk
