/*
 * Mixes the game's sound in layers. One-shots take turns on three fixed pools of players, each
 * loop has a player of its own, and voice lines share a single one. Loop and bed calls set targets
 * and rates; _process() moves the levels towards them each frame, writes the bus gains and then
 * updates the audio server. init() has to come first: it creates the buses and players, and until
 * then one-shots and voice lines are silent. Volume and mute are kept in the Save service under
 * "audio".
 */
#include "services/sfx.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/args.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/gfx/device.h"
#include "engine/gfx/view_3d.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "services/perf_probe.h"
#include "services/save.h"
#include "services/service_lookup.h"

namespace zk {

namespace {

constexpr double PANNING_3D = 0.6;
// A new loop is played before its first fade step has set a level, so it starts out inaudible.
constexpr double LOOP_START_DB = -80.0;
constexpr const char* HOOKED = "_sfx_click";  // meta key of a button whose press clicks

// Decibels of a linear level, floored at -100 dB (1 = 0 dB; above 1 is louder).
float db(double linear) {
    return engine::AudioServer::linear_to_db(static_cast<float>(linear));
}

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Moves v toward target by at most step, never past it.
double approach(double v, double target, double step) {
    return v < target ? std::min(target, v + step) : std::max(target, v - step);
}

std::string tension_loop(int level) {
    return "music_tension_" + std::to_string(level);
}

}  // namespace

Sfx::Sfx(std::shared_ptr<engine::AudioServer> server) : engine::Node("Sfx"), _server(std::move(server)) {
    set_process_mode(engine::ProcessMode::Always);
    if (!_server) {
        _server = engine::AudioServer::open(engine::Args::user().headless());
        if (!engine::AudioServer::current()) {
            engine::AudioServer::set_current(_server.get());
            _owns_current = true;
        }
    }
    _rng.randomize();
}

Sfx::~Sfx() {
    if (_owns_current && engine::AudioServer::current() == _server.get())
        engine::AudioServer::set_current(nullptr);
}

void Sfx::init() {
    if (_inited) return;
    _inited = true;
    // Stored volume and mute; anything of the wrong shape keeps the defaults.
    if (const Save* save = find_service<Save>(get_tree(), "Save")) {
        const engine::Json a = save->getv("audio");
        if (a.is_object()) {
            if (a.contains("v") && a["v"].is_number()) _volume = std::clamp(a["v"].get<double>(), 0.0, 1.0);
            if (a.contains("m") && a["m"].is_boolean()) _muted = a["m"].get<bool>();
        }
    }
    if (engine::Args::user().mute()) _muted = true;  // for this run only, not stored

    // Music, Bed and Sfx pass through Main, while Voice goes straight to Master. Lowering Main
    // under a voice line therefore leaves the voice itself at full level.
    static const char* const BUSES[][2] = {
        {"Main", "Master"}, {"Music", "Main"}, {"Bed", "Main"}, {"Sfx", "Main"}, {"Voice", "Master"}};
    for (const auto& b : BUSES) {
        _server->add_bus(b[0]);
        _server->set_bus_send(b[0], b[1]);
    }

    const int sizes[3] = {POOL_FLAT, POOL_2D, POOL_3D};
    const engine::PlayerKind kinds[3] = {engine::PlayerKind::Flat, engine::PlayerKind::Screen,
                                         engine::PlayerKind::World};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < sizes[k]; ++i) {
            engine::AudioPlayer* p = _server->create_player(kinds[k]);
            if (!p) break;
            p->bus = "Sfx";
            if (kinds[k] == engine::PlayerKind::World) {
                p->panning_strength = static_cast<float>(PANNING_3D);
                // World sounds are held while the tree is paused; flat and screen ones, such as
                // clicks, go on under the pause menu.
                p->pausable = true;
            }
            _pools[k].players.push_back(p);
        }
    _voice = _server->create_player(engine::PlayerKind::Flat);
    if (_voice) {
        _voice->bus = "Voice";
        _voice->finished.connect(*this, [this] { _voice_on = false; });
    }

    apply_gains();
    hook_buttons();
    for (const char* n :
         {"shotgun_fire", "shotgun_pump", "gas_launch", "ui_click", "ui_toggle_on", "ui_toggle_off"})
        _stream(n);
}

// Buttons are hooked as they enter the tree; the flag counts at that moment, so a screen that
// plays its own sound sets "no_click" before adding the button. A button re-entering the tree
// is hooked once.
void Sfx::hook_buttons() {
    _on_enter = engine::Button::any_entered().connect(*this, [this](engine::Button* b) {
        if (!b || b->get_meta("no_click", false) == true || b->has_meta(HOOKED)) return;
        b->set_meta(HOOKED, true);
        b->pressed.connect(*this, [this] { play("ui_click", 0.5); });
    });
}

// ---------------------------------------------------------------------------------------------
// Streams

std::shared_ptr<engine::AudioStream> Sfx::_stream(std::string_view name) {
    // The part from '@' on does not belong to the file name: "x@menu" and "x" are two loops on one
    // file and one cached stream.
    const std::string_view file = name.substr(0, name.find('@'));
    if (auto it = _streams.find(file); it != _streams.end()) return it->second;
    const std::string rel = std::string(DIR) + std::string(file) + ".ogg";
    std::shared_ptr<engine::AudioStream> s;
    if (auto path = engine::Resources::resolve(rel)) s = engine::AudioStream::load(*path);
    if (!s)
        engine::log_text(engine::strf("Sfx: unknown sound '%.*s' (%s missing); further calls are silent",
                                      static_cast<int>(name.size()), name.data(), rel.c_str()));
    // A missing sound is cached as null, so the lookup and the log line happen once per file.
    _streams.emplace(std::string(file), s);
    return s;
}

// ---------------------------------------------------------------------------------------------
// One-shots

// The next player of a pool (kind 0 flat, 1 screen, 2 world) loaded with the sound, or nullptr
// when the sound is dropped.
engine::AudioPlayer* Sfx::next_player(int kind, std::string_view name, double vol, double pitch) {
    if (_muted || vol <= 0.0) return nullptr;
    std::shared_ptr<engine::AudioStream> s = _stream(name);
    Pool& pool = _pools[kind];
    if (!s || pool.players.empty()) return nullptr;
    // Players are taken in turn, so when all are busy the one started longest ago gives up its
    // sound. With 3 players the order is 0, 1, 2, 0.
    engine::AudioPlayer* p = pool.players[pool.next];
    pool.next = (pool.next + 1) % pool.players.size();
    p->stream = std::move(s);
    p->volume_db = db(vol);
    p->pitch_scale = static_cast<float>(pitch);
    return p;
}

void Sfx::play(std::string_view name, double vol, double pitch, std::optional<V3> world) {
    engine::AudioPlayer* p = next_player(world ? 2 : 0, name, vol, pitch);
    if (!p) return;
    if (world) p->world_pos = glm::vec3(*world);
    p->play(0.0);
}

void Sfx::play(std::string_view name, double vol, double pitch, ScreenPoint screen) {
    engine::AudioPlayer* p = next_player(1, name, vol, pitch);
    if (!p) return;
    p->screen_pos = screen.p;
    p->play(0.0);
}

// ---------------------------------------------------------------------------------------------
// Loops

Sfx::Loop* Sfx::find_loop(std::string_view name) {
    for (Loop& l : _loops)
        if (l.name == name) return &l;
    return nullptr;
}

void Sfx::set_loop(std::string_view name, double vol, double fade) {
    Loop* l = find_loop(name);
    if (!l) {
        if (vol <= 0.0) return;
        std::shared_ptr<engine::AudioStream> s = _stream(name);
        if (!s) return;
        // The flag sits on the cached stream, so it holds for every name that shares the file.
        s->loop = true;
        engine::AudioPlayer* p = _server->create_player(engine::PlayerKind::Flat);
        if (!p) return;
        // Tension loops land on Bed although their names start with "music", so bed_to() and
        // duck() act on them as well.
        p->bus = name == "music_loop" || ends_with(name, "@menu") ? "Music" : "Bed";
        p->pausable = true;
        p->stream = std::move(s);
        p->volume_db = static_cast<float>(LOOP_START_DB);
        // The id is the index in _loops. Entries are not removed here, so an id stays valid and a
        // silent loop is restarted on its old player.
        _loops.push_back(Loop{std::string(name), p, 0.0, 0.0, 0.0, static_cast<int>(_loops.size())});
        l = &_loops.back();
    }
    if (vol > 0.0 && !l->player->is_playing()) {
        // Music from its start; beds at a random point so beds restarted together differ.
        double from = 0.0;
        // The 0.1 s margin keeps the start off the very end: a 30 s bed begins somewhere from 0 to
        // 29.9 s, a sound shorter than the margin at 0.
        if (!name.starts_with("music") && l->player->stream)
            from = _rng.randf() * std::max(0.0, l->player->stream->length() - 0.1);
        l->player->play(from);
    }
    l->target = vol;
    // The rate is in level per second, so the fade takes the same time whatever the distance: 0.2
    // to 0.8 in 2 s is 0.3 per second. The lower bound avoids a division by zero and makes a fade
    // of 0 finish within about one frame.
    l->rate = std::abs(vol - l->vol) / std::max(0.001, fade);
    changed.emit();
}

int Sfx::loop(std::string_view name, double vol) {
    set_loop(name, vol);
    const Loop* l = find_loop(name);
    return l ? l->id : -1;
}

void Sfx::set_loop_vol(int id, double vol, double fade) {
    if (id < 0 || id >= static_cast<int>(_loops.size())) return;
    const std::string name = _loops[id].name;
    set_loop(name, vol, fade);
}

void Sfx::stop_loop(int id, double fade) {
    set_loop_vol(id, 0.0, fade);
}

Sfx::LoopView Sfx::loop_info(std::string_view name) const {
    for (const Loop& l : _loops)
        if (l.name == name) return LoopView{l.id, l.vol, l.target, l.rate, l.player};
    return {};
}

const engine::AudioPlayer* Sfx::pool_player(int kind, int index) const {
    if (kind < 0 || kind > 2 || index < 0 || index >= static_cast<int>(_pools[kind].players.size()))
        return nullptr;
    return _pools[kind].players[index];
}

// ---------------------------------------------------------------------------------------------
// Bed level

void Sfx::bed_to(double v, double fade) {
    _duck_hold = 0.0;
    _bed_target = v;
    _bed_rate = std::abs(v - _bed) / std::max(0.001, fade);
}

void Sfx::duck(double depth, double hold, double back) {
    // The drop is immediate and only the way back is gradual: depth 0.3 with back 2 holds 0.3,
    // then climbs 0.35 per second to 1, whatever target bed_to() had set.
    _bed = depth;
    _bed_target = 1.0;
    _duck_hold = hold;
    _bed_rate = (1.0 - depth) / std::max(0.01, back);
}

// ---------------------------------------------------------------------------------------------
// Music

void Sfx::music(std::string_view state) {
    if (state == "home") {
        _in_game = false;
        // The menu silences Bed almost at once, tension loops and beds alike; music_loop is on
        // Music and is not affected.
        bed_to(0.0, 0.05);
        for (int i = 1; i <= 3; ++i) set_loop(tension_loop(i), 0.0, 1.0);
        if (_music_on) set_loop("music_loop", MENU_MUSIC_VOL, 2.0);
    } else if (state == "game") {
        _in_game = true;
        set_loop("music_loop", 0.0, 2.0);
        bed_to(1.0, 2.5);
        _tension = 1;
        if (_music_on) set_loop(tension_loop(1), TENSION_VOL[1], 2.0);
    } else if (state == "off") {
        _in_game = false;
        set_loop("music_loop", 0.0, 1.5);
        for (int i = 1; i <= 3; ++i) set_loop(tension_loop(i), 0.0, 1.5);
    }
}

void Sfx::music_anger(double a) {
    int level = _tension;
    // Each boundary has a gap of 10 between its up and down thresholds, so a value hovering near
    // one does not flip the music. At level 3, 70 changes nothing and 67 drops to 2. A call moves
    // one level at most: from 1, a reading of 90 gives 2 and the next gives 3.
    if (_tension == 1 && a > 48)
        level = 2;
    else if (_tension == 2 && a > 78)
        level = 3;
    else if (_tension == 3 && a < 68)
        level = 2;
    else if (_tension == 2 && a < 38)
        level = 1;
    if (level == _tension) return;
    _tension = level;
    // The level is tracked even with music off, so toggle_music() can bring in the right loop.
    if (!_music_on) return;
    for (int i = 1; i <= 3; ++i) set_loop(tension_loop(i), i == level ? TENSION_VOL[i] : 0.0, 4.0);
}

void Sfx::toggle_music() {
    _music_on = !_music_on;
    if (_in_game)
        set_loop(tension_loop(_tension), _music_on ? TENSION_VOL[_tension] : 0.0, 1.5);
    else
        set_loop("music_loop", _music_on ? MENU_MUSIC_VOL : 0.0, 1.5);
    // set_loop() may return early without emitting, so listeners are told here in any case.
    changed.emit();
}

// ---------------------------------------------------------------------------------------------
// Voice lines

void Sfx::voice(std::string_view name, double vol) {
    // Stopping comes before the checks, so a new line ends the old one even when sound is muted or
    // the new file is missing, and the dip lets go.
    if (_voice) _voice->stop();
    _voice_on = false;
    if (_muted || !_voice) return;
    std::shared_ptr<engine::AudioStream> s = _stream(name);
    if (!s) return;
    _voice->stream = std::move(s);
    _voice->volume_db = db(vol);
    _voice->play(0.0);
    _voice_on = true;
}

double Sfx::voice_length() const {
    return _voice_on && _voice && _voice->stream ? _voice->stream->length() : 0.0;
}

void Sfx::stop_voice() {
    if (_voice && (_voice_on || _voice->is_playing())) _voice->stop();
    _voice_on = false;
}

// ---------------------------------------------------------------------------------------------
// Volume and mute

void Sfx::store() {
    if (Save* save = find_service<Save>(get_tree(), "Save")) {
        engine::Json a = engine::Json::object();
        a["v"] = _volume;
        a["m"] = _muted;
        save->setv("audio", std::move(a));
    }
}

void Sfx::set_volume(double v) {
    _volume = std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0);
    store();
    apply_gains();
    changed.emit();
}

void Sfx::set_muted(bool m) {
    _muted = m;
    // Loops keep running on a bus at zero and return on unmuting; a voice line is ended for good.
    if (m) stop_voice();
    store();
    apply_gains();
    changed.emit();
}

void Sfx::apply_gains() {
    // The floor of 0.00001 equals -100 dB, so only mute sets a true zero. Bed needs no mute check
    // because it feeds into Main. With _volume at 0.5 and _main at 0.4, Main gets 0.2 and Voice
    // 0.5.
    const auto gain = [](double g) { return static_cast<float>(std::max(g, 0.00001)); };
    _server->set_bus_volume("Main", _muted ? 0.0f : gain(_volume * _main));
    _server->set_bus_volume("Voice", _muted ? 0.0f : gain(_volume));
    _server->set_bus_volume("Bed", gain(_bed));
}

// ---------------------------------------------------------------------------------------------
// Per frame

void Sfx::follow_camera() {
    const engine::View3D& v = engine::View3D::main();
    if (v.camera_current) _server->set_listener(v.camera.position, v.camera.forward(), v.camera.basis[1]);
    if (const engine::Device* d = engine::Device::current(); d && d->window_w() > 0)
        _server->set_screen_size({static_cast<float>(d->window_w()), static_cast<float>(d->window_h())});
}

void Sfx::_process(double dt) {
    PerfScope timed("sfx");
    // 1. The dip under a voice line.
    const double w = _voice_on ? VOICE_DIP : 1.0;
    // Time constants in seconds: quick to dip, slower to recover. After c seconds about 63% of the
    // gap is closed, and the exponential makes the result independent of the frame rate.
    const double c = _voice_on ? 0.15 : 0.5;
    _main += (w - _main) * (1.0 - std::exp(-dt / c));
    // 2. The bed level: held during a dip, then moving to its target.
    // The part of the frame after the hold runs out already moves the level.
    double move = dt;
    if (_duck_hold > 0.0) {
        move = std::max(0.0, dt - _duck_hold);
        _duck_hold = std::max(0.0, _duck_hold - dt);
    }
    if (move > 0.0) _bed = approach(_bed, _bed_target, _bed_rate * move);
    // 3. Gains.
    apply_gains();
    // 4. Loop fades; a loop at rest at 0 stops its player.
    for (Loop& l : _loops) {
        if (l.vol != l.target) {
            l.vol = approach(l.vol, l.target, l.rate * dt);
            l.player->volume_db = db(l.vol);
        }
        // The exact comparison with 0 works because approach() lands on its target and does not
        // creep up to it.
        if (l.vol == 0.0 && l.target == 0.0 && l.player->is_playing()) l.player->stop();
    }
    follow_camera();
    const engine::SceneTree* tree = get_tree();
    // Comes last so the server works with this frame's gains and positions. This node runs during
    // a pause too, so pausable players are held by the flag passed here.
    _server->update(dt, tree && tree->is_paused());
}

}  // namespace zk
