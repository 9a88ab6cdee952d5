#pragma once
// Sfx: the game's one audio service (node "Sfx" under the tree's root, alive for the run).
//
// - Sounds are named by their file under "assets/audio/" without ".ogg"; "name@tag" is a
//   second, independent loop of the same file. Streams load on first use and are cached,
//   misses included (one warning per missing file, silent after).
// - One-shots rotate through three pools made at start-up: 20 flat, 8 screen-positioned and
//   24 world-positioned players on "Sfx"; when a pool is exhausted the oldest sound is cut.
// - Loops (beds, vehicle loops, music) fade linearly to a target level; "music_loop" and
//   "...@menu" play on "Music", every other loop on "Bed". Loops are never removed.
// - Music: "home" (menu music), "game" (battle beds and tension music that follows the
//   crowd's anger with hysteresis), "off". One voice line at a time dips "Main" to 38 %.
// - Master volume and mute persist under the save key "audio"; "--mute" mutes one run.
// - Every pressed button clicks unless it carries the meta flag "no_click".
// Its per-frame work runs also while the game is paused.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "sim/sfx_service.h"

namespace zk::engine {
class AudioServer;
class AudioPlayer;
class AudioStream;
}  // namespace zk::engine

namespace zk {

// The node is also the battle's audio seam (GameSim::sfx), found as the root's child "Sfx".
class Sfx : public engine::Node, public SfxService {
  public:
    // A point on the screen in pixels, for the screen-positioned players.
    struct ScreenPoint {
        glm::vec2 p{0.0f};
    };

    static constexpr const char* DIR = "assets/audio/";
    static constexpr int POOL_FLAT = 20;
    static constexpr int POOL_2D = 8;
    static constexpr int POOL_3D = 24;
    static constexpr double TENSION_VOL[4] = {0.0, 0.6, 0.66, 0.72};  // by level 1..3
    static constexpr double MENU_MUSIC_VOL = 0.55;
    static constexpr double VOICE_DIP = 0.38;

    // server: the output to play through; nullptr opens the default device (the silent output
    // in headless runs or when no device opens) and makes it the process-wide one.
    explicit Sfx(std::shared_ptr<engine::AudioServer> server = nullptr);
    ~Sfx() override;

    void init();

    // A one-shot: flat without a position, else at a world point.
    void play(std::string_view name, double vol = 1.0, double pitch = 1.0,
              std::optional<V3> world = std::nullopt) override;
    void play(std::string_view name, double vol, double pitch, ScreenPoint screen);
    void set_loop(std::string_view name, double vol = 1.0, double fade = 1.2) override;
    int loop(std::string_view name, double vol = 1.0) override;
    void set_loop_vol(int id, double vol, double fade = 1.2) override;
    void stop_loop(int id, double fade = 0.8) override;
    void bed_to(double v, double fade = 1.0);
    void duck(double depth = 0.45, double hold = 0.35, double back = 0.9) override;
    void music(std::string_view state) override;
    void music_anger(double anger) override;
    void toggle_music();
    void voice(std::string_view name, double vol = 1.0);
    void stop_voice();
    void set_volume(double v);
    void set_muted(bool m);
    // The name's stream, loaded and cached; nullptr when its file is missing.
    std::shared_ptr<engine::AudioStream> _stream(std::string_view name);

    double volume() const { return _volume; }
    bool muted() const { return _muted; }
    bool music_on() const { return _music_on; }
    int tension() const override { return _tension; }
    bool in_game() const { return _in_game; }

    engine::Signal<> changed;

    // Read-only views (the HUD, tests).
    struct LoopView {
        int id = -1;
        double vol = 0.0, target = 0.0, rate = 0.0;
        const engine::AudioPlayer* player = nullptr;
    };
    LoopView loop_info(std::string_view name) const;                    // id -1 when the name has no loop
    const engine::AudioPlayer* pool_player(int kind, int index) const;  // kind 0 flat, 1 2D, 2 3D
    const engine::AudioPlayer* voice_player() const { return _voice; }
    bool voice_on() const { return _voice_on; }
    // Seconds of the voice line that sounds, 0 when none does.
    double voice_length() const;
    double bed_level() const { return _bed; }
    double main_factor() const { return _main; }
    engine::AudioServer& server() { return *_server; }

  protected:
    void _process(double dt) override;

  private:
    struct Loop {
        std::string name;
        engine::AudioPlayer* player = nullptr;
        double vol = 0.0, target = 0.0, rate = 0.0;
        int id = 0;
    };
    struct Pool {
        std::vector<engine::AudioPlayer*> players;
        size_t next = 0;
    };
    Loop* find_loop(std::string_view name);
    void apply_gains();
    void store();
    void follow_camera();
    void hook_buttons();
    engine::AudioPlayer* next_player(int kind, std::string_view name, double vol, double pitch);

    std::shared_ptr<engine::AudioServer> _server;
    bool _owns_current = false;
    std::map<std::string, std::shared_ptr<engine::AudioStream>, std::less<>> _streams;
    Pool _pools[3];
    std::vector<Loop> _loops;  // by id
    engine::AudioPlayer* _voice = nullptr;
    bool _voice_on = false;
    double _volume = 0.8;
    bool _muted = false, _music_on = true, _in_game = false;
    int _tension = 1;
    double _main = 1.0;
    double _bed = 1.0, _bed_target = 1.0, _bed_rate = 0.0, _duck_hold = 0.0;
    bool _inited = false;
    engine::Rng _rng;
    engine::ScopedConnection _on_enter;
};

}  // namespace zk
