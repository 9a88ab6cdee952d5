// Animation clock and clip events: every agent's clip clock runs on sim time, and the moments of
// its clip fire the battle's actions (blows, throws, canister releases, shots, footsteps).
//
// - Clip lengths and event moments come from the character renderer when it has them, else
//   from the fallback tables; both are cached per side (police, everyone else) and clip.
// - Every clip is treated as looping: a held strike or throw fires once per clip length.
// - Footsteps are throttled per side, so at most one per 0.22 s per side is evaluated in full.
#include <algorithm>
#include <cmath>
#include <string>

#include "sim/char_renderer.h"
#include "sim/district_view.h"
#include "sim/game_sim.h"

namespace zk {

namespace {

const Name K_STEP_POLICE{"stepP"};
const Name K_STEP_CROWD{"step"};
const Name K_LANDED{"landed"};

constexpr double MIN_CLIP = 0.01;          // s, a renderer length at or below this is missing
constexpr double TOSS_RELEASE = 0.4;       // s into "toss" the canister leaves the hand
constexpr double FALL_THUD = 0.62;         // share of the fall clip at which the body lands
constexpr double THROW_RELEASE = 0.62;     // fallback release share of "throw"
constexpr double STRIKE_HIT = 0.53;        // fallback strike share of "strike"
constexpr double STEP_GAP = 0.22;          // s between footsteps of one side

// Animations whose clock restarts when they are set.
bool restarts(Name a) {
    return a == nm::strike || a == nm::throw_ || a == nm::shoot || a == nm::toss || a == nm::bang ||
           a == nm::fall || a == nm::walk || a == nm::run;
}

}  // namespace

bool GameSim::crossed(double e, double t0, double t1, double len) {
    if (len <= 0.0) return false;
    const double a = std::fmod(t0, len) + (t0 < 0.0 ? len : 0.0);
    const double b = a + (t1 - t0);
    if (e <= 0.0) e = len;
    return (a < e && e <= b) || (b > len && e <= b - len);
}

void GameSim::set_anim(Agent* c, Name a, double phase) {
    if (c->anim == a) return;
    if (a == nm::brace && c->police && c->has_shield && due(nm::brace, 0.15))
        snd("shield_brace", 0.5, 1.0, c->pos);
    c->anim = a;
    if (phase >= 0.0)
        c->at = phase;
    else if (restarts(a))
        c->at = 0.0;
}

// A new agent's first animation at a phase of its own: set_anim keeps the clock of an animation
// that does not change, and every agent starts out idle, so idle starters would all move in step.
void GameSim::start_anim(Agent* c, Name a, double phase) {
    set_anim(c, a, phase);
    c->at = phase;
}

double GameSim::clip_len(Name kind, Name a) {
    auto& cache = kind == nm::police ? _clip_len_police : _clip_len_other;
    if (auto it = cache.find(a); it != cache.end()) return it->second;
    double len = 0.0;
    if (a == nm::shoot)
        len = GC::SHOOT_DUR;
    else {
        if (renderer) len = renderer->clip_length(kind, a);
        if (!(len > MIN_CLIP)) len = GC::clip_len(a);
    }
    cache.emplace(a, len);
    return len;
}

const engine::Json& GameSim::ev_times(Name kind, Name a) {
    auto& cache = kind == nm::police ? _clip_ev_police : _clip_ev_other;
    if (auto it = cache.find(a); it != cache.end()) return it->second.json;
    ClipEvents ev;
    if (renderer) {
        engine::Json got = renderer->event_times(kind, a);
        if (got.is_object()) ev.json = std::move(got);
    }
    if (!ev.json.is_object()) ev.json = engine::Json::object();
    engine::Json& j = ev.json;
    const auto& fallback_steps = GC::step_times(a);
    if (!j.contains("footsteps") && !fallback_steps.empty()) j["footsteps"] = fallback_steps;
    const double len = clip_len(kind, a);
    if (a == nm::throw_ && !j.contains("release")) j["release"] = THROW_RELEASE * len;
    if (a == nm::strike && !j.contains("strike")) j["strike"] = STRIKE_HIT * len;
    // Numbers for the tick: a key of another type counts as absent.
    if (auto it = j.find("footsteps"); it != j.end() && it->is_array())
        for (const auto& t : *it)
            if (t.is_number()) ev.steps.push_back(t.get<double>());
    ev.release = engine::json_num(j, "release", THROW_RELEASE * len);
    ev.strike = engine::json_num(j, "strike", STRIKE_HIT * len);
    ev.len = len;
    return cache.emplace(a, std::move(ev)).first->second.json;
}

const GameSim::ClipEvents& GameSim::clip_events(Name kind, Name a) {
    auto& cache = kind == nm::police ? _clip_ev_police : _clip_ev_other;
    if (auto it = cache.find(a); it != cache.end()) return it->second;
    ev_times(kind, a);
    return cache.find(a)->second;
}

void GameSim::anim_step(double dt) {
    // The footstep throttles are read here without being consumed.
    auto open = [this](Name key) {
        auto it = _throttle.find(key);
        return it == _throttle.end() || now >= it->second;
    };
    bool step_police = open(K_STEP_POLICE), step_crowd = open(K_STEP_CROWD);

    for (size_t i = 0; i < agents.size(); ++i) {
        Agent* c = agents[i];
        if (c->gone) continue;
        const Name a = c->anim;
        const double t_old = c->at;
        c->at += dt;

        if (c->down) {
            if (a != nm::fall) continue;
            const double len = clip_len(c->kind, nm::fall);
            const double thud = FALL_THUD * len;
            if (t_old < thud && thud <= c->at && due(K_LANDED, 0.06)) snd("body_fall", 0.6, 1.0, c->pos);
            if (c->at > len) {
                c->anim = nm::lie;
                c->at = 0.0;
            }
            continue;
        }

        if (a == nm::walk || a == nm::run || a == nm::cuffed_walk) {
            bool& may = c->police ? step_police : step_crowd;
            if (!c->vis || !may) continue;
            const ClipEvents& ev = clip_events(c->kind, a);
            for (double e : ev.steps) {
                if (!crossed(e, t_old, c->at, ev.len)) continue;
                footstep(c, a == nm::run);
                may = open(c->police ? K_STEP_POLICE : K_STEP_CROWD);
                break;
            }
        } else if (a == nm::strike) {
            const ClipEvents& ev = clip_events(c->kind, a);
            if (crossed(ev.strike, t_old, c->at, ev.len)) {
                if (c->police)
                    baton_hit(c);
                else
                    mob_hit(c);
            }
        } else if (a == nm::throw_) {
            if (c->police) continue;
            const ClipEvents& ev = clip_events(c->kind, a);
            if (crossed(ev.release, t_old, c->at, ev.len)) release_throw(c);
        } else if (a == nm::toss) {
            if (!c->toss_released && c->at >= TOSS_RELEASE) {
                c->toss_released = true;
                release_canister(c);
            }
        } else if (a == nm::shoot) {
            if (t_old < GC::SHOOT_DUR && GC::SHOOT_DUR <= c->at) shoot(c);
        }
    }
}

void GameSim::footstep(Agent* c, bool running) {
    if (!due(c->police ? K_STEP_POLICE : K_STEP_CROWD, STEP_GAP)) return;
    if (!on_screen(c->pos)) return;
    const bool cop = c->police;
    double vol = 0.45 * (cop ? 0.8 : 0.45) * (running ? 1.2 : 1.0) * 0.3;
    const int w = district && district->has_wet() ? district->wet_at(c->pos.x, c->pos.y) : 0;
    std::string name;
    double pitch = 1.0;
    if (w > 0) {
        const int n = w >= 2 ? 4 : 3;
        int& last = _last_wet_step[w >= 2 ? 1 : 0];
        int k = rng.randi_range(0, n - 1);
        if (k == last) k = (k + 1) % n;
        last = k;
        name = (w >= 2 ? "splash_step_0" : "wet_step_0") + std::to_string(k + 1);
        const double wet_vol = w >= 2 ? (cop ? 0.75 : 1.0) : (cop ? 0.8 : 1.1);
        vol *= wet_vol * (0.82 + rng.randf_range(0.0, 0.3));
        pitch = (cop ? 0.88 : 1.0) + rng.randf_range(0.0, 0.16) + (running ? 0.04 : 0.0);
    } else if (cop) {
        name = "armor_step_0" + std::to_string(rng.randi_range(1, 4));
        pitch = rng.randf_range(0.92, 1.06);
    } else {
        name = "boot_step_0" + std::to_string(rng.randi_range(1, 2));
        pitch = rng.randf_range(1.12, 1.22);
    }
    snd(name, vol, pitch, c->pos);
}

}  // namespace zk
