#include "engine/app/headless_app.h"

#include <csignal>
#include <memory>

#include "engine/gfx/null_device.h"

namespace zk::engine {

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
extern "C" void on_signal(int) { g_interrupted = 1; }
}  // namespace

bool HeadlessApp::interrupted() { return g_interrupted != 0; }

int HeadlessApp::run(SceneTree& tree, const HeadlessOptions& opt) {
    g_interrupted = 0;
    using Handler = void (*)(int);
    Handler old_int = SIG_DFL, old_term = SIG_DFL;
    if (opt.handle_signals) {
        old_int = std::signal(SIGINT, on_signal);
        old_term = std::signal(SIGTERM, on_signal);
    }
    // Nothing is drawn, but code that makes textures and meshes finds a device that counts.
    std::unique_ptr<NullDevice> null_dev;
    if (!Device::current()) {
        null_dev = std::make_unique<NullDevice>();
        Device::set_current(null_dev.get());
    }
    for (int64_t f = 0; opt.max_frames < 0 || f < opt.max_frames; ++f) {
        if (g_interrupted) {
            if (!tree.quit_requested()) tree.quit(130);
            break;
        }
        if (tree.quit_requested()) break;
        tree.iterate(opt.frame_dt);
    }
    tree.notify_close_request();
    tree.iterate(0.0);  // lets deferred work queued by the close request finish
    if (opt.handle_signals) {
        std::signal(SIGINT, old_int);
        std::signal(SIGTERM, old_term);
    }
    if (null_dev) Device::set_current(nullptr);
    return tree.exit_code();
}

}  // namespace zk::engine
