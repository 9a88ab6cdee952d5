// Projectiles and clouds: protesters' rocks, bricks and bottles flying at officers, officers'
// tear-gas and smoke canisters that bounce and roll before they settle, and the clouds they
// leave, which drift with the wind until they expire.
#include <algorithm>
#include <cmath>

#include "sim/district_view.h"
#include "sim/game_sim.h"

namespace zk {

namespace {

// Carries thrown objects from the hand to their effect. release_throw and release_canister fill a
// Proj with both ends, duration and height of an arc, and projectiles_step moves it along by
// elapsed time. At the end a missile goes to missile_hit, while a canister enters phase 1, where
// roll_step bounces and slides it until gas_land replaces it with a cloud. Clouds have their own
// list, which clouds_step ages and shifts and in_smoke reads, so that shoot passes over hidden
// protesters. Finished projectiles are only flagged in the loop and erased after it.
const Name K_GLASSBREAK{"glassbreak"};
const Name K_GASLAUNCH{"gaslaunch"};

constexpr double THROW_R = 22.0;          // m, officers a protester throws at
constexpr double MISSILE_SPEED = 13.0;    // m/s along the ground
constexpr double CANISTER_SPEED = 9.0;    // m/s along the ground
constexpr double GRAVITY = 9.8;           // m/s^2
constexpr double REST_H = 0.05;           // m, height of a canister lying on the ground
constexpr double ROLL_R = 0.06;           // m, canister radius against obstacles
constexpr int MAX_HOPS = 4;
constexpr double SETTLE_T = 4.0;          // s after the arc at the latest
constexpr double GAS_FLEE_R = 9.0;        // m, protesters the tear-gas cloud itself sends off
constexpr double DRIFT_T = 6.0;           // s over which a cloud moves away from its landing
constexpr double SMOKE_HIDE = 0.42;       // share of r^2 inside which smoke hides a protester
constexpr int COUGH_BUDGET = 5;           // coughs each tear-gas cloud allows

// Height is y in a V3, so the ground's second axis is z there but y in a V2.
V2 ground(V3 p) { return V2(p.x, p.z); }

// Louder with speed up to a ceiling: 2 m/s gives 0.56, and from about 2.8 m/s it stays at 0.7.
double clink_vol(double v) { return std::min(0.7, 0.2 + v * 0.18); }

}  // namespace

void GameSim::release_throw(Agent* p) {
    std::vector<Agent*>& cand = _scratch;
    cand.clear();
    for (Agent* o : police)
        if (o->live() && distance(o->pos, p->pos) <= THROW_R) cand.push_back(o);
    // With nobody in range at the moment of release nothing is thrown; the pick below also needs
    // at least one candidate.
    if (cand.empty()) return;
    std::stable_sort(cand.begin(), cand.end(), [p](const Agent* a, const Agent* b) {
        return distance_sq(a->pos, p->pos) < distance_sq(b->pos, p->pos);
    });
    // An even choice among the three nearest at most: five candidates give an index from 0 to 2, a
    // single one only 0.
    const int pick = rng.randi_range(0, std::min(3, static_cast<int>(cand.size())) - 1);
    Agent* tgt = cand[static_cast<size_t>(pick)];
    cand.clear();

    const V2 f = forward(p->yaw);
    Proj pr;
    pr.kind = p->throwable;
    pr.a = V3(p->pos.x + f.x * 0.3, 1.7, p->pos.y + f.y * 0.3);
    const double bx = rng.randf_range(-0.15, 0.15);
    const double by = 1.2 + rng.randf_range(-0.1, 0.2);
    const double bz = rng.randf_range(-0.15, 0.15);
    // The end point is fixed at release and does not follow the officer, yet missile_hit harms
    // pr.target wherever he has gone since.
    pr.b = V3(tgt->pos.x + bx, by, tgt->pos.y + bz);
    const double dist = distance(ground(pr.a), ground(pr.b));
    pr.t0 = now;
    // A 13 m throw lasts 1 s and rises 1.56 m above the straight line. The minimum keeps a
    // point-blank throw from having no duration.
    pr.dur = std::max(0.2, dist / MISSILE_SPEED);
    pr.h = dist * 0.12;
    pr.target = tgt;
    pr.pos = pr.a;
    projectiles.push_back(pr);
}

void GameSim::missile_hit(Proj& pr) {
    Agent* t = pr.target;
    // A target that fell or was removed meanwhile takes no harm.
    if (!t || t->down || t->gone) {
        if (pr.kind != nm::bottle) fx.emit(nm::litter, pr.b, pr.b, 0.0);
        return;
    }
    const bool sh = shielded(t);
    if (pr.kind == nm::bottle) {
        // due limits only how often the sound plays; each bottle in a volley still does its
        // damage.
        if (due(nm::glass, 0.5))
            snd(sh ? "glass_hit_officer_02" : "glass_hit_officer", 0.45, rng.randf_range(0.93, 1.07), t->pos, false);
        if (due(K_GLASSBREAK, 1.5)) snd("glass_break_large", 0.12, 1.0, t->pos, false);
        fx.emit(nm::glass, pr.b, pr.b, 0.0);
        // Only a bottle that meets no shield leaves a wet patch, half a metre behind the officer,
        // with a radius between 0.315 and 0.585.
        if (!sh && district && district->has_wet()) {
            const V2 at = ground(pr.b) - forward(t->yaw) * 0.5;
            const double r = 0.3 * (rng.randf_range(0.6, 1.1) + rng.randf_range(0.45, 0.85));
            district->add_wet_source(V3(at.x, 0.0, at.y), r, 14.0);
        }
    } else {
        if (sh) {
            snd("shield_impact", 0.8, rng.randf_range(0.9, 1.1), t->pos, false);
        } else {
            static const char* const hits[] = {"stone_hit_officer", "stone_hit_officer_02", "rock_impact",
                                               "rock_impact_03"};
            const char* n = hits[rng.randi_range(0, 3)];
            snd(n, 0.9, rng.randf_range(0.9, 1.1), t->pos, false);
        }
        fx.emit(nm::litter, V3(pr.b.x, 0.05, pr.b.z), pr.b, 0.0);
    }

    // A raised shield cuts a brick from 19 points to 3. Unshielded, an officer with 100 points is
    // felled by the sixth brick, as five leave him 5.
    double dmg;
    if (sh)
        dmg = pr.kind == nm::bottle ? 2.0 : 3.0;
    else
        dmg = pr.kind == nm::bottle ? 13.0 : pr.kind == nm::brick ? 19.0 : 16.0;
    if (wear(t, dmg)) {
        knock_down(t, false);
    } else if (sh) {
        flinch(t, 0.5);
    } else if (rng.randf() < 0.04) {
        // Reached only without a shield and with health left. The launch point makes him face the
        // side the missile came from.
        fall(t, ground(pr.a));
        hook(nm::policeDown, HookInfo{});
    } else {
        flinch(t);
    }
}

void GameSim::toss(Agent* c) {
    set_anim(c, nm::toss, 0.0);
    c->at = 0.0;  // a throw that follows another starts from the top too
    c->toss_released = false;
    c->toss_end = now + clip_len(c->kind, nm::toss) - 0.05;
    // The canister takes the weapon's place during the throw. release_canister clears only the
    // canister slot and leaves the weapon slot as it is.
    set_item(c, nm::weapon, nm::none);
    set_item(c, nm::canister, c->throw_kind);
}

void GameSim::release_canister(Agent* c) {
    set_item(c, nm::canister, nm::none);
    if (due(K_GASLAUNCH, 0.3)) snd("gas_launch", 0.55, rng.randf_range(0.95, 1.05), c->pos, false);
    const V2 f = forward(c->yaw);
    Proj pr;
    // Any kind other than smoke flies as tear gas, and gas_land sorts the clouds the same way.
    pr.kind = c->throw_kind == nm::smoke ? nm::smoke : nm::teargas;
    pr.a = V3(c->pos.x + f.x * 0.4, 1.8, c->pos.y + f.y * 0.4);
    pr.b = V3(c->toss_target.x, REST_H, c->toss_target.y);
    const double dist = distance(ground(pr.a), c->toss_target);
    pr.t0 = now;
    // 9 m takes 1 s. Beyond 19.8 m the limit of 2.2 s applies, so longer throws fly faster instead
    // of hanging in the air.
    pr.dur = std::clamp(dist / CANISTER_SPEED, 0.8, 2.2);
    pr.h = 1.2 + pr.dur * 1.3;
    pr.pos = pr.a;
    // A target right at the launch point gives no direction, so the canister then rolls the way
    // the officer faces.
    pr.heading = safe_unit(c->toss_target - ground(pr.a), forward(c->yaw));
    // It rolls on with 36% of its mean ground speed: 3.24 m/s after a 9 m throw, and 4.32 m/s at
    // most.
    pr.vh = std::min(dist / pr.dur, 12.0) * 0.36;
    projectiles.push_back(pr);
}

void GameSim::projectiles_step(double dt) {
    // Index loop: nothing here adds projectiles, but the list is never held across a call.
    for (size_t i = 0; i < projectiles.size(); ++i) {
        Proj& pr = projectiles[i];
        if (pr.done) continue;
        const bool canister = pr.kind == nm::teargas || pr.kind == nm::smoke;
        if (pr.phase == 1) {
            roll_step(pr, dt);
            continue;
        }
        // Capped at 1 so that a late tick ends exactly on pr.b and not past it.
        const double k = std::min(1.0, (now - pr.t0) / std::max(1e-6, pr.dur));
        pr.pos = pr.a + (pr.b - pr.a) * k;
        // A parabola that is zero at both ends and pr.h in the middle: with h = 2.5, a quarter of
        // the way adds 1.875 m.
        pr.pos.y += 4.0 * pr.h * k * (1.0 - k);
        pr.spin += 12.0 * dt;
        if (k < 1.0) continue;
        if (canister) {
            pr.phase = 1;
            // The first bounce is drawn at random, not taken from the arc, and rises roughly 0.3
            // to 0.5 m.
            pr.vel.y = rng.randf_range(2.4, 3.2);
            pr.t_end = now + SETTLE_T;
            pr.pos = pr.b;
            snd("canister_clink", clink_vol(pr.vh), rng.randf_range(0.9, 1.15), ground(pr.b), false);
        } else {
            missile_hit(projectiles[i]);
            projectiles[i].done = true;
        }
    }
    std::erase_if(projectiles, [](const Proj& p) { return p.done; });
}

void GameSim::roll_step(Proj& pr, double dt) {
    // The speed test matters right after landing, when the canister is still at rest height but
    // about to rise; by height alone it would start rolling at once.
    const bool in_air = pr.pos.y > REST_H + 0.001 || pr.vel.y > 0.0;
    if (in_air) {
        pr.vel.y -= GRAVITY * dt;
        pr.pos.y += pr.vel.y * dt;
        if (pr.pos.y <= REST_H) {
            pr.pos.y = REST_H;
            const double impact = std::abs(pr.vel.y);
            // Each bounce keeps 40% of the impact speed. Landing at 3 m/s gives 1.2, then 0.48,
            // which is under 0.7 and ends the hopping after two hops.
            if (impact > 0.7 && pr.hops < MAX_HOPS) {
                pr.hops += 1;
                pr.vel.y = impact * 0.4;
                pr.vh *= 0.72;
                pr.heading = rotate(pr.heading, rng.randf_range(-0.35, 0.35));
            } else {
                pr.vel.y = 0.0;
            }
            snd("canister_clink", clink_vol(impact), rng.randf_range(0.9, 1.15), ground(pr.pos), false);
        }
    } else {
        pr.vh *= std::exp(-2.4 * dt);
        // Exponential slowing flattens out at low speed; this steady loss brings the canister to
        // the settling speed sooner.
        pr.vh -= 0.15 * dt;
    }

    const V2 at = ground(pr.pos);
    V2 next = at + pr.heading * pr.vh * dt;
    if (nav.blocked(next.x, next.y, ROLL_R)) {
        // Bounced off: it stays where it is this tick, so it never settles inside the obstacle.
        pr.heading = rotate(-pr.heading, rng.randf_range(-0.6, 0.6));
        pr.vh *= 0.45;
        next = at;
    }
    pr.pos.x = next.x;
    pr.pos.z = next.y;
    pr.spin += dt * pr.vh * 6.0;
    // The deadline also settles a canister that is still hopping. Only the ground position is
    // passed on, so its height does not matter.
    if ((!in_air && pr.vh <= 0.08) || now > pr.t_end) {
        pr.done = true;
        gas_land(next, pr.kind);
    }
}

void GameSim::gas_land(V2 at, Name kind) {
    snd("canister_clink", 0.25, 1.0, at, false);
    const bool smoke = kind == nm::smoke;
    Cloud cl;
    // p0 keeps the landing point, from which clouds_step works out p anew each tick.
    cl.p0 = cl.p = at;
    cl.t0 = now;
    cl.kind = smoke ? nm::smoke : nm::teargas;
    cl.until = now + (smoke ? 30.0 : 13.0);
    cl.r = smoke ? 10.0 : 7.5;
    cl.drift = smoke ? 0.4 : 0.55;
    if (!smoke) {
        later(0.15, [this, at] { snd("gas_hiss", 0.6, 1.0, at, false); });
        // One counter serves all clouds and is set, not added to, so a new cloud discards what the
        // last one left.
        cough_budget = COUGH_BUDGET;
    }
    clouds.push_back(cl);
    fx.emit(nm::cloud, V3(at.x, 0.0, at.y), V3(0.0, 0.0, 0.0), smoke ? 1.0 : 0.0);

    HookInfo d;
    d.at = at;
    if (smoke) {
        hook(nm::smoke, d);
        scare(at, 0.5, 5.0);
        return;
    }
    hook(nm::gas, d);
    // hook handles the ring from 9 to 20 m and leaves out those closer, whom this loop takes, so
    // nobody is sent off by both.
    for (Agent* p : crowd) {
        if (!p->live()) continue;
        const double dd = distance(p->pos, at);
        // The chance falls with distance: certain up to 1.2 m, 60% at 6 m and 35% just inside 9 m.
        if (dd >= GAS_FLEE_R || rng.randf() >= 1.1 - dd / 12.0) continue;
        later(rng.randf_range(0.2, 1.0), [this, p, at] {
            if (p->down || p->gone || !p->ar_ph.empty()) return;
            // Someone already running is marked too, although flee then returns without changing
            // his flight.
            p->gassed = now;
            // Half go only 4 to 7 m, at 85% speed, and finish with the longer cough on their knees
            // that flight_step gives; the others run the far distance.
            if (rng.randf() < 0.5)
                flee(p, at, true, true, true, rng.randf_range(4.0, 7.0), 0.85);
            else
                flee(p, at, true, true);
        });
    }
}

bool GameSim::any_smoke() const {
    return std::any_of(clouds.begin(), clouds.end(), [](const Cloud& c) { return c.kind == nm::smoke; });
}

bool GameSim::in_smoke(V2 p) const {
    // The cover is smaller than the cloud: with r = 10 it reaches about 6.5 m (the root of 42),
    // measured from the drifted centre.
    for (const Cloud& c : clouds)
        if (c.kind == nm::smoke && distance_sq(p, c.p) < c.r * c.r * SMOKE_HIDE) return true;
    return false;
}

void GameSim::clouds_step(double /*dt*/) {
    std::erase_if(clouds, [this](const Cloud& c) { return now > c.until; });
    // Worked out from the landing point and the cloud's age, so the tick length does not matter.
    // At a wind of 1 m/s tear gas stops 3.3 m away, after 6 s.
    for (Cloud& c : clouds) c.p = c.p0 + wind_v * c.drift * std::min(now - c.t0, DRIFT_T);
}

}  // namespace zk
