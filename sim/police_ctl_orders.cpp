// Squad commands: move orders and formations, stances, the shotgun volley, canister throws and
// the shield bang. Each acts on the selected squads at once; the officers carry them out tick by
// tick in update.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <numeric>

#include "sim/game_sim.h"
#include "sim/ops_ctl.h"
#include "sim/water_cannon.h"
#include "sim/police_ctl.h"

namespace zk {

namespace {
constexpr double SQUAD_GAP = 1.6;
constexpr double TRUCK_W = 2.6;
constexpr double RUN_FROM = 7.0;
// Outlasts the second shooter, who starts 0.35 s late and is busy until SHOOT_DUR + 0.37, so
// volleys of one squad don't overlap.
constexpr double FIRE_COOL = GC::SHOOT_DUR + 0.5;
constexpr double SECOND_SHOT = 0.35;
constexpr double SHOOT_SEARCH = 22.0;
constexpr double BANG_COOL = 2.6;
// Covers the four bang effects, the last of which comes at 0.08 + 0.5 * 3 = 1.58 s.
constexpr double BANG_BUSY = 1.82;
constexpr double JITTER = 0.6;
constexpr double DENSE_R = 4.0;
}  // namespace

bool PoliceCtl::eligible(const Agent* c) const { return c->live() && !c->has_order && c->anim != nm::toss; }

void PoliceCtl::eligible_units(const Squad& sq, std::vector<Agent*>& out) const {
    out.clear();
    for (Agent* c : sq.units)
        if (eligible(c)) out.push_back(c);
}

// Places the selected squads side by side across the direction of travel, centred on dest, and
// hands each its own spot through order_squad.
void PoliceCtl::move_order(V2 dest) {
    const GroundRect& b = s.bounds;
    // Keeps the destination 1 m inside the field. std::clamp needs the low bound not above the
    // high one, so the field must be at least 2 m in both directions.
    dest.x = std::clamp(dest.x, b.x + 1.0, b.x + b.w - 1.0);
    dest.y = std::clamp(dest.y, b.z + 1.0, b.z + b.d - 1.0);

    std::vector<Squad*> kept;
    for (Squad* sq : s.selected)
        if (s.squad_alive(sq)) kept.push_back(sq);
    // The code below relies on kept[0] and on size() - 1 not wrapping.
    if (kept.empty()) return;

    // Centre of each squad (the truck counts as one member) and of the whole group.
    std::vector<V2> centre(kept.size());
    V2 sum(0.0, 0.0);
    int count = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        Squad* sq = kept[i];
        if (sq->vehicle) {
            const V2 p = s.wc->proxy_agent()->pos;
            centre[i] = p;
            sum += p;
            ++count;
            continue;
        }
        sq->live_units(_scratch);
        V2 c(0.0, 0.0);
        for (const Agent* a : _scratch) c += a->pos;
        // Adds positions, not squad centres, so the group's middle is weighted by headcount: eight
        // officers at x = 0 and two at x = 10 give x = 2.
        sum += c;
        count += (int)_scratch.size();
        centre[i] = _scratch.empty() ? c : c / (double)_scratch.size();
    }
    const V2 mid = count > 0 ? sum / (double)count : V2(0.0, 0.0);

    V2 d = dest - mid;
    // So short a move gives no useful direction, so the first squad's facing is kept.
    if (length(d) < 0.5) d = forward(kept[0]->face);
    d = safe_unit(d, forward(kept[0]->face));
    // With x as the first argument, yaw 0 points along +y of the ground plane.
    const double facing = std::atan2(d.x, d.y);
    const V2 sd(d.y, -d.x);

    std::vector<double> width(kept.size());
    double total = SQUAD_GAP * (double)(kept.size() - 1);
    for (size_t i = 0; i < kept.size(); ++i) {
        width[i] = kept[i]->vehicle ? TRUCK_W : GC::formation_width(kept[i]->formation, kept[i]->live_count());
        total += width[i];
    }

    // Keep the squads' left-to-right order across the line of travel.
    std::vector<size_t> order(kept.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorting by position along sd keeps squads from crossing each other's way. Equal positions
    // keep selection order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b2) { return glm::dot(centre[a], sd) < glm::dot(centre[b2], sd); });
    // x is the running edge of the next squad. Widths 6 and 4 give a total of 11.6, so x starts at
    // -5.8, the first centre lies at -2.8, x moves to 1.8 and the second centre lies at 3.8.
    double x = -total * 0.5;
    for (const size_t i : order) {
        order_squad(*kept[i], dest + sd * (x + width[i] * 0.5), facing, false);
        x += width[i] + SQUAD_GAP;
    }
    s.marker.emit(dest, std::string("#5dff8a"));
    s.snd("ui_command_confirm", 0.45);
    s.deselect();
}

// Gives every live officer a formation slot and writes his order fields, which walk_along consumes
// from update. With walk set, nobody runs, an aiming squad keeps its stance and a vehicle stays
// put.
void PoliceCtl::order_squad(Squad& sq, V2 dest, double face, bool walk) {
    sq.face = face;
    if (sq.vehicle) {
        if (!walk) s.wc->move_to(s.nav.find_path(s.wc->proxy_agent()->pos, dest, true));
        return;
    }
    std::vector<Agent*> pool;
    sq.live_units(pool);
    const int n = (int)pool.size();
    GC::formation_slots(sq.formation, n, _slots);
    std::vector<int> by_depth(n);
    std::iota(by_depth.begin(), by_depth.end(), 0);
    // Front slots are filled first, so they get first pick of the nearest officers.
    std::stable_sort(by_depth.begin(), by_depth.end(),
                     [&](int a, int b) { return _slots[a].depth > _slots[b].depth; });

    const V2 fw = forward(face), sd = side(face);
    for (const int si : by_depth) {
        const FormationSlot& sl = _slots[si];
        // Snapped before distances are compared, so the choice is made for the spot he will really
        // walk to.
        const V2 target = s.nav.snap_free(dest + sd * sl.lateral + fw * sl.depth);
        size_t best = 0;
        double best_d = INF;
        for (size_t k = 0; k < pool.size(); ++k) {
            const double dd = distance_sq(pool[k]->pos, target);
            if (dd < best_d) {
                best_d = dd;
                best = k;
            }
        }
        Agent* c = pool[best];
        // Each officer is used once. There are as many slots in by_depth as officers in pool, so
        // pool is never empty at the lookup above.
        pool.erase(pool.begin() + (long)best);

        c->order_path = s.nav.find_path(c->pos, target);
        // walk_along treats an empty path as a finished order, so the target itself becomes the
        // only waypoint.
        if (c->order_path.empty()) c->order_path.push_back(target);
        c->order_i = 0;
        c->order_face = face + sl.facing;
        const bool run = !walk && distance(c->pos, target) > RUN_FROM;
        c->order_speed = run ? GC::RUN : GC::WALK;
        c->order_anim = run ? nm::run : nm::walk;
        c->has_order = true;
        c->order_replans = 0;
        // Restarts the watchdog; an old timer for a nearby goal could report him stuck at the
        // first step.
        c->st_g = unset_v2();
        c->row = sl.depth < -0.1 ? 1 : 0;
        c->leash = target;
        // Ends any busy time, which update tests before orders. An officer in the middle of an
        // arrest is released by update_arrests when it sees has_order.
        c->busy_until = 0;
    }
    if (sq.stance == nm::aim && !walk) {
        sq.stance = nm::brace;
        for (Agent* c : sq.units) c->stance = nm::brace;
    }
}

void PoliceCtl::set_formation(Name id) {
    for (Squad* sq : s.selected) {
        if (sq->vehicle) continue;
        sq->formation = id;
        // Reforms around the squad's present centre with the old facing, at a walk.
        order_squad(*sq, s.centroid(sq->live_units(_scratch)), sq->face, true);
    }
    s.snd("ui_command_confirm", 0.4);
    s.selection_changed.emit();
}

void PoliceCtl::set_stance(Name id) {
    for (Squad* sq : s.selected) {
        if (sq->vehicle) continue;
        sq->stance = id;
        for (Agent* c : sq->live_units(_scratch)) {
            c->stance = id;
            // Post and leash move to where he stands, so a change of stance does not send him back
            // to an earlier place.
            c->leash = c->home = c->pos;
            apply_weapon(c);
        }
    }
    if (id == nm::brace)
        s.snd("shield_brace", 0.5);
    else
        s.snd("ui_command_confirm", 0.5);
    s.selection_changed.emit();
}

void PoliceCtl::start_shot(Agent* o) {
    // Called through s.later, so the officer may have fallen since he was picked.
    if (o->down || o->gone) return;
    // With nobody in range he fires along his present heading.
    if (Agent* n = s.nearest_live(s.live_crowd, o->pos, SHOOT_SEARCH)) o->yaw = yaw_to(o->pos, n->pos);
    o->face_to = INF;
    // Must be set before apply_weapon, which then gives him the shotgun in any stance.
    o->firing = true;
    apply_weapon(o);
    s.set_anim(o, nm::shoot);
    o->at = GC::SHOOT_DUR * 0.04;
    o->busy_until = s.now + GC::SHOOT_DUR + 0.02;
}

void PoliceCtl::fire() {
    for (Squad* sq : s.selected) {
        if (sq->vehicle || sq->c_fire <= 0 || sq->fire_cool > s.now) continue;
        eligible_units(*sq, _scratch);
        // Tested before the cooldown and the charge are touched, so a squad with nobody able to
        // shoot loses neither.
        if (_scratch.empty()) continue;
        sq->fire_cool = s.now + FIRE_COOL;
        --sq->c_fire;
        std::vector<std::pair<double, Agent*>> ranked;
        for (Agent* o : _scratch) {
            const Agent* n = s.nearest_live(s.live_crowd, o->pos, SHOOT_SEARCH);
            // 99 lies beyond any distance the search can return, so officers without a target are
            // ranked last.
            ranked.emplace_back(n ? distance(n->pos, o->pos) : 99.0, o);
        }
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // At most two shoot, the ones closest to the crowd, with the second 0.35 s behind the
        // first.
        for (size_t i = 0; i < ranked.size() && i < 2; ++i) {
            Agent* o = ranked[i].second;
            s.later(i == 0 ? 0.0 : SECOND_SHOT, [this, o] { start_shot(o); });
        }
    }
    s.selection_changed.emit();
}

// Counts neighbours within 4 m around each protester in reach and returns the mean position of the
// fullest group. With people at x = 0, 2 and 5, the one at 2 has all three in range, and the
// result is 7 / 3.
V2 PoliceCtl::crowd_target(const Squad& sq) {
    const V2 c0 = s.centroid(sq.live_units(_scratch));
    _scratch2.clear();
    const double reach = GC::THROW_RANGE + 2.0;
    for (Agent* p : s.live_crowd)
        if (distance_sq(p->pos, c0) <= reach * reach) _scratch2.push_back(p);
    if (_scratch2.empty()) return unset_v2();
    size_t best = 0;
    int best_n = -1;
    for (size_t i = 0; i < _scratch2.size(); ++i) {
        int n = 0;
        for (const Agent* q : _scratch2)
            if (distance_sq(q->pos, _scratch2[i]->pos) < DENSE_R * DENSE_R) ++n;
        if (n > best_n) {
            best_n = n;
            best = i;
        }
    }
    V2 sum(0.0, 0.0);
    int n = 0;
    for (const Agent* q : _scratch2)
        if (distance_sq(q->pos, _scratch2[best]->pos) < DENSE_R * DENSE_R) {
            sum += q->pos;
            ++n;
        }
    // The chosen protester counts himself, so n is at least 1.
    return sum / (double)n;
}

// The officer nearest the target throws. Callers check that a charge is left; it is spent here
// only once a thrower exists.
bool PoliceCtl::throw_one(Squad& sq, Name kind, V2 target) {
    eligible_units(sq, _scratch);
    if (_scratch.empty()) return false;
    sq.use_charge(kind);
    Agent* t = _scratch[0];
    for (Agent* c : _scratch)
        if (distance_sq(c->pos, target) < distance_sq(t->pos, target)) t = c;
    V2 aim = target + V2(s.rng.randf_range(-JITTER, JITTER), s.rng.randf_range(-JITTER, JITTER));
    // Limited after the scatter is added, so the final aim point stays within the thrower's range.
    if (distance(aim, t->pos) > GC::THROW_RANGE) aim = t->pos + safe_unit(aim - t->pos) * GC::THROW_RANGE;
    t->toss_target = aim;
    t->throw_kind = kind;
    t->yaw = yaw_to(t->pos, aim);
    // update returns him to this animation when the throw ends.
    t->rest_anim = stance_anim(*t);
    s.toss(t);
    s.marker.emit(target, std::string(kind == nm::teargas ? "#ffe066" : "#dddddd"));
    return true;
}

void PoliceCtl::auto_throw(Name kind) {
    bool threw = false, out_of_reach = false;
    for (Squad* sq : s.selected) {
        if (sq->vehicle || sq->charge(kind) <= 0) continue;
        const V2 t = crowd_target(*sq);
        if (is_unset(t)) {
            out_of_reach = true;
            continue;
        }
        if (throw_one(*sq, kind, t)) threw = true;
    }
    // Shown only if no squad threw and at least one had no crowd in reach; an empty stock alone
    // gives no hint.
    if (!threw && out_of_reach) s.hint.emit("جمعیتی در برد پرتاب نیست", "No crowd within throwing range", 1.8);
    s.selection_changed.emit();
}

void PoliceCtl::throw_at(Name kind, V2 p) {
    for (Squad* sq : s.selected) {
        if (sq->vehicle || sq->charge(kind) <= 0) continue;
        // One canister per command: the first squad able to throw ends the loop, unlike
        // auto_throw, where each squad may throw.
        if (throw_one(*sq, kind, p)) break;
    }
    s.ops->targeting = Name();
    s.selection_changed.emit();
}

void PoliceCtl::shield_bang() {
    for (Squad* sq : s.selected) {
        if (sq->vehicle || sq->c_bang <= 0 || sq->bang_cool > s.now) continue;
        _scratch.clear();
        for (Agent* c : sq->units)
            if (c->live() && !c->has_order && !c->grabbing && c->anim != nm::toss && c->weapon != nm::shotgun)
                _scratch.push_back(c);
        if (_scratch.empty()) continue;
        --sq->c_bang;
        sq->bang_cool = s.now + BANG_COOL;
        for (Agent* c : _scratch) {
            s.set_anim(c, nm::bang, 0.0);
            c->at = 0.0;
            c->busy_until = s.now + BANG_BUSY;
        }
        const V2 c0 = s.centroid(_scratch);
        const V2 fw = forward(sq->face);
        s.snd("shield_bang", 0.95, 1.0, c0, false);
        const V3 at(c0.x + 1.2 * fw.x, 0.9, c0.y + 1.2 * fw.y);
        const V3 dir(fw.x, 0.0, fw.y);
        for (int i = 0; i < 4; ++i)
            s.later(0.08 + 0.5 * i, [this, at, dir] { s.fx.emit(nm::bang, at, dir, 0.0); });
        s.frighten(14);
        s.last_act = s.now;
        for (Agent* p : s.live_crowd) {
            const V2 v = p->pos - c0;
            const double d = length(v);
            // Affects people less than 11 m away and within about 78 degrees of the squad's
            // facing.
            if (d >= 11.0 || glm::dot(v, fw) <= 0.2 * d) continue;
            // The chance to flee falls with distance, from 0.70 at 1 m to 0.25 at 10 m.
            if (s.rng.randf() >= 0.75 - d / 20.0) continue;
            // Random delays make the crowd break up gradually instead of all in one tick.
            s.later(s.rng.randf_range(0.3, 1.2), [this, p, c0] { s.flee(p, c0); });
        }
    }
    s.selection_changed.emit();
}

}  // namespace zk
