#pragma once
// Device: fits the game to the machine. It sorts the device into a tier (LOW, MID, HIGH) from
// its graphics adapter and memory, turns the tier into the Quality record `q`, picks a phone's
// renderer with a crash-safe trial and a restart, keeps the 3D render scale inside the frame
// budget on phones, caps the frame rate, pauses a phone game sent to the background, switches
// the menus' low-processor mode, computes the UI scale and prints the performance log.
//
// On desktops the tier is HIGH unless the player fixes another, and the render scale stays 1.
//
// Files in the user-data folder:
// - "device.cfg": [user] tier (-1 or absent automatic, else 0..2); [vk] trial, failed.
// - "override.cfg": read by the renderer at its next start; two lines naming the phone renderer,
//   "mobile" or "gl_compatibility". Replaced whole when written.
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/config_file.h"
#include "engine/core/json.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "services/device_host.h"
#include "services/device_link.h"

namespace zk {

namespace Tier {
constexpr int LOW = 0, MID = 1, HIGH = 2;
}

// The Quality record of a tier (readers: the district builder, the game scene, the renderer).
struct Quality {
    int char_lod = 2;            // finest level of detail of character meshes
    bool shadows = true;         // real shadows
    bool blob_shadows = false;   // round blob shadows under characters
    double props_density = 1.0;  // share of street props placed
    int max_crowd = 320;         // largest crowd drawn and simulated
    int fx = 2;                  // effects level; 0 also runs the battle in its low-quality mode
    bool water_reflect = true;
    bool post = true;       // post-processing
    bool interiors = true;  // lit room interiors behind windows

    static Quality of_tier(int tier);
    engine::Json to_json() const;
};

// Frame settings of a tier (not part of the Quality record).
struct TierFrame {
    int fps_cap = 60;
    double scale_min = 0.7, scale_max = 1.0;
    static TierFrame of_tier(int tier);
};

class Device : public engine::Node, public DeviceLink {
  public:
    static constexpr const char* CFG_FILE = "device.cfg";
    static constexpr const char* OVERRIDE_FILE = "override.cfg";
    static constexpr double TRIAL_SECONDS = 12.0;
    static constexpr double LOG_WINDOW = 2.0;  // seconds summed per performance line
    static constexpr double SCALE_STEP = 0.05;
    static constexpr double SLOW_FACTOR = 1.2;  // a frame over 1.2 x budget is slow
    static constexpr double SLOW_LIMIT = 0.75;  // seconds of slow frames before a step down
    static constexpr double PROBE_WAIT0 = 5.0, PROBE_WAIT_MAX = 60.0, PROBE_HOLD = 2.0;
    static constexpr int BACKGROUND_FPS = 5;

    explicit Device(std::shared_ptr<DeviceHost> host = nullptr);

    // Tier from an adapter name and memory (GiB, 0 unknown); desktops are always HIGH.
    static int detect_tier(std::string_view name, double ram_gb, bool mobile);
    static const char* tier_name(int tier);
    // The rule for this device.
    int detect_tier(std::string_view name, double ram_gb) const;

    void init();
    void set_tier_override(int t) override;
    void set_menu_mode(bool on);

    // DeviceLink
    int tier() const override { return _tier; }
    bool is_mobile() const override { return _host->is_mobile(); }

    const Quality& q() const { return _q; }
    engine::Json q_json() const { return _q.to_json(); }
    const TierFrame& frame() const { return _frame; }
    const std::string& gpu() const { return _gpu; }
    double ram_gb() const { return _ram_gb; }
    const std::string& renderer() const { return _renderer; }
    double scale() const { return _scale; }
    double css() const { return _css; }
    glm::ivec2 ui_size() const { return _ui_size; }
    double uiz() const { return _uiz; }
    double uim() const { return _uim; }
    bool in_background() const { return _bg_paused; }
    const engine::ConfigFile& config() const { return _cfg; }
    DeviceHost& host() { return *_host; }

    engine::Signal<> quality_changed;
    engine::Signal<> ui_scale_changed;

    // One frame of the render-scale controller (the per-frame step calls it).
    void scale_step(double frame_dt);
    // The application went to the background (false) or came back (true); phones only.
    void on_focus(bool foreground);

  protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double dt) override;

  private:
    void ensure_loaded();
    void log_device() const;
    void adapter_arrived();
    void save_cfg();
    void write_override(const char* renderer);
    bool failed() const;
    void apply_tier();
    void set_scale(double s);
    void renderer_check();
    // A phone running one of its own two renderers (the override file chooses between them).
    bool phone_renderer() const;
    void restart();
    void compute_ui_scale();
    void log_step(double dt);

    std::shared_ptr<DeviceHost> _host;
    engine::ConfigFile _cfg;
    bool _loaded = false, _inited = false, _gpu_pending = false;
    int _tier = Tier::HIGH;
    Quality _q;
    TierFrame _frame;
    std::string _gpu, _renderer;
    double _ram_gb = 0.0;
    double _scale = 1.0;
    // Render-scale controller.
    double _slow = 0.0, _probe_clock = 0.0, _probe_wait = PROBE_WAIT0, _probe_start = 0.0;
    bool _probing = false;
    // UI scale.
    double _css = 1.0, _uiz = 1.0, _uim = 1.0;
    glm::ivec2 _ui_size{0, 0}, _last_window{-1, -1};
    bool _window_seen = false;
    // Background pause.
    bool _bg_paused = false, _bg_tree_was_paused = false;
    // Performance log window.
    double _log_sum = 0.0, _log_worst = 0.0;
    int _log_frames = 0;
    engine::ScopedConnection _on_focus;
};

}  // namespace zk
