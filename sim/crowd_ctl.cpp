// The crowd step: growth and arrivals, mood drift, aiming and contact reactions, boldness, arming,
// loot claims and assaults; then clustering, the rally point and the decision schedule.
#include "sim/crowd_ctl.h"

#include <algorithm>
#include <cmath>

#include "sim/game_sim.h"
#include "sim/ops_ctl.h"
#include "sim/police_ctl.h"

namespace zk {

namespace {
constexpr double POLICE_NEAR = 30.0;
constexpr double AIM_NEAR = 18.0;
constexpr double SPAWN_CLEAR = 14.0;
constexpr double LOOT_R = 16.0;

// Nearest integer, halves away from zero.
int round_away(double v) { return (int)std::lround(v); }
}  // namespace

CrowdCtl::CrowdCtl(GameSim& sim) : s(sim) {}

// The slot is an offset from the rally point, so the crowd keeps its shape when that point moves.
// Arrivals draw one from an ellipse whose size grows with the square root of the crowd, which
// keeps the density steady: 100 people give R = 8.5. The starting crowd keeps the places it was
// spawned in.
void CrowdCtl::init_protester(Agent* p, bool arriving) {
    engine::Rng& rng = s.rng;
    const double n = (double)s.crowd.size();
    const double R = 0.85 * std::sqrt(n);
    const double a = rng.randf() * TAU;
    // The square root spreads places evenly over the area; a plain random factor would bunch them
    // at the centre.
    const double rr = R * std::sqrt(rng.randf());
    p->slot = arriving ? V2(1.3 * rr * std::cos(a), 0.9 * rr * std::sin(a)) : p->pos - cs_rally;
    p->rank = rng.randf();
    p->chanter = rng.randf() < 0.7;
    // A last flight dated far in the past keeps the regroup wait in _decide from holding someone
    // who has never run.
    p->fled_at = -99.0;
    p->regroup = arriving ? 0.0 : 5.0 + 6.0 * rng.randf();
    if (!arriving) s.set_anim(p, p->chanter ? nm::chant : nm::idle);
}

void CrowdCtl::arm(Agent* p) {
    // One draw picks the stick: 60% branch, 25% batten, 15% pipe.
    const double u = s.rng.randf();
    p->stick = u < 0.6 ? nm::branch : (u < 0.85 ? nm::batten : nm::pipe);
    s.drop_held(p);
    s.set_item(p, nm::stick, p->stick);
}

void CrowdCtl::disarm(Agent* p) {
    if (p->stick.empty() || p->g_baton) return;
    p->stick = Name();
    s.set_item(p, nm::stick, nm::none);
}

Agent* CrowdCtl::nearest_officer(Agent* p, double range) { return s.nearest_live(s.live_police, p->pos, range); }

double CrowdCtl::idle_s() const { return s.now - s.last_act; }

// Example: idle for 32 s adds 22, 100 s of battle adds 10 and anger 50 adds 11 to CROWD_BASE. The
// idle bonus tops out at 55 after 62 s, the battle time share at 20 after 200 s, and CROWD_MAX
// bounds the sum.
int CrowdCtl::want() const {
    const double idle = idle_s();
    const double bonus = idle > 12.0 ? std::min(55.0, 1.1 * (idle - 12.0)) : 0.0;
    const double w = s.CROWD_BASE + std::min(20.0, (s.now - s.t0) / 10.0) + 0.22 * s.anger + bonus +
                     0.3 * s.outrage + cs_news;
    return std::min(s.CROWD_MAX, round_away(w));
}

// Example: anger 67.5 gives 0.15 + 0.25, aimers add 0.2, and fear 50 scales the 0.6 by 0.65 to
// 0.39. Full fear still leaves 30% of the share.
double CrowdCtl::throw_share(bool aimed) const {
    if (s.anger < 35.0) return 0.0;
    double share = 0.15 + 0.5 * (s.anger - 35.0) / 65.0;
    if (aimed && s.anger >= 50.0) share += 0.2;
    return share * (1.0 - 0.7 * s.fear / 100.0);
}

// The order matters: moods and contact come first, then riot clusters, then the rally point, and
// the decisions last, so that they act on this tick's values.
void CrowdCtl::update(double dt) {
    const std::vector<Agent*>& C = s.live_crowd;
    const double now = s.now;
    const double idle = idle_s();

    // Left alone
    if (idle > 25.0 && now >= cs_idle_note_t) {
        s.note.emit("خیابان به حال خودش رها شده — جمعیت به‌سرعت بزرگ می‌شود",
                    "The street has been left alone — the crowd is growing fast");
        cs_idle_note_t = now + 120.0;
    }

    // Drift
    cs_news = std::max(0.0, cs_news - 0.12 * dt);
    s.outrage = std::max(0.0, s.outrage - 0.04 * dt);

    // Growth
    if (!s.ops->active(nm::net_off) && (int)C.size() < want() && (int)s.crowd.size() < s.CROWD_MAX + 12) {
        // The timer runs only while there is room to grow, so a full crowd or a network cut pauses
        // it instead of saving up arrivals.
        cs_spawn_t -= dt;
        if (cs_spawn_t <= 0.0) {
            // Example: a draw of 0.5 at anger 55 gives 2.5 s divided by HARD. A curfew stretches
            // that to 5.5 s, and a street left alone or fresh news cuts it to 45%.
            double t = (1.4 + 2.2 * s.rng.randf()) * (1.5 - s.anger / 110.0) / s.HARD;
            if (s.ops->active(nm::curfew)) t *= 2.2;
            if (idle > 12.0 || cs_news > 5.0) t *= 0.45;
            cs_spawn_t = t;
            _spawn_one();
        }
    }

    // Centroid
    if (s.tick % 3 == 0 || C.size() < 8) _mid = s.centroid(C);

    // Police near the rally point
    _near.clear();
    for (Agent* o : s.live_police)
        if (distance_sq(o->pos, cs_rally) <= POLICE_NEAR * POLICE_NEAR) _near.push_back(o);
    const bool has_pc = !_near.empty();
    // The zero vector is only a placeholder: pc means something only while has_pc is true.
    const V2 pc = has_pc ? s.centroid(_near) : V2(0.0, 0.0);

    // Aiming
    aimers = 0;
    Agent* first_aimer = nullptr;
    for (Agent* o : _near)
        if (o->stance == nm::aim && distance_sq(o->pos, _mid) <= AIM_NEAR * AIM_NEAR) {
            if (!first_aimer) first_aimer = o;
            ++aimers;
        }
    if (aimers > 0) {
        // Below anger 50, aimed guns mostly frighten; above it they frighten less and anger four
        // times as fast.
        const bool calm = s.anger < 50.0;
        s.frighten((calm ? 3.0 : 1.2) * dt);
        s.bump((calm ? 0.25 : 1.0) * dt);
        // At most once in 6 s, about 30% of those standing break away. Each starts after its own
        // delay of up to a second, so they don't all turn at once, and runs from where the officer
        // stood now, since src is a copy.
        if (calm && now >= cs_aim_cool) {
            cs_aim_cool = now + 6.0;
            cs_back_until = now + 9.0;
            const V2 src = first_aimer->pos;
            for (Agent* p : C) {
                if (p->mv || s.rng.randf() >= 0.3) continue;
                s.later(s.rng.randf(), [this, p, src] { s.flee(p, src); });
            }
        }
    }

    if (has_pc && distance_sq(pc, _mid) < 25.0) s.bump(0.3 * dt);

    _contact(dt);

    // Boldness of a big crowd left alone (contact above may just have cut the idle time)
    if ((int)C.size() >= 34 && idle_s() > 20.0 && s.fear < 30.0) {
        s.anger = std::min(100.0, s.anger + dt);
        if (!s.bold) {
            // The flag is cleared as soon as one condition fails, so the note appears once per
            // bold spell and not on every tick.
            s.bold = true;
            s.note.emit("جمعیت زیاد شده و جسور شده — کاری بکنید!", "The crowd is big and getting bold — do something!");
        }
    } else {
        s.bold = false;
    }

    cs_arm_t -= dt;
    if (cs_arm_t <= 0.0) {
        cs_arm_t = 1.0;
        _arming();
    }

    cs_loot_t -= dt;
    if (cs_loot_t <= 0.0) {
        cs_loot_t = 0.5;
        _loot_claims();
    }

    // Only each third tick gets here, and dt is still one tick long; _assaults makes up for it
    // with a factor of 3 in its chance.
    if (s.tick % 3 == 0) _assaults(dt);

    // Anger decay, held up by outrage
    if (now - s.last_event > 5.0) s.anger = std::max({5.0, 0.6 * s.outrage, s.anger - 0.45 * dt});

    cs_grp_t -= dt;
    if (cs_grp_t <= 0.0) {
        cs_grp_t = 1.0;
        _groups();
    }

    // Fear decay; fear tempers fury and, when high, scatters the crowd
    s.fear = std::max(0.0, s.fear - (now - s.last_fear > 3.0 ? 1.6 : 0.3) * dt);
    if (s.anger > 70.0 && s.fear > 40.0) {
        // Example: anger 95 with fear 70 gives 0.5 * 4, so 2 points of anger a second, never below
        // 45 by this route.
        const double k = (s.fear - 40.0) / 60.0 * (s.anger > 90.0 ? 4.0 : 2.5);
        s.anger = std::max(45.0, s.anger - k * dt);
    }
    if (s.fear > 70.0) {
        // The chance is per person: fear 85 makes each standing protester run with probability
        // 0.02 per second, fear 100 with 0.04.
        const double pr = dt * 0.04 * (s.fear - 70.0) / 30.0;
        const V2 src = has_pc ? pc : _mid;
        for (Agent* p : C)
            if (!p->mv && s.rng.randf() < pr) s.flee(p, src);
    }

    crowd_t -= dt;
    if (crowd_t <= 0.0) {
        crowd_t = 0.5;
        _rally(has_pc, pc);
    }

    _schedule(dt, throw_share(aimers > 0), has_pc, pc);
}

// Works from the police controller's lists: _wl holds agent indices, and _wd and _wo give the
// distance and the officer for the same index. The scan runs each third tick, but _close keeps its
// count in between, so the fear below builds up on every tick.
void CrowdCtl::_contact(double dt) {
    if (s.tick % 3 == 0) {
        _close = 0;
        // The factor 3 covers the two ticks skipped. Example: fear 50 and anger 60 give 1.0 * 0.7,
        // a chance of 0.7 per second; fear raises it and anger lowers it.
        const double pr = 3.0 * dt * (0.5 + s.fear / 100.0) * (1.2 - s.anger / 120.0);
        const PoliceCtl& pol = *s.pol;
        for (const int i : pol._wl) {
            Agent* p = s.agents[(size_t)i];
            if (p->mv) continue;
            ++_close;
            if (pol._wd[(size_t)i] < GC::KEEP && s.rng.randf() < pr) s.flee(p, s.agents[(size_t)pol._wo[(size_t)i]]->pos);
        }
    }
    if (_close > 0) {
        // Contact alone can't push fear past 60, and more than ten close bodies count as ten, so
        // the rise is at most 3 a second.
        if (s.fear < 60.0) s.fear = std::min(60.0, s.fear + std::min(_close, 10) * 0.3 * dt);
        // Caps the idle time at 12 s, the point where the growth bonus in want() begins, so police
        // standing close are enough to stop that bonus.
        s.last_act = std::max(s.last_act, s.now - 12.0);
    }
}

void CrowdCtl::_arming() {
    const std::vector<Agent*>& C = s.live_crowd;
    const int n = (int)C.size();
    int armed = 0;
    for (const Agent* p : C)
        if (!p->stick.empty()) ++armed;
    // Example: a riot of 20 wants 4 sticks. At anger 100 with fear below 50, a crowd of 100 wants
    // 6 + 12 = 18, and the larger number wins.
    int wantA = round_away(0.22 * cs_riot);
    if (s.anger >= 75.0 && s.fear < 50.0)
        wantA = std::max(wantA, round_away(0.06 * n + (s.anger - 75.0) / 25.0 * n * 0.12));
    if (armed < wantA) {
        _scratch.clear();
        for (Agent* p : C)
            if (p->stick.empty() && !p->leaving && !p->mv && p->rank > 0.4) _scratch.push_back(p);
        // The index is drawn over the whole crowd, not over the candidates, so arming slows as
        // they run out: with 30 candidates among 100 people, 30% of the tries succeed.
        const int k = n > 0 ? s.rng.randi_range(0, n - 1) : 0;
        if (k < (int)_scratch.size()) arm(_scratch[k]);
    } else if ((s.anger < 50.0 || s.fear > 60.0) && armed > 0) {
        // The first armed member who can put the stick away: a looted baton is kept, and must not
        // stop the others from disarming.
        for (Agent* p : C)
            if (!p->stick.empty() && !p->g_baton) {
                disarm(p);
                break;
            }
    }
}

void CrowdCtl::_loot_claims() {
    const double now = s.now;
    for (LootItem* it : s.loot) {
        if (it->taken || now < it->land_t) continue;
        if (it->claimed) {
            // A claim holds only while both sides point at each other and the claimant is live;
            // otherwise the item is released and may be claimed again in this same pass.
            if (it->claimed->loot == it && it->claimed->live()) continue;
            it->claimed = nullptr;
        }
        // After two failed runs the item counts as out of reach and is no longer offered.
        if (s.anger < 30.0 || s.fear > 65.0 || it->no_reach >= 2) continue;
        const int n = s.hash.query(it->p.x, it->p.y, LOOT_R);
        Agent* best = nullptr;
        double best_d2 = LOOT_R * LOOT_R;
        for (int k = 0; k < n; ++k) {
            const int i = s.hash.out[k];
            if (i < 0 || i >= (int)s.agents.size()) continue;
            Agent* p = s.agents[i];
            if (p->police || !p->live() || p->loot || p->leaving || p->assault || p->mv) continue;
            if (it->kind == nm::shield && p->g_shield) continue;
            if (it->kind == nm::helmet && p->g_helmet) continue;
            if (it->kind == nm::shotgun && p->g_shotgun) continue;
            if (it->kind == nm::baton && !p->stick.empty()) continue;
            const double d2 = distance_sq(p->pos, it->p);
            if (d2 < best_d2) {
                best_d2 = d2;
                best = p;
            }
        }
        if (best) {
            // Both links must be set together, or the check above would drop the claim on the next
            // pass.
            it->claimed = best;
            best->loot = it;
            best->path_goal = unset_v2();
        }
    }
}

// First ends the assaults whose conditions have lapsed and counts the rest, then adds at most one
// new attacker. Rioters hold on until fear 72, others until 55.
void CrowdCtl::_assaults(double dt) {
    const std::vector<Agent*>& C = s.live_crowd;
    const int riotN = cs_riot;
    _attackers = 0;
    for (Agent* p : C) {
        Agent* o = p->assault;
        if (!o) continue;
        if (o->down || o->gone || s.anger < 55.0 || s.fear > (p->riot ? 72.0 : 55.0) || p->mv) {
            p->assault = nullptr;
            p->path_goal = unset_v2();
        } else {
            ++_attackers;
        }
    }
    if (s.anger < 70.0 || (int)C.size() < 28 || s.fear >= (riotN > 0 ? 65.0 : 45.0)) return;
    // Example: anger 90 with a riot of 20 allows 2 + 2 + 2 = 6 attackers.
    const int cap = 2 + (int)std::floor((s.anger - 70.0) / 10.0) + riotN / 10;
    if (_attackers >= cap) return;
    if (s.rng.randf() >= 3.0 * dt * (riotN > 0 ? 1.6 : 0.8)) return;

    Agent* best = nullptr;
    Agent* best_o = nullptr;
    double best_score = INF;
    for (Agent* p : C) {
        // A protester on its way home would hold an assault slot it never uses.
        if (p->assault || p->mv || p->leaving) continue;
        const bool armed = !p->stick.empty();
        if (!(p->rank > 0.55 || armed || p->riot)) continue;
        Agent* o = s.nearest_live(s.live_police, p->pos, armed ? 22.0 : 16.0);
        if (!o) continue;
        // A stick counts as 8 m closer: an armed protester 20 m away scores 12 and is chosen
        // before an unarmed one at 13 m.
        const double score = distance(o->pos, p->pos) - (armed ? 8.0 : 0.0);
        if (score < best_score) {
            best_score = score;
            best = p;
            best_o = o;
        }
    }
    if (best) {
        best->assault = best_o;
        best->path_goal = unset_v2();
        s.drop_held(best);
    }
}

void CrowdCtl::_spawn_one() {
    std::vector<V2> open;
    const V2 closed = s.ops->active(nm::checkpoint) ? s.ops->checkpoint_spawn() : unset_v2();
    for (const V2 sp : s.spawns) {
        if (!is_unset(closed) && distance_sq(sp, closed) < 1e-4) continue;
        if (s.nearest_live(s.live_police, sp, SPAWN_CLEAR)) continue;
        open.push_back(sp);
    }
    // With police near each open entry nobody arrives; the caller has already reset its timer, so
    // the next try waits a full interval.
    if (open.empty()) return;
    std::stable_sort(open.begin(), open.end(),
                     [&](V2 a, V2 b) { return distance_sq(a, cs_rally) < distance_sq(b, cs_rally); });
    engine::Rng& rng = s.rng;
    // The nearest entry can also come up in the even draw: with three open it gets 0.6 + 0.4 / 3,
    // about 73% of arrivals.
    const V2 at = rng.randf() < 0.6 ? open[0] : open[(size_t)rng.randi_range(0, (int)open.size() - 1)];
    const V2 p = s.nav.snap_free(at + V2(rng.randf_range(-1.0, 1.0), rng.randf_range(-1.0, 1.0)));
    Agent* a = s.spawn_agent(false, p, yaw_to(p, cs_rally));
    if (rng.randf() < 0.3) {
        a->held = rng.randf() < 2.0 / 3.0 ? nm::sign : nm::flag;
        s.set_item(a, nm::held_item, a->held);
    }
    s.set_anim(a, nm::walk);
    init_protester(a, true);
    ++spawned;
}

}  // namespace zk
