// One protester's decision, run every 3, 6 or 12 ticks and staggered over the live list: flight
// bookkeeping, gas and jet reactions, leaving, loot runs, assaults, the regroup wait, walking to
// its place around the rally point, and throwing or chanting once there. The glide spreads a
// coarse step over the ticks until the next decision.
#include <algorithm>
#include <cmath>

#include "sim/crowd_ctl.h"
#include "sim/game_sim.h"
#include "sim/police_ctl.h"

namespace zk {

namespace {
constexpr double IN_PLACE = 2.4;
constexpr double RUN_FROM = 12.0;
constexpr double CLOUD_KEEP = 5.5;

void drop_path(Agent* p) {
    p->path.clear();
    p->path_i = 0;
    p->path_goal = unset_v2();
}

// A reaction drops the path; a protester already on its way out must then plan a new way, or the
// leaving step would find its path used up and remove it on the spot.
void react(Agent* p) {
    drop_path(p);
    p->exit = unset_v2();
}

bool walking(const Agent* p) { return p->anim == nm::walk || p->anim == nm::run; }
}  // namespace

// The index plus the tick staggers the work, so about a third of the crowd is looked at per tick.
// Phase ph runs through 0, 3, 6, 9: a 12-tick protester decides only at 0, a 6-tick one at 0 and
// 6, the rest at all four.
void CrowdCtl::_schedule(double dt, double share, bool has_pc, V2 pc) {
    const std::vector<Agent*>& C = s.live_crowd;
    const double tr = s.now - dt;
    const bool no_cloud = s.clouds.empty();
    for (size_t i = 0; i < C.size(); ++i) {
        const long slot = (long)i + s.tick;
        if (slot % 3 != 0) continue;
        const int ph = (int)(slot % 12);
        Agent* p = C[i];
        if (ph != 0 && p->lod_k == 12) continue;
        if (ph != 0 && ph != 6 && p->lod_k == 6) continue;

        // The pose the viewer sees now, so a new glide starts where the last one is.
        V2 shown = p->prev;
        double shown_yaw = p->prev_yaw;
        if (p->g_dur > 0.0 && tr < p->g_t0 + p->g_dur) {
            // The share of the last glide done when this tick began; the shown pose lies that far
            // between the glide's start and the logical pose.
            const double f = std::clamp((tr - p->g_t0) / p->g_dur, 0.0, 1.0);
            shown = p->g0 + (shown - p->g0) * f;
            shown_yaw = p->gy0 + GC::wrapa(shown_yaw - p->gy0) * f;
        }

        int k = 3;
        // Long steps start only on phases where the next turn falls due exactly when they end.
        // Anyone running, attacking, looting or leaving stays at 3 ticks. The calm flag read here
        // comes from the previous decision.
        if ((ph == 0 || ph == 6) && !p->mv && !p->assault && !p->loot && !p->leaving)
            k = (ph == 0 && p->calm && no_cloud) ? 12 : 6;
        p->lod_k = k;

        // The step covers all ticks until the next turn, so walking speed and chances per second
        // don't depend on k.
        _decide(p, dt * k, share, has_pc, pc, _mid);

        p->g_dur = 0.0;
        // A move of more than 2 m is shown as a jump, not a glide, and unseen protesters need
        // none.
        if (!p->mv && p->vis && distance_sq(p->pos, shown) <= 4.0) {
            p->g0 = shown;
            p->gy0 = shown_yaw;
            p->g_t0 = tr;
            p->g_dur = dt * k;
        }
    }
}

// A chain of priorities in which the first that applies usually returns: flight, leaving, loot,
// assault, the regroup wait, gas, walking to the place, and last throwing or chanting there.
void CrowdCtl::_decide(Agent* p, double dt, double share, bool has_pc, V2 pc, V2 mid) {
    engine::Rng& rng = s.rng;
    const double now = s.now;
    const int n = (int)s.live_crowd.size();
    // Cleared on each decision, so only an undisturbed walk or standing clear of the police earns
    // the 12-tick step again.
    p->calm = false;

    if (p->mv) {
        // Stamped again while the run lasts, so the regroup wait counts from its end, not its
        // start.
        p->fled_at = now;
        drop_path(p);
        p->assault = nullptr;
        return;
    }

    // Each test below takes its own draw.
    if (p->gassed > 0.0 && !p->gas_done) {
        // Makes the reaction happen once per gassing; the mark is lifted below after the regroup
        // wait. The size test keeps a crowd of 12 or fewer from losing members this way.
        p->gas_done = true;
        p->fled_at = now;
        p->regroup = 9.0 + 10.0 * rng.randf();
        p->leaving = rng.randf() < 0.45 && n > 12;
        if (rng.randf() < 0.7) disarm(p);
        react(p);
    }
    if (p->soaked > 0.0 && !p->soak_done) {
        p->soak_done = true;
        p->fled_at = now;
        p->regroup = 10.0 + 10.0 * rng.randf();
        p->leaving = rng.randf() < 0.62 && n > 8;
        if (rng.randf() < 0.8) disarm(p);
        react(p);
    }
    if (p->soak_done && !p->leaving && now - p->fled_at >= p->regroup) {
        p->soaked = 0.0;
        p->soak_done = false;
    }
    if (now < p->cough_until && rng.randf() < 0.6 * dt) s.cough_sound(p, 0.6);

    if (p->leaving) {
        _leave(p, dt, has_pc, pc, mid);
        return;
    }
    if (p->gas_done && now - p->fled_at >= p->regroup) {
        p->gassed = 0.0;
        p->gas_done = false;
    }

    // Running for dropped police gear
    if (LootItem* it = p->loot) {
        if (it->taken || s.fear > 70.0) {
            // The claim is released only if it is still this protester's, as the item may have
            // passed to someone else.
            if (it->claimed == p) it->claimed = nullptr;
            p->loot = nullptr;
        } else if (distance(p->pos, it->p) <= 0.6) {
            if (it->claimed == p) it->claimed = nullptr;
            p->loot = nullptr;
            s.pick_up(p, it);
            s.set_anim(p, nm::idle);
            return;
        } else if (s.pol->stuck(p, it->p)) {
            if (it->claimed == p) it->claimed = nullptr;
            p->loot = nullptr;
            // Counts the failed run; _loot_claims stops offering the item at two.
            ++it->no_reach;
            s.set_anim(p, nm::idle);
            return;
        } else {
            if (p->anim != nm::run) {
                s.drop_held(p);
                s.set_anim(p, nm::run);
            }
            s.pol->go_toward(p, it->p, 0.85 * GC::P_RUN, dt);
            return;
        }
    }

    // Assault on an officer
    if (Agent* o = p->assault) {
        s.turn(p, yaw_to(p->pos, o->pos), 8.0 * dt);
        if (distance(p->pos, o->pos) <= 1.05) {
            s.set_anim(p, nm::strike);
        } else if (s.pol->stuck(p, o->pos)) {
            p->assault = nullptr;
            s.set_anim(p, nm::idle);
        } else {
            s.set_anim(p, nm::run);
            s.pol->go_toward(p, o->pos, GC::P_RUN, dt, 0.95);
        }
        return;
    }

    // Loot runs and assaults are handled above and so don't wait; only the return to the rally
    // point does.
    if (now - p->fled_at < p->regroup) return;

    // Place around the rally point, off obstacles and out of clouds
    if (p->tgt_gen != cs_gen) {
        const V2 raw = cs_rally + p->slot;
        // If the new place lies inside an obstacle but the old target is within 3 m of it, the old
        // one stays, which avoids shuffling around the obstacle at each small move of the rally
        // point. A tgt_gen of -1 forces a fresh target.
        const bool keep = p->tgt_gen >= 0 && distance(p->tgt, raw) <= 3.0 && s.nav.solid_at(raw);
        if (!keep) p->tgt = s.nav.toward_free(raw, cs_rally);
        p->tgt_gen = cs_gen;
    }
    V2 T = p->tgt;
    for (const Cloud& c : s.clouds) {
        const double d = distance(T, c.p);
        // Moves the target out to 5.5 m from the cloud's centre. A target on the centre has no
        // direction of its own, so a fixed one avoids dividing by zero. Only the local copy
        // changes, so the place is regained once the cloud is gone.
        if (d < CLOUD_KEEP) T = c.p + (d < 0.01 ? V2(0.0, 1.0) : (T - c.p) / d) * CLOUD_KEEP;
    }
    for (const Cloud& c : s.clouds) {
        if (c.kind != nm::teargas || distance(p->pos, c.p) >= 0.95 * c.r) continue;
        if (rng.randf() < 3.0 * dt) {
            p->gassed = now;
            s.flee(p, c.p, true, true);
            return;
        }
    }

    const double dist = distance(p->pos, T);
    bool holding = false;
    // The pause after giving up a blocked walk ends early if the target moves more than 2.5 m,
    // since the new one may be reachable.
    if (!is_unset(p->hold_t) && now < p->hold_until && distance(p->hold_t, T) <= 2.5)
        holding = true;
    else
        p->hold_t = unset_v2();

    const bool on_path = p->path_i < (int)p->path.size();
    if (!holding && (on_path || dist > IN_PLACE)) {
        const V2 goal = on_path ? p->path[(size_t)p->path_i] : T;
        if (s.pol->stuck(p, goal)) {
            // The first time it is stuck it plans a new path, if this shared budget allows. Stuck
            // again, it gives up for 1.5 to 3 s and pulls its slot inward: an offset of 10 m
            // becomes about 5.5 m, give or take the random shift.
            if (!p->replanned && s.path_budget > 0) {
                --s.path_budget;
                p->replanned = 1;
                p->path = s.nav.find_path(p->pos, T);
                p->path_i = 0;
                p->path_goal = T;
            } else {
                p->replanned = 0;
                p->path.clear();
                p->path_i = 0;
                p->hold_t = T;
                p->hold_until = now + 1.5 + 1.5 * rng.randf();
                p->slot = p->slot * 0.55 + V2(rng.randf_range(-1.0, 1.0), rng.randf_range(-1.0, 1.0));
                p->tgt_gen = -1;
                if (walking(p)) s.set_anim(p, p->chanter ? nm::chant : nm::idle);
                return;
            }
        }
        bool has_path = p->path_i < (int)p->path.size();
        const bool line_ok = !has_path && s.pol->los(p, T);
        // Far from its place a protester accepts a path aimed up to 20 m off, so a marching rally
        // point doesn't use up the budget on new paths; within 10 m the limit is 2.5 m.
        const double tol = dist < 10.0 ? 2.5 : 20.0;
        if (!line_ok && (!has_path || is_unset(p->path_goal) || distance(p->path_goal, T) > tol) &&
            s.path_budget > 0) {
            --s.path_budget;
            const bool shared = dist >= 10.0 && distance(p->pos, cs_rally_q) > 8.0;
            // Distant walkers head for the common rally point and sort out their own places when
            // near. The stored goal is still T, so the tolerance test above compares like with
            // like.
            p->path = s.nav.find_path(p->pos, shared ? cs_rally_q : T);
            p->path_i = 0;
            p->path_goal = T;
            has_path = !p->path.empty();
        }
        if (!line_ok && !has_path) {
            if (walking(p)) s.set_anim(p, p->chanter ? nm::chant : nm::idle);
            return;
        }
        double speed = GC::P_WALK;
        if (dist > RUN_FROM) {
            if (p->anim != nm::run) s.drop_held(p);
            s.set_anim(p, nm::run);
            speed = GC::P_RUN;
        } else {
            s.set_anim(p, nm::walk);
        }
        const V2 q = has_path ? p->path[(size_t)p->path_i] : T;
        const double step = speed * dt;
        const double d = distance(p->pos, q);
        if (d <= step) {
            p->pos = q;
            if (has_path) ++p->path_i;
        } else {
            p->pos += (q - p->pos) / d * step;
            s.turn(p, yaw_to(p->pos, q), 8.0 * dt);
            // A long step is granted only with enough way left to the next point, as each decision
            // passes at most one point and would stop short there.
            if (d - step > 0.4 * GC::P_RUN + 0.1) p->calm = true;
        }
        if ((!p->path.empty() && p->path_i >= (int)p->path.size()) || distance(p->pos, T) < 0.6) {
            p->path.clear();
            p->path_i = 0;
            p->replanned = 0;
        }
        return;
    }

    // In place: face the police, throw or chant
    Agent* o = s.nearest_live(s.live_police, p->pos, 24.0);
    const double od = o ? distance(o->pos, p->pos) : INF;
    if (o) s.face_point(p, o->pos, 3.0 * dt);
    // Those with the lowest rank throw first: a share of 0.39 takes ranks below 0.39, or below
    // 0.64 in a riot. A stick rules throwing out, and without an officer od is infinite, so nobody
    // throws.
    const bool throws = p->stick.empty() && od <= 20.0 &&
                        (p->rank < share + (p->riot ? 0.25 : 0.0) || p->retaliate > now);
    if (throws) {
        if (p->anim != nm::throw_) {
            s.drop_held(p);
            s.set_anim(p, nm::throw_, rng.randf_range(0.0, 3.0));
        }
    } else {
        s.set_anim(p, p->chanter ? nm::chant : nm::idle);
    }
    p->calm = od > 8.0;
}

// Waits 4 s after the flight, then picks the entry farthest from the police, or from the crowd's
// centre if none are near, and walks there. Each removal counts in left_field and returns at once.
void CrowdCtl::_leave(Agent* p, double dt, bool has_pc, V2 pc, V2 mid) {
    const double now = s.now;
    if (now < p->fled_at + 4.0) return;
    if (is_unset(p->exit)) {
        const V2 from = has_pc ? pc : mid;
        double far = -1.0;
        for (const V2 sp : s.spawns) {
            const double d = distance_sq(sp, from);
            if (d > far) {
                far = d;
                p->exit = sp;
            }
        }
        if (is_unset(p->exit)) {
            s.despawn(p);
            ++left_field;
            return;
        }
        p->path = s.nav.find_path(p->pos, p->exit);
        p->path_i = 0;
    }
    // An empty path also ends here, so a protester with no way out is removed rather than left
    // standing.
    if (p->path_i >= (int)p->path.size() || distance(p->pos, p->exit) < 2.0) {
        s.despawn(p);
        ++left_field;
        return;
    }
    s.set_anim(p, nm::walk);
    if (s.pol->stuck(p, p->path[(size_t)p->path_i])) {
        // The count is not reset during the walk: two blockages bring a new path, the third
        // removes the protester.
        if (++p->leave_stuck > 2) {
            s.despawn(p);
            ++left_field;
            return;
        }
        p->path = s.nav.find_path(p->pos, p->exit);
        p->path_i = 0;
        if (p->path.empty()) {
            s.despawn(p);
            ++left_field;
            return;
        }
    }
    // The index is valid here: the checks above have returned on a used-up path and on an empty
    // new one.
    const V2 q = p->path[(size_t)p->path_i];
    const double step = GC::P_WALK * dt;
    const double d = distance(p->pos, q);
    if (d <= step) {
        p->pos = q;
        ++p->path_i;
    } else {
        p->pos += (q - p->pos) / d * step;
        s.turn(p, yaw_to(p->pos, q), 8.0 * dt);
    }
}

}  // namespace zk
