#pragma once
// The audio server: a graph of named buses and the players that feed them.
//
// - A bus has a linear volume and a mute and sends to another bus; "Master" always exists and
//   sends nowhere. A player's heard gain is its own gain times the gains along its bus chain.
// - Players are flat (no position), screen-positioned (panned by x across the screen) or
//   world-positioned (panned by direction from the listener, by a panning strength). No
//   distance attenuation anywhere.
// - Pausable players pause while the game is paused and resume with it.
// - update(dt, paused) once per frame pushes gains, pans and pause states to the backend and
//   reports players that finished.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_backend.h"
#include "engine/core/signal.h"

namespace zk::engine {

class AudioStream;
class AudioServer;

enum class PlayerKind { Flat, Screen, World };

class AudioPlayer {
public:
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    PlayerKind kind() const { return _kind; }
    std::string bus = "Master";
    std::shared_ptr<AudioStream> stream;
    float volume_db = 0.0f;
    float pitch_scale = 1.0f;
    bool pausable = false;       // pauses with the game
    float panning_strength = 1.0f;  // world players: 0 centred .. 1 fully panned
    glm::vec2 screen_pos{0.0f};  // screen players, pixels
    glm::vec3 world_pos{0.0f};   // world players

    // Starts the stream from offset seconds (from the start after a stop).
    void play(double offset = 0.0);
    void stop();
    bool is_playing() const;
    uint32_t source() const { return _src; }

    Signal<> finished;  // the stream ended by itself (not by stop or a new play)

private:
    friend class AudioServer;
    AudioPlayer(AudioServer& server, PlayerKind kind, uint32_t src) : _kind(kind), _server(server), _src(src) {}
    PlayerKind _kind;
    AudioServer& _server;
    uint32_t _src = 0;
    bool _was_playing = false;
    bool _paused = false;
};

class AudioServer {
public:
    explicit AudioServer(std::unique_ptr<AudioBackend> backend);
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    // Opens the default device, or the null output when none opens (or force_null).
    static std::shared_ptr<AudioServer> open(bool force_null = false);
    // The process-wide server the game plays through; nullptr before one is made.
    static AudioServer* current();
    static void set_current(AudioServer* s);

    AudioBackend& backend() { return *_backend; }
    bool is_null() const { return _backend->is_null(); }

    // Buses. add_bus appends one (no change when it exists); send names its destination.
    bool has_bus(std::string_view name) const;
    void add_bus(const std::string& name);
    void set_bus_send(std::string_view name, const std::string& to);
    std::string bus_send(std::string_view name) const;
    void set_bus_volume(std::string_view name, float linear);
    float bus_volume(std::string_view name) const;
    void set_bus_mute(std::string_view name, bool mute);
    bool bus_mute(std::string_view name) const;
    std::vector<std::string> bus_names() const;
    // The product of the gains from the bus up to "Master" (0 along a muted bus).
    float chain_gain(std::string_view bus) const;

    // Players live until the server goes; nullptr when the output has no voice left.
    AudioPlayer* create_player(PlayerKind kind);

    // Listener for world players: position and facing; screen size for screen players.
    void set_listener(const glm::vec3& pos, const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
    void set_screen_size(const glm::vec2& size) { _screen = size; }

    void update(double dt, bool game_paused);

    static float db_to_linear(float db);
    static float linear_to_db(float g);  // floored at -100 dB

private:
    friend class AudioPlayer;
    struct Bus {
        std::string name, send;
        float volume = 1.0f;
        bool mute = false;
    };
    Bus* bus(std::string_view name);
    const Bus* bus(std::string_view name) const;
    void push(AudioPlayer& p);

    std::unique_ptr<AudioBackend> _backend;
    std::vector<Bus> _buses;
    std::vector<std::unique_ptr<AudioPlayer>> _players;
    glm::vec3 _lpos{0.0f}, _lfwd{0, 0, -1}, _lup{0, 1, 0};
    glm::vec2 _screen{1280.0f, 720.0f};
    bool _paused = false;
};

}  // namespace zk::engine
