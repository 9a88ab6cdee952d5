// Water-cannon turret and jet: while the truck stands deployed the turret picks the densest
// cluster ahead, elevates the barrel for a ballistic jet and sprays in bursts. The jet is
// followed as a falling stream with drag until it comes down or hits a wall; where it lands it
// soaks and scatters protesters, wets the ground and douses street fires.
#include <algorithm>
#include <cmath>

#include "sim/district_view.h"
#include "sim/game_sim.h"
#include "sim/gc.h"
#include "sim/street_fire_sim.h"
#include "sim/water_cannon.h"

namespace zk {

namespace {

constexpr double RETARGET = 1.2;      // s between target choices
constexpr double BURST = 4.5;         // s of spraying
constexpr double PAUSE = 1.8;         // s between bursts (or after a misaligned switch)
constexpr double LOST_PAUSE = 1.0;    // s after losing the target
constexpr double ALIGNED = 0.12;      // rad
constexpr double HIT_GAP = 0.15;      // s between jet evaluations
constexpr double AIM_UP = 1.1;        // m, the aim is taken this high above the ground
constexpr double DRAG = 0.08;         // per second
constexpr int JET_STEPS = 240;        // 1/60 s each: 4 s of flight
constexpr double HIT_R = 1.7;         // m, soaked directly
constexpr double NEAR_R = 9.0;        // m, scattered by the splash
constexpr double WALL_MARGIN = 4.5;   // m, keeps the truck's own box out of the wall test
constexpr double FWD_CONE = 0.35;     // cosine of the forward cone
constexpr double BODY_TURN = 0.4;     // rad/s, the deployed truck swinging round toward a crowd

}  // namespace

V3 WaterCannon::nozzle_dir() const {
    const double a = yaw + head_yaw;
    return V3(std::sin(a) * std::cos(pitch), std::sin(pitch), std::cos(a) * std::cos(pitch));
}

V3 WaterCannon::turret_base() const {
    const V2 f = GC::fwd(yaw);
    return V3(pos.x + f.x * TURRET_FWD, TURRET_Y, pos.y + f.y * TURRET_FWD);
}

double WaterCannon::aim_pitch(double D) {
    D = std::max(0.01, D);
    const double y = AIM_UP - (TURRET_Y + 0.4);
    const double v2 = V0 * V0;
    const double disc = v2 * v2 - G * (G * D * D + 2.0 * y * v2);
    return disc > 0.0 ? std::atan((v2 - std::sqrt(disc)) / (G * D)) * 1.12 + 0.02 : 0.6;
}

V3 WaterCannon::muzzle() const { return turret_base() + 0.9 * nozzle_dir(); }

void WaterCannon::turret_home(double dt) {
    const double k = 1.0 - std::min(1.0, 1.5 * dt);
    head_yaw *= k;
    pitch *= k;
}

void WaterCannon::jet(bool start) {
    firing = start;
    if (start) {
        ++jets;
        s.snd("wc_start", 0.7);
        s.loop_to("wc_jet_loop", 0.75, 0.35);
    } else {
        s.loop_to("wc_jet_loop", 0.0, 0.5);
        land = V3(INF, INF, INF);
    }
}

V2 WaterCannon::pick_target(bool ahead) {
    const V2 f = GC::fwd(yaw);
    V2 best = unset_v2();
    double best_score = 0.0;
    for (const Agent* p : s.crowd) {
        if (p->down || p->gone) continue;
        const V2 d = p->pos - pos;
        const double dist = length(d);
        if (dist < AIM_MIN || dist > AIM_MAX) continue;
        if (ahead && (d.x * f.x + d.y * f.y) / dist < FWD_CONE) continue;
        const int n = s.hash.query(p->pos.x, p->pos.y, 4.3);
        int near = 0;
        for (int k = 0; k < n; ++k) {
            const int i = s.hash.out[k];
            if (i < 0 || i >= static_cast<int>(s.agents.size())) continue;
            const Agent* a = s.agents[i];
            if (a->police || a->down) continue;
            if (std::abs(a->pos.x - p->pos.x) <= 3.0 && std::abs(a->pos.y - p->pos.y) <= 3.0) ++near;
        }
        const double score = near - 0.04 * dist;
        if (score > best_score) {
            best_score = score;
            best = p->pos;
        }
    }
    return best;
}

void WaterCannon::deployed_step(double dt) {
    retarget -= dt;
    if (retarget <= 0.0) {
        retarget = RETARGET;
        aim = pick_target();
        swing_to = is_unset(aim) ? pick_target(false) : unset_v2();
    }
    if (is_unset(aim)) {
        if (firing) {
            jet(false);
            fire_t = LOST_PAUSE;
        }
        land = V3(INF, INF, INF);
        swing(dt);
        return;
    }

    // Turret toward the aim, barrel at the low ballistic solution raised for drag
    const V3 base = turret_base();
    const V2 b2(base.x, base.z);
    const double D = distance(b2, aim);
    const double want_yaw = yaw_to(b2, aim) - yaw;
    const double want_pitch = aim_pitch(D);
    const double dy = GC::wrapa(want_yaw - head_yaw);
    const bool aligned = std::abs(dy) < ALIGNED;
    head_yaw += dy * std::min(1.0, 1.6 * dt);
    pitch += (want_pitch - pitch) * std::min(1.0, 2.2 * dt);

    // Spraying cycle
    fire_t -= dt;
    if (fire_t <= 0.0) {
        if (!firing && aligned) {
            jet(true);
            fire_t = BURST;
        } else {
            if (firing) jet(false);
            fire_t = PAUSE;
        }
    }

    if (!firing) {
        land = V3(INF, INF, INF);
        return;
    }
    hit_t -= dt;
    if (hit_t > 0.0) return;
    hit_t = HIT_GAP;
    land = landing();
    if (std::isfinite(land.x)) on_hit(V2(land.x, land.z));
}

// No crowd ahead but one in reach beside or behind: the truck turns its body toward it, slowly
// and only while its outline stays clear of buildings, until the crowd enters the turret's cone.
void WaterCannon::swing(double dt) {
    if (is_unset(swing_to)) return;
    const double err = GC::wrapa(yaw_to(pos, swing_to) - yaw);
    const double step = std::clamp(err, -BODY_TURN * dt, BODY_TURN * dt);
    const double y0 = yaw;
    yaw += step;
    if (hits_world()) {
        yaw = y0;
        swing_to = unset_v2();
        return;
    }
    sync_box();
}

V3 WaterCannon::landing() const {
    V3 p = muzzle();
    V3 v = nozzle_dir() * V0;
    const double keep = 1.0 - DRAG / 60.0;
    for (int i = 0; i < JET_STEPS; ++i) {
        v.x *= keep;
        v.z *= keep;
        v.y = v.y * keep - G / 60.0;
        p += v / 60.0;
        if (p.y < 1.0 && v.y < 0.0) return V3(p.x, 0.0, p.z);
        // A wall or obstacle stops the stream; the margin keeps the truck's own box out
        if (p.y < 3.0 && s.nav.blocked(p.x, p.z, 0.05) && distance(V2(p.x, p.z), pos) > WALL_MARGIN)
            return V3(p.x, 0.0, p.z);
    }
    return V3(INF, INF, INF);
}

void WaterCannon::on_hit(V2 lp) {
    std::vector<Agent*>& hit = _hit;
    std::vector<Agent*>& near = _near;
    hit.clear();
    near.clear();
    for (Agent* p : s.crowd) {
        if (p->down || p->gone) continue;
        const double d = distance(p->pos, lp);
        if (d <= HIT_R)
            hit.push_back(p);
        else if (d <= NEAR_R)
            near.push_back(p);
    }
    const V3 at(lp.x, 0.0, lp.y);
    if ((!hit.empty() || s.rng.randf() < 0.3) && s.due("wcSplash", 1.1))
        s.snd("wc_splash", 0.45, 1.0, lp, false);

    // Wet ground on the first evaluation and every third after it
    _wet_t -= HIT_GAP;
    if (_wet_t <= 1e-9) {
        _wet_t = 3 * HIT_GAP;
        if (s.district && s.district->has_wet()) s.district->add_wet_source(at, s.rng.randf_range(0.9, 1.8), 90.0);
    }

    if (s.fires && s.fires->douse(lp, 2.4, 0.14)) {
        s.snd("gas_hiss", 0.55, 0.8, lp, false);
        s.note.emit("آتش با آب‌پاش خاموش شد", "The water cannon put a fire out");
    }

    for (Agent* p : hit) {
        if (p->mv || !p->ar_ph.empty()) continue;
        s.flinch(p);
        if (s.rng.randf() < 0.1) {
            s.fall(p, lp);
        } else {
            p->soaked = s.now;
            s.flee(p, lp, true);
        }
    }
    for (Agent* p : near) {
        if (p->mv || !p->ar_ph.empty()) continue;
        if (s.rng.randf() >= 0.22) continue;
        if (p->soaked == 0.0 && s.rng.randf() < 0.4) p->soaked = s.now;
        s.flee(p, lp, true);
    }
    if (!hit.empty()) {
        const double hits = static_cast<double>(hit.size());
        s.frighten(0.5 + 0.5 * hits);
        s.outraged(0.12 * hits);
        s.last_event = s.now;
    }
}

}  // namespace zk
