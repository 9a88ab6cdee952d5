// Crowd moods, police-event reactions and flight.
//
// - Three shared moods (anger, fear, outrage) change through bump, frighten and outraged;
//   positive anger is scaled by the stage difficulty.
// - hook is the table of police events: each moves the moods and may send the crowd fleeing
//   or make some protesters retaliate.
// - A flight runs away from its source and from the police, spreads panic one generation to
//   close neighbours, and steers around obstacles; grinding against them ends it after four
//   escapes.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "sim/crowd_ctl.h"
#include "sim/game_sim.h"
#include "sim/ops_ctl.h"
#include "sim/police_ctl.h"

namespace zk {

namespace {

const Name K_PANIC{"panic"};

constexpr double HARD_ANGER = 0.6;        // share of the difficulty above 1 that scales anger
constexpr double SHOT_R = 18.0;           // m, radius of the reactions to a shot
constexpr double GAS_R = 20.0;            // m, radius of the reactions to tear gas
constexpr double GAS_INNER = 9.0;         // m, left to the cloud itself
constexpr double CONTAGION_R = 2.5;       // m
constexpr double CONTAGION_FEAR = 30.0;   // fear above which panic spreads
constexpr double MEGAPHONE_R = 20.0;      // m
constexpr double MEGAPHONE_CONE = 0.45;   // rad, half angle of the call
constexpr double MEGAPHONE_SPEED = 8.5;   // m/s, the call travels at this speed
constexpr double MEGAPHONE_HOLD = 3.8;    // s
constexpr double FLIGHT_LOOK = 1.2;       // m ahead tested for obstacles
constexpr double FLIGHT_SWERVE = 0.9;     // rad, probes of the free run either side
constexpr double FLIGHT_TURN = 2.6;       // rad/s while steering past an obstacle
constexpr double GRIND_T = 0.45;          // s of almost no progress before an escape
constexpr int MAX_TURNS = 3;              // escapes beyond this end the flight

// Free run along d from p: the first 0.5 m step at which the way is blocked, 6.5 when none is.
double free_run(const NavGrid& nav, V2 p, V2 d) {
    for (int i = 1; i <= 12; ++i) {
        const double t = 0.5 * i;
        const V2 q = p + d * t;
        if (nav.blocked(q.x, q.y, 0.2)) return t;
    }
    return 6.5;
}

// Mean position of the live agents of a list, (0, 0) when none is live.
V2 live_centroid(const std::vector<Agent*>& list) {
    V2 sum{0.0, 0.0};
    int n = 0;
    for (const Agent* a : list)
        if (a->live()) {
            sum += a->pos;
            ++n;
        }
    return n > 0 ? sum / static_cast<double>(n) : sum;
}

double sign_of(double v) { return v < 0.0 ? -1.0 : 1.0; }

}  // namespace

int GameSim::phase() const { return anger < 35.0 ? 0 : anger < 65.0 ? 1 : 2; }

void GameSim::bump(double v) {
    if (v > 0.0) v *= 1.0 + (HARD - 1.0) * HARD_ANGER;
    anger = std::clamp(anger + v, 0.0, 100.0);
    if (v > 0.0) last_event = now;
}

void GameSim::frighten(double v) {
    fear = std::clamp(fear + v, 0.0, 100.0);
    if (v > 0.0) last_fear = now;
}

void GameSim::outraged(double v) { outrage = std::clamp(outrage + v, 0.0, 100.0); }

void GameSim::hook(Name type, const HookInfo& d) {
    const double w = ops && ops->active(nm::warning) ? 0.5 : 1.0;
    bool react = false;
    V2 src{0.0, 0.0};
    double radius = 0.0, inner = 0.0;
    if (type == nm::shot) {
        bump(2.5 * w);
        frighten(7);
        react = true;
        src = d.from;
        radius = SHOT_R;
    } else if (type == nm::shotHit) {
        bump(9 * w);
        frighten(10);
        outraged(8 * w);
        if (cro && !(ops && ops->active(nm::net_off))) {
            cro->cs_news = std::min(40.0, cro->cs_news + 7.0);
            if (now > cro->cs_news_note) {
                cro->cs_news_note = now + 25.0;
                note.emit("خبر تیراندازی در شبکه‌ها پخش شد — افراد بیشتری می‌آیند",
                          "News of the shooting spread online — more people are coming");
            }
        }
    } else if (type == nm::baton) {
        bump((d.down ? 5.0 : 2.0) * w);
        frighten(d.down ? 7.0 : 4.0);
        outraged((d.down ? 3.5 : 1.0) * w);
    } else if (type == nm::gas) {
        bump(4);
        frighten(12);
        outraged(2.5);
        react = true;
        src = d.at;
        radius = GAS_R;
        inner = GAS_INNER;
    } else if (type == nm::smoke) {
        bump(1.2);
        frighten(5);
    } else if (type == nm::policeDown) {
        bump(1);
        frighten(-4);
        if (d.gear) note_group.emit(nm::policeDown, Name());
    }
    if (type == nm::shot || type == nm::baton || type == nm::gas || type == nm::smoke) last_act = now;
    if (!react) return;

    const double share = 0.08 + anger / 100.0 * 0.12;
    for (Agent* p : crowd) {
        if (!p->live() || p->assault || p->leaving || p->mv) continue;
        const double dd = distance(p->pos, src);
        if (dd > radius || (inner > 0.0 && dd < inner)) continue;
        if (p->stick.empty() && rng.randf() < share) {
            p->retaliate = now + rng.randf_range(5.0, 10.0);
            continue;
        }
        p->retaliate = 0.0;
        later(rng.randf_range(0.0, 0.7), [this, p, src] { flee(p, src); });
    }
}

void GameSim::megaphone_call() {
    const V2 mid = live_centroid(crowd);

    // The officer: a free unit of the selected foot squads, else any live officer.
    std::vector<Agent*> pool;
    for (Squad* sq : selected) {
        if (sq->vehicle) continue;
        for (Agent* u : sq->units)
            if (u->live() && !u->has_order) pool.push_back(u);
    }
    if (pool.empty())
        for (Agent* u : police)
            if (u->live()) pool.push_back(u);
    Agent* best = nullptr;
    double best_d = INF;
    for (Agent* u : pool) {
        if (u->firing || u->anim == nm::toss || u->anim == nm::shoot || u->grabbing) continue;
        const double dd = distance(u->pos, mid);
        if (dd < best_d) {
            best_d = dd;
            best = u;
        }
    }
    if (!best) {
        snd("megaphone_beep", 0.7);
        return;
    }

    Agent* o = best;
    face_point(o, mid, 1.0);
    o->rest_yaw = o->yaw;
    o->megaphone_until = now + MEGAPHONE_HOLD;
    set_item(o, nm::megaphone, Name("on"));
    later(MEGAPHONE_HOLD, [this, o] { set_item(o, nm::megaphone, nm::none); });
    snd("megaphone_beep", 0.75, 1.0, o->pos, false);
    snd_later(0.45, rng.randf() < 0.5 ? "megaphone_call_01" : "megaphone_call_02", 0.95);
    const V2 f = forward(o->yaw);
    fx.emit(Name("megaphone"), V3(o->pos.x, 1.6, o->pos.y), V3(f.x, 0.0, f.y), 0.0);

    // The call turns the protesters it reaches toward the officer, as it travels.
    const V2 at = o->pos;
    for (Agent* p : crowd) {
        if (!p->live()) continue;
        const double dd = distance(p->pos, at);
        if (dd < 0.5 || dd > MEGAPHONE_R) continue;
        if (std::abs(GC::wrapa(yaw_to(at, p->pos) - o->yaw)) > MEGAPHONE_CONE) continue;
        if (rng.randf() >= 0.8) continue;
        later(dd / MEGAPHONE_SPEED + rng.randf_range(0.0, 0.25), [this, p, at] {
            if (p->live() && !p->mv) face_point(p, at, 1.0);
        });
    }
}

void GameSim::flee(Agent* c, V2 src, bool far, bool gas, bool knees, double left_override,
                   double speed_mul) {
    if (c->down || c->mv || c->gone || !c->ar_ph.empty()) return;
    if (due(K_PANIC, 6.0)) snd("crowd_panic", 0.5, rng.randf_range(0.95, 1.05), c->pos, false);

    V2 away = safe_unit(c->pos - src, V2(0.0, 1.0));
    // Away from the police, nearer officers pushing harder.
    V2 push{0.0, 0.0};
    for (Agent* o : live_police) {
        if (!o->live()) continue;
        const double dd = distance(c->pos, o->pos);
        if (dd <= 0.001 || dd >= 25.0) continue;
        push += (c->pos - o->pos) / dd / std::max(dd, 2.0);
    }
    if (push.x * push.x + push.y * push.y > 1e-8) away = safe_unit(away + safe_unit(push) * 1.6, away);
    away = safe_unit(away + V2(rng.randf_range(-0.25, 0.25), rng.randf_range(-0.25, 0.25)), away);

    Agent* no = nearest_live(live_police, c->pos, INF);
    if (no) {
        const V2 pc = live_centroid(live_police);
        // Never toward the police centre or the nearest officer.
        for (V2 q : {pc, no->pos}) {
            if (distance(q, c->pos) <= 0.001) continue;
            const V2 to = safe_unit(q - c->pos);
            const double dd = glm::dot(away, to);
            if (dd > -0.15) {
                away -= to * (dd + 0.25);
                away = safe_unit(away, V2(-to.y, to.x));
            }
        }
        // Swerve past officers standing in the way.
        for (int k = 0; k < 4; ++k) {
            double lat = 0.0;
            bool found = false;
            for (Agent* o : live_police) {
                if (!o->live()) continue;
                const V2 v = o->pos - c->pos;
                const double ahead = glm::dot(v, away);
                lat = v.x * away.y - v.y * away.x;
                if (ahead > 0.0 && ahead < 14.0 && std::abs(lat) < 3.0) {
                    found = true;
                    break;
                }
            }
            if (!found) break;
            away = rotate(away, 0.6 * sign_of(lat));
        }
        c->mv_avoid = safe_unit(pc - c->pos, V2(0.0, 0.0));
    }

    c->yaw = yaw_of(away);
    drop_held(c);
    set_anim(c, nm::run);
    c->mv = true;
    c->mv_dir = away;
    c->mv_speed = (far ? rng.randf_range(3.4, 4.2) : rng.randf_range(3.0, 3.8)) * speed_mul;
    c->mv_left = left_override > 0.0 ? left_override : far ? rng.randf_range(17.0, 27.0) : rng.randf_range(7.0, 11.0);
    c->mv_gas = gas;
    c->mv_knees = knees;
    c->mv_side = 0.0;
    c->mv_grind = 0.0;
    c->mv_turns = 0;
    c->path.clear();
    c->path_i = 0;
    c->path_goal = unset_v2();
    c->assault = nullptr;

    // Panic spreads one generation: a flight started by contagion spreads no further.
    if (!c->police && !c->contagion && fear > CONTAGION_FEAR) {
        const int n = hash.query(c->pos.x, c->pos.y, CONTAGION_R);
        const double chance = 0.12 * fear / 100.0;
        for (int k = 0; k < n; ++k) {
            const int i = hash.out[static_cast<size_t>(k)];
            if (i < 0 || i >= static_cast<int>(agents.size())) continue;
            Agent* q = agents[static_cast<size_t>(i)];
            if (q == c || q->police || q->mv || !q->live()) continue;
            if (rng.randf() >= chance) continue;
            q->contagion = true;
            later(rng.randf_range(0.3, 0.8), [this, q, src] {
                if (q->live() && !q->mv) flee(q, src);
                q->contagion = false;
            });
        }
    }
    c->contagion = false;
}

void GameSim::scare(V2 src, double share, double radius) {
    for (Agent* p : crowd) {
        if (!p->live() || p->mv || distance(p->pos, src) > radius) continue;
        if (rng.randf() > share) continue;
        later(rng.randf_range(0.3, 1.3), [this, p, src] { flee(p, src); });
    }
}

void GameSim::flight_step(double dt) {
    for (Agent* c : crowd) {
        if (!c->mv) continue;
        if (c->down || c->gone || c->mv_left <= 0.0 || !c->ar_ph.empty()) {
            c->mv = false;
            if (c->down || c->gone) continue;
            set_anim(c, nm::idle);
            if (c->mv_gas) {
                if (c->mv_knees)
                    cough(c, rng.randf_range(5.0, 8.0), true);
                else
                    cough(c, rng.randf_range(3.5, 6.5), false);
                cough_sound(c, 0.75);
            }
            continue;
        }

        const double step = c->mv_speed * dt;
        const V2 ahead = c->pos + c->mv_dir * FLIGHT_LOOK;
        if (nav.blocked(ahead.x, ahead.y, 0.2) || !bounds.has_point(ahead)) {
            if (c->mv_side == 0.0) {
                const double plus = free_run(nav, c->pos, rotate(c->mv_dir, FLIGHT_SWERVE));
                const double minus = free_run(nav, c->pos, rotate(c->mv_dir, -FLIGHT_SWERVE));
                double s = plus >= minus ? 1.0 : -1.0;
                const bool avoid = c->mv_avoid.x != 0.0 || c->mv_avoid.y != 0.0;
                if (avoid && glm::dot(rotate(c->mv_dir, FLIGHT_SWERVE * s), c->mv_avoid) > 0.3) s = -s;
                c->mv_side = s;
            }
            c->mv_dir = rotate(c->mv_dir, c->mv_side * FLIGHT_TURN * dt);
        } else {
            c->mv_side = 0.0;
        }

        V2 np = nav.resolve(c->pos + c->mv_dir * step, GC::BODY_R, c->pos);
        const V2 n = nav.last_normal;
        if (!bounds.has_point(np)) {
            np = bounds.clamp(np);
            c->mv_dir = rng.randf() < 0.5 ? -c->mv_dir : rotate(c->mv_dir, PI / 2.0);
        }
        const bool contact = n.x != 0.0 || n.y != 0.0;
        if (contact) {
            V2 slide = c->mv_dir - n * glm::dot(c->mv_dir, n);
            if (glm::dot(slide, slide) > 0.0001) {
                slide = safe_unit(slide);
                const bool avoid = c->mv_avoid.x != 0.0 || c->mv_avoid.y != 0.0;
                if (avoid && glm::dot(slide, c->mv_avoid) > 0.2) slide = -slide;
                // Halfway between the two can vanish when the slide was reversed along the
                // flight: run along the slide then.
                c->mv_dir = safe_unit(c->mv_dir + slide, slide);
            }
        }

        const double moved = distance(np, c->pos);
        if (moved < 0.35 * step) {
            c->mv_grind += dt;
            if (c->mv_grind > GRIND_T) {
                c->mv_grind = 0.0;
                c->mv_turns += 1;
                const V2 base = contact ? n : -c->mv_dir;
                c->mv_dir = safe_unit(rotate(base, rng.randf_range(-0.8, 0.8)), V2(0.0, 1.0));
                if (c->mv_turns > MAX_TURNS) c->mv_left = 0.0;
            }
        } else {
            c->mv_grind = 0.0;
        }

        c->pos = np;
        c->mv_left -= moved;
        turn(c, yaw_of(c->mv_dir), dt * 10.0);
    }
}

}  // namespace zk
