// Battle audio: one-shots culled to the screen, named loops (faded by the service when it can,
// by the sim otherwise), the ambience of the battle, the mood-driven crowd beds and music
// tension, radio chatter and the cough budget of a tear-gas cloud.
//
// Every random draw that goes with a sound is made whether or not an audio service is attached,
// so a seeded battle plays out the same with sound and without.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "sim/game_sim.h"
#include "sim/sfx_service.h"

namespace zk {

namespace {

// Ambient loops started with the battle, with their start volumes.
struct Bed {
    const char* name;
    double vol;
};
constexpr std::array<Bed, 7> AMBIENCE = {{
    {"crowd_idle_loop", 0.38},
    {"crowd_chant_loop", 0.5},
    {"crowd_chant2_loop", 0.24},
    {"crowd_agitated_loop", 0.2},
    {"city_ambience_loop", 0.35},
    {"distant_traffic_loop", 0.15},
    {"emergency_siren_loop", 0.06},
}};
constexpr double AMBIENCE_FADE = 2.5;     // s
constexpr double BED_STEP = 0.04;         // a mood bed is re-sent only when it moves further
constexpr std::array<double, 3> TENSION_VOL = {0.6, 0.66, 0.72};
constexpr double TENSION_FADE = 4.0;      // s
constexpr double MIN_FADE = 0.05;         // s, shortest fade the sim runs itself

double round01(double v) { return std::round(v * 100.0) / 100.0; }

std::string tension_loop(int lvl) { return "music_tension_" + std::to_string(lvl); }

}  // namespace

void GameSim::snd(std::string_view name, double vol, double pitch, std::optional<V2> at, bool cull) {
    if (!sfx) return;
    if (!at) {
        sfx->play(name, vol, pitch, std::nullopt);
        return;
    }
    if (cull && !on_screen(*at)) return;
    sfx->play(name, vol, pitch, V3(at->x, 1.2, at->y));
}

void GameSim::snd_later(double delay, std::string_view name, double vol, double pitch) {
    later(delay, [this, n = std::string(name), vol, pitch] { snd(n, vol, pitch); });
}

void GameSim::loop_to(std::string_view name, double vol, double fade) {
    if (!sfx) return;
    if (sfx->offers_set_loop()) {
        sfx->set_loop(name, vol, fade);
        _loops.insert_or_assign(std::string(name), LoopState{-1, vol, vol, 0.0});
        return;
    }
    auto it = _loops.find(name);
    if (it == _loops.end()) {
        if (vol <= 0.0) return;
        const int id = sfx->loop(name, 0.0);
        _loops.emplace(std::string(name), LoopState{id, 0.0, vol, vol / std::max(MIN_FADE, fade)});
        return;
    }
    it->second.to = vol;
    it->second.rate = std::abs(vol - it->second.v) / std::max(MIN_FADE, fade);
}

void GameSim::loop_fades(double dt) {
    if (_loops.empty() || !sfx || sfx->offers_set_loop()) return;
    for (auto it = _loops.begin(); it != _loops.end();) {
        LoopState& l = it->second;
        if (l.v != l.to) {
            const double step = l.rate * dt;
            l.v = l.v < l.to ? std::min(l.to, l.v + step) : std::max(l.to, l.v - step);
            // The sim runs the fade, so the service takes each volume at once.
            sfx->set_loop_vol(l.id, l.v, 0.0);
        }
        // Silent and meant to stay so: stopped and forgotten.
        if (l.v <= 0.0 && l.to <= 0.0) {
            sfx->stop_loop(l.id);
            it = _loops.erase(it);
            continue;
        }
        ++it;
    }
}

void GameSim::stop_all_loops() {
    if (sfx) {
        const bool service_fades = sfx->offers_set_loop();
        for (const auto& [name, l] : _loops) {
            if (service_fades)
                sfx->set_loop(name, 0.0, 0.8);
            else
                sfx->stop_loop(l.id);
        }
    }
    _loops.clear();
}

bool GameSim::has_loop(std::string_view name) const { return _loops.find(name) != _loops.end(); }

void GameSim::duck(double depth, double hold, double back) {
    if (sfx) sfx->duck(depth, hold, back);
}

double GameSim::cough_gain() const { return std::clamp(1.5 - zoom() / 22.0, 0.55, 1.35); }

void GameSim::cough_sound(Agent* c, double vol) {
    if (cough_budget <= 0 || !due(nm::cough, 0.35)) return;
    --cough_budget;
    static const std::array<const char*, 6> names = {"cough",    "cough_02", "cough_03",
                                                     "cough_04", "cough_05", "cough_06"};
    const char* n = names[static_cast<size_t>(rng.randi_range(0, 5))];
    const double pitch = rng.randf_range(0.9, 1.1);
    snd(n, vol * cough_gain(), pitch, c->pos, false);
}

void GameSim::ambience_start() {
    for (const Bed& b : AMBIENCE) {
        loop_to(b.name, b.vol, AMBIENCE_FADE);
        _beds.insert_or_assign(b.name, b.vol);
    }
    if (sfx && sfx->offers_music())
        sfx->music("game");
    else
        loop_to(tension_loop(1), TENSION_VOL[0], AMBIENCE_FADE);
    if (rain && rain_kind != Name("after")) {
        const Name kind = rain_kind.empty() ? Name("drizzle") : rain_kind;
        loop_to("rain_" + std::string(kind.str()) + "_loop", 0.95, 3.0);
    }
}

void GameSim::mood_beds() {
    const double a = anger, f = fear, k = a / 100.0;
    if (sfx) {
        const double calm = round01(0.35 * (1.0 - k) + 0.08);
        const double mad = round01(0.15 + 0.65 * k);
        const double chant = round01(std::clamp(1.0 - (a - 30.0) / 45.0, 0.0, 1.0) * (1.0 - 0.8 * f / 100.0));
        // A bed is sent when it moved more than a step from the last value sent (always the
        // first time); the slack keeps a move of exactly one step, in hundredths, unsent.
        auto moved = [this](const char* key, double v) {
            auto it = _beds.find(key);
            if (it != _beds.end() && std::abs(v - it->second) <= BED_STEP + 1e-9) return false;
            _beds.insert_or_assign(key, v);
            return true;
        };
        if (moved("calm", calm)) loop_to("crowd_idle_loop", calm, 1.5);
        if (moved("mad", mad)) loop_to("crowd_agitated_loop", mad, 1.5);
        if (moved("chant", chant)) {
            loop_to("crowd_chant_loop", 0.5 * chant, 2.0);
            loop_to("crowd_chant2_loop", 0.24 * chant, 2.0);
        }
    }

    if (sfx && sfx->offers_music_anger()) {
        sfx->music_anger(a);
        music_lvl = std::clamp(sfx->tension(), 1, 3);
        return;
    }
    // The sim keeps the tension level itself: one step per HUD tick at most, with hysteresis.
    int lvl = music_lvl;
    if (music_lvl == 1 && a > 48)
        lvl = 2;
    else if (music_lvl == 2 && a > 78)
        lvl = 3;
    else if (music_lvl == 2 && a < 38)
        lvl = 1;
    else if (music_lvl == 3 && a < 68)
        lvl = 2;
    if (lvl == music_lvl) return;
    loop_to(tension_loop(music_lvl), 0.0, TENSION_FADE);
    loop_to(tension_loop(lvl), TENSION_VOL[static_cast<size_t>(lvl - 1)], TENSION_FADE);
    music_lvl = lvl;
}

void GameSim::chatter_step(double dt) {
    chatter_t -= dt;
    if (chatter_t > 0.0) return;
    chatter_t = rng.randf_range(7.0, 16.0);
    const double r = rng.randf();
    if (r < 0.45)
        snd("radio_static_short", 0.5);
    else if (r < 0.7)
        snd("megaphone_beep", 0.55);
    else if (r < 0.85)
        snd("anger_rise", 0.35);
    else
        snd("barricade_metal", 0.4);
}

}  // namespace zk
