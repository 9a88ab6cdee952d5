/*
 * Sorts the device into a quality tier and keeps frame rate, render scale, renderer and interface
 * scale in line with it. init() loads the configuration, picks the tier, runs the renderer check
 * and applies the tier; when the graphics adapter is not known yet, _process() finishes that work
 * once its name arrives. After that _process() follows the window size, adjusts the render scale
 * to the measured frame times and logs them. On phones, losing focus pauses the tree, mutes the
 * sound and lowers the frame cap until focus returns. Platform access goes through _host, apart
 * from files, logging, audio and the scene tree.
 */
#include "services/device.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/user_files.h"
#include "engine/scene/scene_tree.h"
#include "services/perf_probe.h"

namespace zk {

// ---------------------------------------------------------------------------------------------
// Tables

Quality Quality::of_tier(int tier) {
    Quality q;
    // Tiers outside 0..2 are pulled to the nearest one, so -1 gives LOW and 5 gives HIGH.
    switch (std::clamp(tier, 0, 2)) {
        case Tier::LOW:
            // The values are matched to the fields by position, so the order of the struct's
            // fields must not change without changing all three rows.
            q = Quality{0, false, true, 0.45, 140, 0, false, false, false};
            break;
        case Tier::MID:
            q = Quality{1, false, true, 0.75, 220, 1, false, false, true};
            break;
        default:
            q = Quality{2, true, false, 1.0, 320, 2, true, true, true};
            break;
    }
    return q;
}

engine::Json Quality::to_json() const {
    engine::Json j = engine::Json::object();
    j["char_lod"] = char_lod;
    j["shadows"] = shadows;
    j["blob_shadows"] = blob_shadows;
    j["props_density"] = props_density;
    j["max_crowd"] = max_crowd;
    j["fx"] = fx;
    j["water_reflect"] = water_reflect;
    j["post"] = post;
    j["interiors"] = interiors;
    return j;
}

TierFrame TierFrame::of_tier(int tier) {
    switch (std::clamp(tier, 0, 2)) {
        case Tier::LOW:
            return {30, 0.55, 0.8};
        case Tier::MID:
            return {60, 0.6, 0.9};
        default:
            return {60, 0.7, 1.0};
    }
}

// ---------------------------------------------------------------------------------------------
// Tier detection

int Device::detect_tier(std::string_view name, double ram_gb, bool mobile) {
    // Anything that is not a phone is HIGH, whatever its adapter name or memory.
    if (!mobile) return Tier::HIGH;
    std::string n(name);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The model number: the first run of 2 to 4 digits.
    int model = 0;
    // Runs of one digit or of more than four are passed over, and the search stops at the first
    // fit: "Mali-G78 MP14" gives 78. With no fitting run the model stays 0.
    for (size_t i = 0; i < n.size();) {
        if (!std::isdigit(static_cast<unsigned char>(n[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n.size() && std::isdigit(static_cast<unsigned char>(n[j]))) ++j;
        if (j - i >= 2 && j - i <= 4) {
            model = std::stoi(n.substr(i, j - i));
            break;
        }
        i = j;
    }
    const auto has = [&](std::string_view s) { return n.find(s) != std::string::npos; };
    // An unknown or still empty adapter name stays at MID, though low memory can bring it down to
    // LOW.
    int t = Tier::MID;
    if (has("adreno")) {
        // Model 650 is HIGH, 640 MID and 610 LOW. A name without a model number compares as 0 and
        // ends up LOW.
        t = model >= 650 ? Tier::HIGH : model >= 619 ? Tier::MID : Tier::LOW;
    } else if (has("mali")) {
        // Two-digit and three-digit models need separate tests, because the numbers do not rise
        // with the tier: 710 falls in the HIGH range, 78 is listed as MID, and 57 matches neither
        // and is LOW.
        if (has("immortalis") || (model >= 610 && model <= 999))
            t = Tier::HIGH;
        else if (model == 76 || model == 77 || model == 78 || model == 68)
            t = Tier::MID;
        else
            t = Tier::LOW;
    } else if (has("xclipse")) {
        t = Tier::HIGH;
    } else if (has("powervr") || has("ge8")) {
        t = Tier::LOW;
    }
    // Memory caps the result; 0 means not reported.
    if (ram_gb > 0.0) {
        // Memory can lower a tier but not raise it. With 4 GB a HIGH device becomes MID, and below
        // 3.5 GB any phone is LOW.
        if (ram_gb < 3.5)
            t = Tier::LOW;
        else if (ram_gb < 5.5 && t == Tier::HIGH)
            t = Tier::MID;
    }
    return t;
}

int Device::detect_tier(std::string_view name, double ram_gb) const {
    return detect_tier(name, ram_gb, _host->is_mobile());
}

const char* Device::tier_name(int tier) {
    static const char* const NAMES[] = {"LOW", "MID", "HIGH"};
    return NAMES[std::clamp(tier, 0, 2)];
}

// ---------------------------------------------------------------------------------------------
// Life

Device::Device(std::shared_ptr<DeviceHost> host)
    : engine::Node("Device"), _host(host ? std::move(host) : std::make_shared<EngineDeviceHost>()) {
    set_process_mode(engine::ProcessMode::Always);
}

void Device::ensure_loaded() {
    // Both init() and set_tier_override() call this, in either order. The flag keeps a second load
    // from replacing settings changed in memory.
    if (_loaded) return;
    _loaded = true;
    // A missing or unreadable file reads as empty: automatic tier, no trial, no failure.
    engine::remove_stale_temporaries(_host->user_file(CFG_FILE));
    engine::remove_stale_temporaries(_host->user_file(OVERRIDE_FILE));
    std::vector<int> bad;
    // A missing file is normal on a first start, so only a file that exists but fails to load is
    // logged.
    if (!_cfg.load(_host->user_file(CFG_FILE), &bad) && engine::file_exists(_host->user_file(CFG_FILE)))
        engine::log_line("DEVICE", "cfg=unreadable");
    _gpu_pending = !_host->adapter_known();
    _gpu = _host->adapter_name();
    _renderer = _host->rendering_method();
    // The divisor is 2 to the power of 30, so 4294967296 bytes read as 4.0.
    _ram_gb = _host->ram_bytes() / 1073741824.0;
}

void Device::init() {
    if (_inited) return;
    _inited = true;
    ensure_loaded();
    // The default of -1 stands for no fixed tier. Any stored value outside 0..2 also means
    // automatic detection.
    const int64_t fixed = _cfg.get_int("user", "tier", -1);
    _tier = fixed >= 0 && fixed <= 2 ? static_cast<int>(fixed) : detect_tier(_gpu, _ram_gb);
    compute_ui_scale();
    // The renderer trial goes by the tier, so it waits for the adapter's name.
    if (!_gpu_pending) renderer_check();
    // This runs even if renderer_check() has just asked for a restart, because the quit is
    // deferred.
    apply_tier();
    _host->enable_render_timing();
    if (!_gpu_pending) log_device();
}

void Device::log_device() const {
    engine::log_line("DEVICE", engine::strf("gpu=%s ram=%.1fGB renderer=%s tier=%s", _gpu.c_str(), _ram_gb,
                                            _renderer.c_str(), tier_name(_tier)));
}

// The window, and with it the adapter's name, came after the services: read it now and sort the
// device again unless the player fixed its tier.
void Device::adapter_arrived() {
    // Cleared first, so _process() enters this function once.
    _gpu_pending = false;
    _gpu = _host->adapter_name();
    const int64_t fixed = _cfg.get_int("user", "tier", -1);
    if (fixed < 0 || fixed > 2) {
        const int t = detect_tier(_gpu, _ram_gb);
        // With an unchanged tier apply_tier() is left out, which spares listeners a needless
        // quality_changed and keeps the current render scale.
        if (t != _tier) {
            _tier = t;
            apply_tier();
        }
    }
    // Makes up for the check that init() skipped while the name was missing. It has to follow the
    // tier update, since it acts on _tier.
    renderer_check();
    log_device();
}

void Device::_enter_tree() {
    // The connection is kept so that _exit_tree() can end it; entering the tree again then makes a
    // new one and does not double the calls.
    if (engine::SceneTree* t = get_tree())
        _on_focus = t->focus_changed.connect(*this, [this](bool fg) { on_focus(fg); });
}

void Device::_exit_tree() {
    _on_focus.disconnect();
}

// ---------------------------------------------------------------------------------------------
// Configuration files

void Device::save_cfg() {
    if (!_cfg.save(_host->user_file(CFG_FILE))) engine::log_line("DEVICE", "cfg=unwritable");
}

bool Device::failed() const {
    return _cfg.get_bool("vk", "failed", false);
}

void Device::write_override(const char* renderer) {
    const std::string text =
        std::string("[rendering]\nrenderer/rendering_method.mobile=\"") + renderer + "\"\n";
    std::string err;
    // An override that cannot be written leaves the renderer as it is.
    if (!engine::write_file_atomic(_host->user_file(OVERRIDE_FILE), text, &err))
        engine::log_line("DEVICE", "override=unwritable reason=\"" + err + "\"");
}

// ---------------------------------------------------------------------------------------------
// Tier

void Device::apply_tier() {
    _q = Quality::of_tier(_tier);
    _frame = TierFrame::of_tier(_tier);
    // Equal limits pin the scale to 1.0 and also switch off scale_step(), which returns when there
    // is no room between them.
    if (!_host->is_mobile()) _frame.scale_min = _frame.scale_max = 1.0;
    // A tier change in the background must not lift the low frame cap. on_focus() sets the new
    // tier's cap when the app returns.
    _host->set_max_fps(_bg_paused ? BACKGROUND_FPS : _frame.fps_cap);
    // No tier allows a scale of -1, so set_scale() sees a change and passes the value to the host
    // even when it equals the old one.
    _scale = -1.0;
    set_scale(_frame.scale_max);
    quality_changed.emit();
}

void Device::set_tier_override(int t) {
    // The save store's migration may call this before init: work on the real device then too.
    ensure_loaded();
    // The value is stored as given. An argument such as -1 therefore clears the player's choice,
    // and the next start detects the tier again.
    _cfg.set("user", "tier", static_cast<int64_t>(t));
    save_cfg();
    _tier = t >= 0 && t <= 2 ? t : detect_tier(_gpu, _ram_gb);
    // HIGH asks for the "mobile" renderer unless that one has failed a trial; lower tiers get
    // "gl_compatibility".
    write_override(_tier == Tier::HIGH && !failed() ? "mobile" : "gl_compatibility");
    apply_tier();
}

void Device::set_menu_mode(bool on) {
    _host->set_low_processor_mode(on);
}

// ---------------------------------------------------------------------------------------------
// Renderer trial (phones)

void Device::renderer_check() {
    if (!_host->is_mobile()) return;
    if (_renderer != "gl_compatibility") {
        // The timer below clears this flag once the trial time has passed. Finding it still set
        // means the previous start ended earlier, which counts as a failure.
        if (_cfg.get_bool("vk", "trial", false)) {
            // The last start on this renderer never lasted the trial: give it up for good.
            _cfg.set("vk", "failed", true);
            _cfg.set("vk", "trial", false);
            save_cfg();
            write_override("gl_compatibility");
            restart();
            return;
        }
        // The flag must be on disk before the trial begins, because a crash leaves no later chance
        // to save it.
        _cfg.set("vk", "trial", true);
        save_cfg();
        if (engine::SceneTree* tree = get_tree()) {
            auto timer = tree->create_timer(TRIAL_SECONDS, true);
            timer->timeout.connect(*this, [this] {
                _cfg.set("vk", "trial", false);
                save_cfg();
            });
        }
        // The present run keeps its renderer; the override asks for the other one because this
        // tier is below HIGH.
        if (_tier != Tier::HIGH) write_override("gl_compatibility");
        return;
    }
    // The file test prevents a restart loop. Once an override has been written, a start that still
    // reports "gl_compatibility" does not write and restart again.
    if (_tier == Tier::HIGH && !failed() && !engine::file_exists(_host->user_file(OVERRIDE_FILE))) {
        write_override("mobile");
        restart();
    }
}

void Device::restart() {
    _host->set_restart_on_exit();
    // Quitting is deferred so that the running call, which may be init() or a frame, can finish
    // first.
    if (engine::SceneTree* tree = get_tree()) tree->call_deferred([tree] { tree->quit(); });
}

// ---------------------------------------------------------------------------------------------
// Per frame

void Device::_process(double dt) {
    // The adapter can arrive before init() has run. Waiting for _inited leaves the first setup to
    // init().
    if (_gpu_pending && _inited && _host->adapter_known()) adapter_arrived();
    _host->sync();
    // compute_ui_scale() stores the size it worked with, so it runs once per change and not on
    // each frame.
    if (_host->window_size() != _last_window) compute_ui_scale();
    // Frames are held to a low rate in the background. Counting them would look like a slow device
    // and lower the render scale.
    if (_bg_paused) return;
    scale_step(dt);
    log_step(dt);
}

void Device::set_scale(double s) {
    // Whole hundredths, so steps of 0.05 land exactly on the limits.
    s = std::clamp(std::round(s * 100.0) / 100.0, _frame.scale_min, _frame.scale_max);
    // An unchanged scale is not sent to the host again. This also covers a step that was clamped
    // at a limit.
    if (s == _scale) return;
    _scale = s;
    _host->set_render_scale(s);
}

void Device::scale_step(double dt) {
    if (_frame.scale_min >= _frame.scale_max) return;
    // The time allowed for one frame: about 16.7 ms at a cap of 60 and 33.3 ms at 30.
    const double budget = 1.0 / std::max(1, _frame.fps_cap);
    if (dt > SLOW_FACTOR * budget) {
        // Slow time is added up over frames, so a single hitch below SLOW_LIMIT does not lower the
        // scale.
        _slow += dt;
        if (_slow > SLOW_LIMIT) {
            _slow = 0.0;
            // A raise followed by slow frames within the hold: wait longer before the next one.
            if (_probing) {
                // The wait doubles after each failed raise, up to PROBE_WAIT_MAX. This stops the
                // scale from swinging up and down on a device that cannot hold the higher step.
                _probe_wait = std::min(PROBE_WAIT_MAX, _probe_wait * 2.0);
                _probing = false;
            }
            set_scale(_scale - SCALE_STEP);
            // The wait for the next raise starts again from the moment of the drop.
            _probe_clock = 0.0;
        }
        return;
    }
    // Good frames pay slow time back at half speed: 0.2 s of slow frames needs 0.4 s of good ones
    // to be forgotten.
    _slow = std::max(0.0, _slow - dt * 0.5);
    _probe_clock += dt;
    // Only frames within the budget advance this clock, so a raise needs enough good time since
    // the last change of scale.
    if (_probe_clock > _probe_wait && _scale < _frame.scale_max) {
        _probe_clock = 0.0;
        _probe_start = _scale;
        _probing = true;
        set_scale(_scale + SCALE_STEP);
    } else if (_probing && _probe_clock > PROBE_HOLD) {
        _probing = false;
    }
}

void Device::log_step(double dt) {
    _log_sum += dt;
    ++_log_frames;
    _log_worst = std::max(_log_worst, dt);
    // The sums cover one window of at least LOG_WINDOW seconds and are cleared after logging. The
    // rate is an average: 300 frames in 5 s are logged as 60.0.
    if (_log_sum < LOG_WINDOW) return;
    const FrameTimes t = _host->frame_times();
    engine::log_line(
        "FPSLOG", engine::strf("fps=%.1f proc=%.1f phys=%.1f rcpu=%.1f rgpu=%.1f worst=%.0fms "
                               "scale=%.2f draws=%d prims=%lld objs=%d tier=%d %s",
                               _log_frames / _log_sum, t.proc_ms, t.phys_ms, t.render_cpu_ms, t.render_gpu_ms,
                               _log_worst * 1000.0, _scale, t.draws, static_cast<long long>(t.prims),
                               t.objects, _tier, _renderer.c_str()));
    engine::log_line("PROBE", "ms/frame " + PerfProbe::dump(_log_frames));
    _log_sum = 0.0;
    _log_worst = 0.0;
    _log_frames = 0;
}

// ---------------------------------------------------------------------------------------------
// Background pause (phones)

void Device::on_focus(bool foreground) {
    if (!_host->is_mobile()) return;
    engine::SceneTree* tree = get_tree();
    engine::AudioServer* audio = engine::AudioServer::current();
    if (!foreground) {
        // A repeated loss of focus must stop here. Otherwise the tree's state, by now paused by
        // this method, would be saved as the one to restore.
        if (_bg_paused) return;
        _bg_paused = true;
        _bg_tree_was_paused = tree && tree->is_paused();
        if (tree) tree->set_paused(true);
        if (audio) audio->set_bus_mute("Master", true);
        _host->set_max_fps(BACKGROUND_FPS);
        return;
    }
    if (!_bg_paused) return;
    _bg_paused = false;
    // Puts back the state from before the pause, so a game the player had paused stays paused.
    if (tree) tree->set_paused(_bg_tree_was_paused);
    if (audio) audio->set_bus_mute("Master", false);
    _host->set_max_fps(_frame.fps_cap);
}

// ---------------------------------------------------------------------------------------------
// UI scale

void Device::compute_ui_scale() {
    _last_window = _host->window_size();
    if (_host->is_mobile()) {
        const double dpi = _host->screen_dpi();
        // A density of 160 dpi counts as one pixel per unit. An unreported density falls back to
        // 2.625, the value that 420 dpi would give.
        _css = dpi > 0.0 ? dpi / 160.0 : 2.625;
        // With a factor of 2.625 a window of 2400 x 1080 pixels becomes 914 x 411 units.
        _ui_size = {static_cast<int>(std::floor(_last_window.x / _css)),
                    static_cast<int>(std::floor(_last_window.y / _css))};
        _host->set_content_scale_size(_ui_size);
    } else {
        _css = 1.0;
        _ui_size = _host->viewport_size();
    }
    const double w = _ui_size.x, h = _ui_size.y;
    // The tighter side decides. For 914 x 411 units on a phone, 411 / 700 gives a _uiz of 0.587,
    // and 411 / 540 gives a _uim of 0.761. A desktop view of 1920 x 1080 is capped at 1.0.
    _uiz = std::clamp(std::min(h / 700.0, w / 1240.0), 0.55, 1.0);
    _uim = _host->is_mobile() ? std::clamp(std::min(h / 540.0, w / 1150.0), 0.68, 1.0) : _uiz;
    engine::log_line("UISCALE", engine::strf("css=%.3f size=(%d, %d) uiz=%.3f uim=%.3f", _css, _ui_size.x,
                                             _ui_size.y, _uiz, _uim));
    // Emitted last, so listeners read the new factors and size.
    ui_scale_changed.emit();
}

}  // namespace zk
