// Officer behaviour: throws and shots finishing, order walks, return to post, stances, the watch
// map and the movement helpers (watchdog, cached line test, budgeted path follower).
#include "sim/police_ctl.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "sim/game_sim.h"

namespace zk {

namespace {
constexpr double HOME_SPEED = 0.9;
// The query reaches further than an officer will watch. A protester whose nearest officer is 5.5 m
// away enters the map, so watched() is true for him, but he becomes nobody's watch target.
constexpr double WATCH_R = 6.0;
constexpr double WATCH_MAX = 4.8;
// A target picked within 16 m is not lost the moment he steps past it; up to AIM_KEEP he is held
// at least until the next recheck.
constexpr double AIM_SEARCH = 16.0;
constexpr double AIM_KEEP = 17.0;
constexpr double BATON_SEARCH = 8.0;
constexpr double BATON_LEASH = 10.0;
// Must stay above CHASE_STOP: the chase halts 1.0 m from the protester, which has to lie within
// striking distance.
constexpr double STRIKE_D = 1.15;
constexpr double SPRINT_D = 2.2;
constexpr double CHASE_STOP = 1.0;
constexpr double ARREST_R = 5.5;
}  // namespace

PoliceCtl::PoliceCtl(GameSim& sim) : s(sim) {}

Name PoliceCtl::stance_anim(const Agent& c) {
    if (c.stance == nm::brace || c.stance == nm::baton) return nm::brace;
    if (c.stance == nm::aim) return nm::aim;
    return nm::idle;
}

void PoliceCtl::apply_weapon(Agent* c) {
    const Name want = (c->stance == nm::aim || c->firing) ? nm::shotgun : c->base_weapon;
    if (c->weapon == want) return;
    c->weapon = want;
    s.set_item(c, nm::weapon, want);
}

// Each officer falls through a chain of gates: throw, busy time, end of a shot or bang, order,
// return to post, then stance. An earlier gate that holds him skips the rest with continue, so the
// order of the blocks is their priority.
void PoliceCtl::update(double dt) {
    if (s.tick % 3 == 0) _watch_map();
    const double now = s.now;
    for (Agent* c : s.police) {
        if (c->down || c->gone) continue;
        if (is_unset(c->rest_yaw)) c->rest_yaw = c->yaw;
        if (c->anim == nm::toss) {
            if (now < c->toss_end) continue;
            s.set_anim(c, c->rest_anim);
            // Set directly, because apply_weapon does nothing when c->weapon already equals the
            // wanted one.
            s.set_item(c, nm::weapon, c->weapon);
        }
        // An arrest sets busy_until to INF, which parks the officer here while update_arrests
        // moves him.
        if (c->busy_until > now) continue;
        if (c->firing) {
            // Cleared before apply_weapon, which would otherwise keep choosing the shotgun.
            c->firing = false;
            apply_weapon(c);
            s.set_anim(c, stance_anim(*c));
        }
        if (c->anim == nm::bang) s.set_anim(c, stance_anim(*c));

        if (c->has_order) {
            s.set_anim(c, c->order_anim);
            if (walk_along(c, dt)) {
                c->has_order = false;
                c->face_to = c->rest_yaw = c->order_face;
                // The spot where he stopped becomes his post, even when walk_along gave up early,
                // so the block below does not pull him toward an older one.
                c->home = c->pos;
                s.set_anim(c, stance_anim(*c));
            }
            continue;
        }

        // Baton officers are left out, as they roam around their leash instead. The others use the
        // path follower beyond 0.6 m, take a plain step between 0.12 and 0.6 m, and ignore
        // anything less. Beyond 0.35 m walking replaces the stance for this tick; below that both
        // happen.
        if (c->stance != nm::baton && !is_unset(c->home)) {
            const double L = distance(c->pos, c->home);
            if (L > 0.35 && stuck(c, c->home)) {
                // If the post can't be reached, he settles where he is instead of pushing on
                // forever.
                c->home = c->pos;
            } else {
                if (L > 0.6) {
                    go_toward(c, c->home, HOME_SPEED, dt);
                } else if (L > 0.12) {
                    // A plain step without turning, so a small correction keeps his heading.
                    const double step = std::min(L, HOME_SPEED * dt);
                    c->pos += (c->home - c->pos) / L * step;
                }
                if (L > 0.35) {
                    s.set_anim(c, nm::walk);
                    continue;
                }
            }
        }

        if (!is_unset(c->face_to)) {
            s.turn(c, c->face_to, 6.0 * dt);
            if (std::abs(std::sin(c->face_to - c->yaw)) < 0.02) c->face_to = INF;
        }
        apply_weapon(c);
        // The map is rebuilt every third tick, so the protester may have dropped out since and is
        // tested again.
        Agent* w = (c->watch && c->watch->live()) ? c->watch : nullptr;
        stance_behaviour(c, w, dt);
        c->rest_anim = stance_anim(*c);
    }
}

// A watched protester cancels any pending turn. Without one, the drift back to rest_yaw waits
// until face_to is unset, so two turns never compete.
void PoliceCtl::face_watch_or_rest(Agent* c, Agent* w, double dt, double rate_watch) {
    if (w) {
        c->face_to = INF;
        s.face_point(c, w->pos, rate_watch * dt);
    } else if (is_unset(c->face_to)) {
        s.turn(c, c->rest_yaw, 2.5 * dt);
    }
}

void PoliceCtl::stance_behaviour(Agent* c, Agent* w, double dt) {
    const double now = s.now;
    if (c->stance == nm::aim) {
        Agent* t = c->aim_tgt;
        // The null test comes first because the later terms, and the distance comparison below,
        // read t.
        const bool bad = !t || !t->live() || distance(t->pos, c->pos) > AIM_KEEP;
        // A good target is reconsidered every 1.2 s and replaced only by someone at least 1.5 m
        // nearer: with one at 10 m, a rival at 9 m is ignored and one at 8.4 m is taken. While
        // there is no target, bad stays true and the search runs every tick.
        if (bad || now >= c->aim_re) {
            c->aim_re = now + 1.2;
            Agent* n = nearest_protester(c, AIM_SEARCH);
            if (!n) {
                c->aim_tgt = nullptr;
            } else if (bad || distance(n->pos, c->pos) < distance(t->pos, c->pos) - 1.5) {
                c->aim_tgt = n;
            }
        }
        if (Agent* a = c->aim_tgt) {
            c->face_to = INF;
            const double want = yaw_to(c->pos, a->pos);
            // A small dead band keeps the barrel from twitching after a walking target.
            if (std::abs(std::sin((want - c->yaw) * 0.5)) > 0.035) s.turn(c, want, 3.0 * dt);
        }
        s.set_anim(c, nm::aim);
        return;
    }

    if (c->stance == nm::baton) {
        Agent* n = nearest_protester(c, BATON_SEARCH);
        const V2 anchor = is_unset(c->leash) ? c->pos : c->leash;
        // The leash is measured from the anchor to the protester, not to the officer, so he never
        // starts after someone whose position is more than 10 m from his post.
        if (n && distance(n->pos, anchor) <= BATON_LEASH) {
            c->face_to = INF;
            s.face_point(c, n->pos, 8.0 * dt);
            const double d = distance(n->pos, c->pos);
            if (d < STRIKE_D) {
                s.set_anim(c, nm::strike);
            } else if (stuck(c, n->pos)) {
                // nearest_protester skips this one for 5 s, which lets the officer pick another or
                // walk back to his anchor.
                c->ignore_p = n;
                c->ignore_until = now + 5.0;
                s.set_anim(c, nm::brace);
            } else if (d > SPRINT_D) {
                s.set_anim(c, nm::run);
                go_toward(c, n->pos, GC::CHASE_RUN, dt, CHASE_STOP);
            } else {
                s.set_anim(c, nm::walk);
                go_toward(c, n->pos, GC::CHASE, dt, CHASE_STOP);
            }
        } else if (distance(c->pos, anchor) > 0.4) {
            if (stuck(c, anchor)) {
                // The way back is blocked, so the present position becomes the new anchor.
                c->leash = c->pos;
            } else {
                s.set_anim(c, nm::walk);
                go_toward(c, anchor, GC::WALK, dt);
            }
        } else {
            s.set_anim(c, nm::brace);
        }
        return;
    }

    if (c->stance == nm::arrest) {
        s.set_anim(c, nm::idle);
        if (now >= c->arrest_cool) arrest_search(c);
        // arrest_search may have just seized someone; from then on update_arrests does the
        // turning.
        if (!c->grabbing) face_watch_or_rest(c, w, dt, 5.0);
        return;
    }

    s.set_anim(c, stance_anim(*c));
    if (c->megaphone_until > now) return;
    face_watch_or_rest(c, w, dt, 5.0);
}

// Seizes the nearest protester in front of the officer, unless two of his squad are already
// holding someone.
void PoliceCtl::arrest_search(Agent* c) {
    int holding = 0;
    if (c->squad)
        for (const Agent* o : c->squad->units)
            if (o->live() && o->grabbing) ++holding;
    if (holding >= 2) return;

    const V2 fw = forward(c->yaw);
    const bool smoke = s.any_smoke();
    const int n = s.hash.query(c->pos.x, c->pos.y, ARREST_R);
    Agent* best = nullptr;
    double best_d2 = ARREST_R * ARREST_R;
    for (int k = 0; k < n; ++k) {
        const int i = s.hash.out[k];
        // The hash supplies indices, so each is checked against the agents vector before use.
        if (i < 0 || i >= (int)s.agents.size()) continue;
        Agent* p = s.agents[i];
        if (p->police || !p->live() || p->mv) continue;
        const V2 v = p->pos - c->pos;
        const double d2 = v.x * v.x + v.y * v.y;
        if (d2 >= best_d2) continue;
        // Compares the cosine without normalising v: 0.45 admits about 63 degrees to either side
        // of his heading. A protester at exactly the same position gives 0 <= 0 and is skipped.
        if (glm::dot(v, fw) <= 0.45 * std::sqrt(d2)) continue;
        if (smoke && s.in_smoke(p->pos)) continue;
        best = p;
        best_d2 = d2;
    }
    if (best) arrest(c, best);
}

Agent* PoliceCtl::nearest_protester(Agent* c, double range) {
    const bool smoke = s.any_smoke();
    const int n = s.hash.query(c->pos.x, c->pos.y, range);
    Agent* best = nullptr;
    // Starting at the squared range makes one comparison serve as both range limit and nearest
    // test. On a tie the first one found stays.
    double best_d2 = range * range;
    for (int k = 0; k < n; ++k) {
        const int i = s.hash.out[k];
        if (i < 0 || i >= (int)s.agents.size()) continue;
        Agent* p = s.agents[i];
        if (p->police || !p->live()) continue;
        if (p == c->ignore_p && s.now < c->ignore_until) continue;
        const double d2 = distance_sq(p->pos, c->pos);
        if (d2 >= best_d2) continue;
        if (smoke && s.in_smoke(p->pos)) continue;
        best = p;
        best_d2 = d2;
    }
    return best;
}

// Works in two passes. The first finds the nearest officer for each protester in reach; the second
// gives each officer the closest of the protesters assigned to him. Someone 2 m from one officer
// and 3 m from another is therefore watched by the first only.
void PoliceCtl::_watch_map() {
    const size_t need = s.agents.size();
    if (_wstamp.size() < need) {
        _wstamp.resize(need + 64, 0);
        _wd.resize(need + 64, 0.0);
        _wo.resize(need + 64, -1);
    }
    // Raising the stamp invalidates every old entry without clearing the arrays. New slots hold
    // stamp 0, which differs from the first stamp of 1.
    ++_stamp;
    _wl.clear();
    const bool smoke = s.any_smoke();
    for (Agent* o : s.live_police) {
        o->watch = nullptr;
        o->watch_d = WATCH_MAX;
        const int n = s.hash.query(o->pos.x, o->pos.y, WATCH_R);
        for (int k = 0; k < n; ++k) {
            const int i = s.hash.out[k];
            if (i < 0 || i >= (int)need) continue;
            Agent* p = s.agents[i];
            if (p->police || p->down || !p->ar_ph.empty() || p->gone) continue;
            if (smoke && s.in_smoke(p->pos)) continue;
            const double d = distance(o->pos, V2(s.hash.px[i], s.hash.pz[i]));
            if (_wstamp[i] != _stamp) {
                _wstamp[i] = _stamp;
                _wl.push_back(i);
                _wd[i] = d;
                _wo[i] = o->idx;
            } else if (d < _wd[i]) {
                _wd[i] = d;
                _wo[i] = o->idx;
            }
        }
    }
    for (const int i : _wl) {
        Agent* o = s.agents[_wo[i]];
        if (_wd[i] < o->watch_d && _wd[i] < WATCH_MAX) {
            o->watch = s.agents[i];
            o->watch_d = _wd[i];
        }
    }
}

// One watchdog per agent, with its state in st_g, st_best and st_t. A goal more than 1 m from the
// stored one restarts it, so an agent alternating between distant goals never counts as stuck.
// With a best of 5.0 m, reaching 4.8 m is no progress, while 4.7 m resets the clock.
bool PoliceCtl::stuck(Agent* c, V2 goal) {
    const double d = distance(c->pos, goal);
    if (is_unset(c->st_g) || distance(c->st_g, goal) > 1.0) {
        c->st_g = goal;
        c->st_best = d;
        c->st_t = s.now;
        return false;
    }
    if (d < c->st_best - 0.25) {
        c->st_best = d;
        c->st_t = s.now;
        return false;
    }
    if (s.now - c->st_t > 1.6) {
        // The clock restarts after a report, so a caller gets one true per 1.6 s of standstill,
        // not one per tick.
        c->st_t = s.now;
        c->st_best = d;
        return true;
    }
    return false;
}

bool PoliceCtl::los(Agent* c, V2 goal) {
    if (s.now >= c->los_t || is_unset(c->los_goal) || distance(goal, c->los_goal) > 1.0) {
        c->los = s.nav.line_free(c->pos, goal);
        c->los_goal = goal;
        // The lifetime varies by index so that agents don't all retest in the same tick: idx 7
        // gives 0.35 + 0.03 * 2 = 0.41 s. The max keeps a negative idx from shortening it.
        c->los_t = s.now + 0.35 + 0.03 * (std::max(c->idx, 0) % 5);
    }
    return c->los;
}

// An empty path with path_goal set means walking straight. A new plan is made when the goal moved
// over 1 m, or when there is no path and the line is blocked.
void PoliceCtl::go_toward(Agent* c, V2 goal, double speed, double dt, double stop_at) {
    const bool clear = los(c, goal);
    if (is_unset(c->path_goal) || distance(c->path_goal, goal) > 1.0 || (c->path.empty() && !clear)) {
        if (clear) {
            c->path_goal = goal;
            c->path.clear();
            c->path_i = 0;
        } else if (s.nav_budget > 0) {
            --s.nav_budget;
            c->path_goal = goal;
            c->path = s.nav.find_path(c->pos, goal);
            c->path_i = 0;
            if (c->path.size() == 1 && c->path[0] == goal) c->path.clear();
        }
    }
    // Without a path or a clear line he stands still rather than walk into an obstacle.
    if (is_unset(c->path_goal) || (c->path.empty() && !clear)) return;

    const int n = (int)c->path.size();
    V2 wp = c->path_i < n ? c->path[c->path_i] : goal;
    if (c->path_i < n && distance(wp, c->pos) < 0.2) {
        ++c->path_i;
        wp = c->path_i < n ? c->path[c->path_i] : goal;
    }
    const bool last = c->path_i >= n - 1;
    const V2 d = wp - c->pos;
    const double L = length(d);
    if (L < 0.001) return;
    // stop_at counts only on the last leg, so corners are not cut short. At 1.05 m with stop_at
    // 1.0 he moves at most 0.05 m; closer than that the max gives 0 and he only turns.
    const double rest = last ? L - stop_at : L;
    const double step = std::max(0.0, std::min(rest, speed * dt));
    c->pos += d / L * step;
    s.turn(c, yaw_of(d), 8.0 * dt);
}

// Moves in a straight line with no obstacle test. The final step lands exactly on q and leaves the
// heading alone.
bool PoliceCtl::step_to(Agent* c, V2 q, double speed, double dt) {
    const V2 d = q - c->pos;
    const double L = length(d);
    if (L <= speed * dt) {
        c->pos = q;
        return true;
    }
    c->pos += d / L * (speed * dt);
    s.turn(c, yaw_of(d), 9.0 * dt);
    return false;
}

// Returns true both on arrival and on giving up, and for an empty path. The first three
// standstills ask for a new path to the same end point; the fourth ends the order.
bool PoliceCtl::walk_along(Agent* c, double dt) {
    if (c->order_i >= (int)c->order_path.size()) return true;
    if (stuck(c, c->order_path[c->order_i])) {
        if (++c->order_replans > 3) return true;
        std::vector<V2> np = s.nav.find_path(c->pos, c->order_path.back());
        if (!np.empty()) {
            c->order_path = std::move(np);
            c->order_i = 0;
        } else {
            // With no new path, the blocked waypoint is skipped, which may run past the end and is
            // why the size is tested again.
            ++c->order_i;
        }
        if (c->order_i >= (int)c->order_path.size()) return true;
    }
    const V2 q = c->order_path[c->order_i];
    const V2 d = q - c->pos;
    const double L = length(d);
    const double step = c->order_speed * dt;
    if (L <= step || L < 0.05) {
        c->pos = q;
        ++c->order_i;
        return c->order_i >= (int)c->order_path.size();
    }
    c->pos += d / L * step;
    s.turn(c, yaw_of(d), 10.0 * dt);
    return false;
}

}  // namespace zk
