// Close combat, injuries and dropped gear: the shotgun discharge, the officer's baton blow and
// the protester's blow (each fired by the animation clock), falling, flinch and cough overlays,
// officers' health and its recovery, the gear a fallen officer scatters and its pick-up.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "sim/game_sim.h"
#include "sim/police_ctl.h"

namespace zk {

namespace {

// Each attack picks a target, lets a shield or helmet roll stop it, and ends in flinch, which sets
// timers, or fall, which cancels movement and orders. Protesters go down here by random rolls
// alone, while officers lose points through wear and fall when these run out or by a small extra
// chance. fall stamps the time that gear_step later reads to scatter an officer's gear once, and
// pick_up turns that gear into flags which later blows and shots test. Outcomes go to hook, which
// moves the crowd's moods.
const Name K_PUMP{"pump"};

constexpr double SHOT_CONE = 0.93;        // dot with the facing a shot needs (about 21.6 deg)
constexpr double SHOT_HIT = 0.8;          // chance a shot with a candidate hits someone
constexpr double SHOT_REACH = 12.0;       // m, end of a tracer that hit nobody
constexpr double BATON_R = 1.35;          // m
constexpr double BATON_CONE = 0.55;
constexpr double MOB_R = 1.5;             // m
constexpr double MOB_CONE = 0.3;
constexpr double GEAR_DROP_DELAY = 0.35;  // s after the fall
constexpr double REGEN_WAIT = 6.0;        // s without damage before health returns
constexpr double REGEN_RATE = 2.0;        // points per second

}  // namespace

void GameSim::fall(Agent* c, V2 from) {
    // Only the first fall counts; a second one would restart fall_t and with it the delay before
    // the gear drops.
    if (c->down) return;
    c->down = true;
    c->fall_t = now;
    // Clearing the flight here also skips the cough that flight_step starts when a gas flight runs
    // out.
    c->mv = false;
    c->has_order = false;
    c->firing = false;
    // Coinciding points give no direction to face, so the old yaw stays.
    if (distance(c->pos, from) > 0.01) c->yaw = yaw_to(c->pos, from);
    set_anim(c, nm::fall, 0.0);
    c->at = 0.0;
    drop_held(c);
    if (due(nm::fall, 0.1)) snd("anger_rise", 0.25, 1.6, c->pos);
    if (c->police && c->grabbing && pol) pol->release_grab(c);
    c->assault = nullptr;
    // The item this protester was fetching becomes free again.
    if (c->loot) {
        if (c->loot->claimed == c) c->loot->claimed = nullptr;
        c->loot = nullptr;
    }
}

void GameSim::flinch(Agent* c, double amt) {
    // The stagger grows with amt: 0.5, used for a missile caught on a shield, gives 0.45 s. Any
    // cough in progress is cut off.
    c->flinch_until = now + 0.35 + 0.2 * amt;
    c->cough_until = 0.0;
}

void GameSim::cough(Agent* c, double length, bool knees) {
    // The end time is overwritten, not extended, so a short cough begun during a long one ends it
    // sooner.
    c->cough_until = now + length;
    c->knees = knees;
}

bool GameSim::wear(Agent* c, double dmg) {
    c->hp -= dmg;
    // Stamped for every loss, even the few points that come through a shield, so each hit restarts
    // the wait before recovery. Felling the agent is left to the caller, which acts on the
    // returned true.
    c->hp_hit = now;
    return c->hp <= 0.0;
}

// Carrying a shield is not enough: it protects an officer only while he braces.
bool GameSim::shielded(const Agent* c) const { return c->anim == nm::brace && c->has_shield; }

// Call it only for an officer still standing: fall ignores a second call, but the hook would still
// shift the moods.
void GameSim::knock_down(Agent* c, bool /*mob*/) {
    // He falls backward: the point he faces stays ahead of him.
    fall(c, c->pos + forward(c->yaw));
    HookInfo d;
    d.gear = true;
    hook(nm::policeDown, d);
}

void GameSim::shoot(Agent* o) {
    const V2 f = forward(o->yaw);
    // Candidates in the cone, nearest first. The cone has no range limit.
    std::vector<Agent*>& cand = _scratch;
    // This list is shared with release_throw, so it is emptied before use and again once the
    // target is chosen.
    cand.clear();
    for (Agent* p : crowd) {
        if (!p->live()) continue;
        const V2 v = p->pos - o->pos;
        const double dd = length(v);
        // The distance test comes first because v / dd has no meaning for someone on the same
        // spot.
        if (dd <= 0.1 || glm::dot(v / dd, f) <= SHOT_CONE || in_smoke(p->pos)) continue;
        cand.push_back(p);
    }
    std::stable_sort(cand.begin(), cand.end(), [o](const Agent* a, const Agent* b) {
        return distance_sq(a->pos, o->pos) < distance_sq(b->pos, o->pos);
    });
    Agent* hit = nullptr;
    // Only the two nearest can be hit. With two or more candidates each has a 40% chance (0.8 x
    // 0.5); a lone one has the full 80%.
    if (!cand.empty() && rng.randf() < SHOT_HIT)
        hit = cand.size() == 1 ? cand[0] : cand[static_cast<size_t>(rng.randi_range(0, 1))];
    cand.clear();

    const V3 muzzle(o->pos.x + f.x * 0.6, 1.35, o->pos.y + f.y * 0.6);
    const V3 end = hit ? V3(hit->pos.x, 1.0, hit->pos.y) : V3(o->pos.x + f.x * SHOT_REACH, 1.0, o->pos.y + f.y * SHOT_REACH);
    fx.emit(nm::tracer, muzzle, end, 0.0);
    snd("shotgun_fire", 1.0, rng.randf_range(0.96, 1.04), o->pos, false);
    duck(0.4, 0.4, 1.1);
    later(0.45, [this, o] {
        if (due(K_PUMP, 0.08)) snd("shotgun_pump", 0.6, 1.0, o->pos);
    });
    HookInfo d;
    d.from = o->pos;
    // True as soon as a target is picked, before the shield and helmet rolls, so it does not mean
    // that anybody fell.
    d.hit = hit != nullptr;
    hook(nm::shot, d);
    if (!hit) {
        fx.emit(nm::puff, end, end, 0.0);
        return;
    }

    // Copied by value, so the delayed fall and scare below use the point of firing even if the
    // officer has moved on.
    const V2 from = o->pos;
    // The shield counts only when turned toward the shooter, within about 78 degrees, and then
    // stops three shots in four.
    if (hit->g_shield && glm::dot(forward(hit->yaw), safe_unit(from - hit->pos)) > 0.2 && rng.randf() < 0.75) {
        snd("shield_impact", 0.7, 1.05, hit->pos, false);
        flinch(hit);
        scare(from, 0.5);
        return;
    }
    // Rolled only after the shield has failed or did not apply. With both pieces and facing the
    // shooter, 0.25 x 0.7 = 17.5% of hits bring him down.
    if (hit->g_helmet && rng.randf() < 0.3) {
        flinch(hit);
        scare(from, 0.5);
        return;
    }
    later(0.05, [this, hit, from] {
        // He may have fallen or been removed during the delay; then neither the scare nor the
        // shotHit moods follow.
        if (hit->down || hit->gone) return;
        fall(hit, from);
        scare(from, 1.0);
        hook(nm::shotHit, HookInfo{});
    });
}

void GameSim::baton_hit(Agent* o) {
    const V2 f = forward(o->yaw);
    Agent* tgt = nullptr;
    const int n = hash.query(o->pos.x, o->pos.y, BATON_R);
    // The search stops at the first protester who fits, in the order the hash lists them, without
    // comparing distances.
    for (int k = 0; k < n && !tgt; ++k) {
        const int i = hash.out[static_cast<size_t>(k)];
        if (i < 0 || i >= static_cast<int>(agents.size())) continue;
        Agent* p = agents[static_cast<size_t>(i)];
        if (p->police || !p->live()) continue;
        const V2 v = p->pos - o->pos;
        const double dd = length(v);
        // Scaling the cone by dd avoids a division. Someone 0.6 m ahead and 0.8 m aside is 1 m
        // away, and 0.6 > 0.55 puts him in reach.
        if (dd > 0.001 && glm::dot(v, f) > BATON_CONE * dd) tgt = p;
    }
    if (!tgt) return;
    // Facing is not tested here, unlike in shoot. A blocked blow returns before the hook, so it
    // leaves the moods alone.
    if (tgt->g_shield && rng.randf() < 0.5) {
        snd("shield_impact", 0.8, rng.randf_range(0.95, 1.05), tgt->pos, false);
        flinch(tgt);
        return;
    }
    const char* sound = rng.randf() < 0.5 ? "baton_hit" : "baton_hit_02";
    snd(sound, 0.9, rng.randf_range(0.9, 1.1), tgt->pos, false);
    // A helmet lowers the chance of going down from 55% to about 30%.
    const bool down = rng.randf() < 0.55 * (tgt->g_helmet ? 0.55 : 1.0);
    if (down)
        fall(tgt, o->pos);
    else
        flinch(tgt);
    HookInfo d;
    d.down = down;
    hook(nm::baton, d);
}

void GameSim::mob_hit(Agent* p) {
    const V2 f = forward(p->yaw);
    Agent* o = nullptr;
    for (Agent* u : live_police) {
        if (!u->live()) continue;
        const V2 v = u->pos - p->pos;
        const double dd = length(v);
        if (dd > 0.001 && dd <= MOB_R && glm::dot(v, f) > MOB_CONE * dd) {
            o = u;
            break;
        }
    }
    if (!o) return;
    const bool armed = !p->stick.empty();
    // When this roll fails the blow goes past the shield and does full damage below. A protester
    // with a stick gets past half the time, one without 35%.
    if (shielded(o) && rng.randf() < (armed ? 0.5 : 0.65)) {
        snd("shield_impact", 0.8, rng.randf_range(0.9, 1.1), o->pos, false);
        if (wear(o, armed ? 7.0 : 3.0))
            knock_down(o, true);
        else
            flinch(o);
        return;
    }
    const char* sound = rng.randf() < 0.5 ? "baton_hit" : "baton_hit_02";
    snd(sound, 0.75, rng.randf_range(0.8, 0.95), o->pos, false);
    // wear runs first, so the damage counts even when the extra roll decides the fall. From 100
    // points, three armed blows (66, 32, -2) or five unarmed ones are enough without that roll.
    if (wear(o, armed ? 34.0 : 22.0) || rng.randf() < (armed ? 0.18 : 0.08)) {
        fall(o, p->pos);
        HookInfo d;
        d.gear = true;
        hook(nm::policeDown, d);
    } else {
        flinch(o);
    }
}

void GameSim::gear_step(double dt) {
    for (Agent* c : police) {
        if (c->gone) continue;
        if (c->down) {
            // The dropped flag keeps the gear from being scattered again on each later tick while
            // he lies there.
            if (!c->dropped && now - c->fall_t > GEAR_DROP_DELAY) {
                c->dropped = true;
                drop_gear(c);
            }
            continue;
        }
        // An officer left at 66 points waits 6 s and then needs 17 s more to be back at 100.
        if (c->hp < 100.0 && now - c->hp_hit > REGEN_WAIT) c->hp = std::min(100.0, c->hp + REGEN_RATE * dt);
    }
}

void GameSim::drop_gear(Agent* c) {
    Name kinds[3];
    int n = 0;
    if (c->has_shield) {
        kinds[n++] = nm::shield;
        set_item(c, nm::shield, nm::none);
    }
    // Anything but a shotgun falls as a baton, so an officer leaves at least one item.
    kinds[n++] = c->weapon == nm::shotgun ? nm::shotgun : nm::baton;
    set_item(c, nm::weapon, nm::none);
    if (rng.randf() < 0.5) {
        kinds[n++] = nm::helmet;
        set_item(c, nm::helmet, nm::none);
    }
    for (int k = 0; k < n; ++k) {
        LootItem* it = make_loot();
        it->kind = kinds[k];
        it->from = c->pos;
        const double a = rng.randf_range(0.0, TAU);
        const V2 p = c->pos + V2(std::cos(a), std::sin(a)) * rng.randf_range(0.45, 1.05);
        // An item inside an obstacle could not be reached, so it lands at the officer's own
        // position instead.
        it->p = nav.blocked(p.x, p.y, 0.1) ? c->pos : p;
        it->land_t = now + rng.randf_range(0.45, 0.65);
        loot.push_back(it);
        later(it->land_t - now, [this, it] {
            if (it->kind == nm::shield)
                snd("barricade_metal", 0.35, 1.0, it->p, false);
            else
                snd("canister_clink", 0.3, it->kind == nm::helmet ? 0.7 : rng.randf_range(0.9, 1.1), it->p, false);
        });
    }
}

void GameSim::pick_up(Agent* p, LootItem* it) {
    it->taken = true;
    // This removes the pointer from the list, not the item, which must stay valid: its kind is
    // read below and the landing sound may still be due.
    std::erase(loot, it);
    p->loot = nullptr;
    const Name kind = it->kind;
    if (kind == nm::shield) {
        p->g_shield = true;
        set_item(p, nm::gear_shield, kind);
    } else if (kind == nm::baton) {
        p->g_baton = true;
        // A filled stick makes his later blows count as armed in mob_hit and rules him out for
        // retaliation in hook.
        p->stick = nm::baton;
        set_item(p, nm::gear_baton, kind);
    } else if (kind == nm::helmet) {
        p->g_helmet = true;
        set_item(p, nm::gear_helmet, kind);
    } else if (kind == nm::shotgun) {
        p->g_shotgun = true;
        set_item(p, nm::gear_gun, kind);
    }
    drop_held(p);
    snd(kind == nm::shield ? "barricade_metal" : "canister_clink", 0.3, 1.1, p->pos, false);
    if (kind == nm::shotgun) {
        note.emit("یک معترض تفنگ ساچمه‌ای مأمور را برداشت و فرار کرد!",
                  "A protester grabbed an officer’s shotgun and ran!");
        bump(5);
        // He makes off with it at once, past the crowd's usual delay before leaving.
        p->leaving = true;
        p->fled_at = now - 5.0;
        // The old exit and route are wiped so that the way to the item does not steer his escape.
        p->exit = unset_v2();
        p->path.clear();
        p->path_i = 0;
        p->path_goal = unset_v2();
    } else {
        note_group.emit(nm::loot, kind);
        bump(2);
    }
}

}  // namespace zk
