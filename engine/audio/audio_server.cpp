/*
 * Turns the state of players and buses into gain, pitch and position for each backend voice. A
 * player pushes its state once as it starts, and update() then refreshes the sounding ones every
 * frame, matches their pause state to the game's and signals those that ran out. Buses refer to
 * each other by name and the chain is walked anew for each push, so volume, mute and routing
 * changes are heard at the next update. The server owns the players, and they hold a reference
 * back to it, so they must not be used after it is gone.
 */
#include "engine/audio/audio_server.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/audio_stream.h"
#include "engine/audio/null_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"

namespace zk::engine {

namespace {
// Not owned; the destructor clears it if it points to the server being destroyed.
AudioServer* g_current = nullptr;
constexpr int MAX_CHAIN = 16;  // guards against a send loop
}  // namespace

// A failed OpenAL open logs its reason and falls through to the null backend, so callers get a
// backend either way.
std::unique_ptr<AudioBackend> open_audio_backend(bool force_null) {
    if (!force_null) {
        std::string err;
        if (auto al = OpenAlBackend::open(&err)) return al;
        log_line("DEVICE", "audio=none reason=\"" + err + "\"");
    }
    return std::make_unique<NullBackend>();
}

// ---------------------------------------------------------------------------------------------
// Players

void AudioPlayer::play(double offset) {
    if (!stream || _src == 0) return;
    AudioBackend& b = _server.backend();
    _paused = false;
    // Gain, pitch and pan are set before the voice starts, so it does not begin with values left
    // from an earlier sound.
    _server.push(*this);
    b.play(_src, *stream, offset);
    // Records whether the voice really started; update() signals finished only for voices marked
    // here.
    _was_playing = b.is_playing(_src);
    // A pausable sound started while the game is paused is held at once and resumes with the
    // others in update().
    if (pausable && _server._paused && _was_playing) {
        b.set_paused(_src, true);
        _paused = true;
    }
}

// Clearing the playing mark keeps update() from taking a stop for a natural end and emitting
// finished.
void AudioPlayer::stop() {
    if (_src) _server.backend().stop(_src);
    _was_playing = false;
    _paused = false;
}

bool AudioPlayer::is_playing() const { return _src && _server._backend->is_playing(_src); }

// ---------------------------------------------------------------------------------------------
// Server

AudioServer::AudioServer(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
    // From here on the backend is not null, which the other methods rely on.
    if (!_backend) _backend = std::make_unique<NullBackend>();
    // Master has an empty send, which is what ends a chain walk.
    _buses.push_back(Bus{"Master", "", 1.0f, false});
}

AudioServer::~AudioServer() {
    if (g_current == this) g_current = nullptr;
    // Voices are given back while the backend still exists.
    for (auto& p : _players)
        if (p->_src) _backend->destroy_source(p->_src);
    _players.clear();
}

std::shared_ptr<AudioServer> AudioServer::open(bool force_null) {
    return std::make_shared<AudioServer>(open_audio_backend(force_null));
}

AudioServer* AudioServer::current() { return g_current; }
void AudioServer::set_current(AudioServer* s) { g_current = s; }

// The pointer leads into the vector, so it must not be kept across add_bus(), which may move the
// buses.
AudioServer::Bus* AudioServer::bus(std::string_view name) {
    for (Bus& b : _buses)
        if (b.name == name) return &b;
    return nullptr;
}

const AudioServer::Bus* AudioServer::bus(std::string_view name) const {
    return const_cast<AudioServer*>(this)->bus(name);
}

bool AudioServer::has_bus(std::string_view name) const { return bus(name) != nullptr; }

void AudioServer::add_bus(const std::string& name) {
    if (!has_bus(name)) _buses.push_back(Bus{name, "Master", 1.0f, false});
}

void AudioServer::set_bus_send(std::string_view name, const std::string& to) {
    Bus* b = bus(name);
    // Master cannot be routed on and no bus can send straight to itself. The destination is not
    // checked, so it may be added later, and longer loops are left for chain_gain() to cut.
    if (b && b->name != "Master" && to != b->name) b->send = to;
}

std::string AudioServer::bus_send(std::string_view name) const {
    const Bus* b = bus(name);
    return b ? b->send : std::string();
}

void AudioServer::set_bus_volume(std::string_view name, float linear) {
    if (Bus* b = bus(name)) b->volume = std::max(0.0f, linear);
}

float AudioServer::bus_volume(std::string_view name) const {
    const Bus* b = bus(name);
    // An unknown bus reads as 0 here, although a player assigned to it is heard through Master.
    return b ? b->volume : 0.0f;
}

void AudioServer::set_bus_mute(std::string_view name, bool mute) {
    if (Bus* b = bus(name)) b->mute = mute;
}

bool AudioServer::bus_mute(std::string_view name) const {
    const Bus* b = bus(name);
    return b && b->mute;
}

std::vector<std::string> AudioServer::bus_names() const {
    std::vector<std::string> out;
    for (const Bus& b : _buses) out.push_back(b.name);
    return out;
}

// A bus at 0.5 sending to one at 0.8, which sends to Master at 1, gives 0.4. If a send names a bus
// that does not exist, the walk ends with the gain so far.
float AudioServer::chain_gain(std::string_view name) const {
    float g = 1.0f;
    const Bus* b = bus(name);
    if (!b) b = bus("Master");  // a player on a bus that does not exist plays on Master
    // Each bus counts once: a send loop ends where it comes back round.
    const Bus* seen[MAX_CHAIN] = {};
    // Buses past the sixteenth in a chain do not affect the gain.
    for (int i = 0; b && i < MAX_CHAIN; ++i) {
        if (std::find(seen, seen + i, b) != seen + i) break;
        seen[i] = b;
        if (b->mute) return 0.0f;
        g *= b->volume;
        if (b->send.empty()) break;
        b = bus(b->send);
    }
    return g;
}

AudioPlayer* AudioServer::create_player(PlayerKind kind) {
    const uint32_t src = _backend->create_source();
    if (src == 0) return nullptr;
    // Each player has its own allocation, so pointers handed out stay valid as the list grows.
    _players.push_back(std::unique_ptr<AudioPlayer>(new AudioPlayer(*this, kind, src)));
    return _players.back().get();
}

void AudioServer::set_listener(const glm::vec3& pos, const glm::vec3& forward, const glm::vec3& up) {
    _lpos = pos;
    // A vector too short to have a direction is ignored and the previous one kept, as normalizing
    // it would give NaN.
    if (glm::length(forward) > 1e-6f) _lfwd = glm::normalize(forward);
    if (glm::length(up) > 1e-6f) _lup = glm::normalize(up);
}

// -20 dB gives 0.1; at -100 dB and below the result is exactly 0, true silence.
float AudioServer::db_to_linear(float db) { return db <= -100.0f ? 0.0f : std::pow(10.0f, db / 20.0f); }

// The floor of 0.00001 keeps log10 away from 0 and corresponds to -100 dB.
float AudioServer::linear_to_db(float g) { return 20.0f * std::log10(std::max(g, 0.00001f)); }

// Gain and pan of one player, relative to the listener (facing -z, +x to the right).
void AudioServer::push(AudioPlayer& p) {
    _backend->set_gain(p._src, db_to_linear(p.volume_db) * chain_gain(p.bus));
    _backend->set_pitch(p._src, p.pitch_scale);
    float pan = 0.0f;
    if (p._kind == PlayerKind::Screen && _screen.x > 0.0f) {
        // On a screen 1280 wide, x = 960 gives 0.75 * 2 - 1 = 0.5, halfway to the right; positions
        // off the screen stay at the edge.
        pan = std::clamp(p.screen_pos.x / _screen.x * 2.0f - 1.0f, -1.0f, 1.0f);
    } else if (p._kind == PlayerKind::World) {
        // Facing -z with +y up, right is +x, so a sound at (3, 0, -4) from the listener has length
        // 5 and pans to 0.6, or 0.3 at half strength. It stays centred when it sits on the
        // listener or when forward and up are parallel.
        const glm::vec3 d = p.world_pos - _lpos;
        const glm::vec3 right = glm::cross(_lfwd, _lup);
        const float len = glm::length(d);
        if (len > 1e-4f && glm::length(right) > 1e-6f)
            pan = glm::dot(d / len, glm::normalize(right)) * std::clamp(p.panning_strength, 0.0f, 1.0f);
    }
    // Puts the voice on a half circle of radius 1 in front of the listener: pan 0.6 becomes (0.6,
    // 0, -0.8). The constant distance means that position brings no change in loudness.
    _backend->set_position(p._src, glm::vec3(pan, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - pan * pan))));
}

void AudioServer::update(double dt, bool game_paused) {
    // Kept so that play() knows the pause state between updates.
    _paused = game_paused;
    // Pause states first, so a pausable voice does not run on through the frame that paused.
    for (auto& up : _players) {
        AudioPlayer& p = *up;
        // A paused voice still counts as playing, so this holds through the pause, while a stopped
        // or finished voice is never paused. The backend is called only when the state changes.
        const bool want_pause = p.pausable && game_paused && _backend->is_playing(p._src);
        if (want_pause != p._paused) {
            _backend->set_paused(p._src, want_pause);
            p._paused = want_pause;
        }
    }
    _backend->update(dt);
    // By index: a finished handler may make new players.
    for (size_t i = 0; i < _players.size(); ++i) {
        // The reference survives growth of the list in a handler, because the list holds pointers.
        // Players added there are reached in this same loop.
        AudioPlayer& p = *_players[i];
        if (_backend->is_playing(p._src)) {
            push(p);
            continue;
        }
        if (p._was_playing) {
            // Both marks are cleared before the signal, so a handler may call play() on this
            // player and its new state is not overwritten.
            p._was_playing = false;
            p._paused = false;
            p.finished.emit();
        }
    }
}

}  // namespace zk::engine
