// Aerial surveillance: three drones hover over the largest crowd groups, fear rises, and
// protesters are identified one at a time into the HUD's feed with made-up identity cards and
// frightened into flight.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/crowd_ctl.h"
#include "sim/game_sim.h"
#include "sim/id_card.h"
#include "sim/id_names.h"
#include "sim/ops_ctl.h"

namespace zk {

namespace {

// Also sets the spacing on the circle, 120 degrees apart.
constexpr int N_DRONES = 3;
constexpr double GROUP_JOIN = 6.0;     // m, joining distance of a crowd group
constexpr double FEAR_CAP = 85.0;
constexpr double FEAR_RATE = 1.5;      // fear per second while the drones fly
constexpr double HIDE_AFTER = 4.0;     // s after the end before the HUD hides the feed

// The group whose centre is nearest to p, closer than `within`; its distance goes to `d`.
template <class G>
G* nearest_group(std::vector<G>& groups, V2 p, double within, double& d) {
    G* best = nullptr;
    // The limit doubles as the best distance so far. The strict comparison lets the earlier group
    // win a tie, and if none is close enough d keeps the limit and the result is null.
    d = within;
    for (G& g : groups) {
        const double dg = distance(g.c, p);
        if (dg < d) {
            d = dg;
            best = &g;
        }
    }
    return best;
}

}  // namespace

// Resets everything a previous flight may have left, then places the drones outside the scene so
// that drone_step flies them in.
void OpsCtl::start_drones() {
    s.frighten(12);
    // An empty crowd has no centre, so the rally point stands in for it.
    V2 mid = s.live_crowd.empty() ? s.cro->cs_rally : s.centroid(s.live_crowd);
    // At zero the first drone_step chooses targets at once; clearing _quiet lets end_drones act
    // once more when this flight ends.
    _regroup_t = 0.0;
    _quiet = false;
    drones.clear();
    for (int i = 0; i < N_DRONES; ++i) {
        const double a = TAU * i / N_DRONES;
        Drone d;
        d.off = 4.0 * V2(std::cos(a), std::sin(a));
        // Cruise heights of 9.0, 10.2 and 11.4 m keep the drones at different levels.
        d.h = 9.0 + 1.2 * i;
        // Six times the 4 m offset puts the start 24 m out from the middle and 8 m above cruise
        // height.
        d.pos = V3(mid.x + 6.0 * d.off.x, d.h + 8.0, mid.y + 6.0 * d.off.y);
        d.ph = s.rng.randf_range(0.0, 10.0);
        d.tgt = mid;
        drones.push_back(d);
    }
    id_count = 0;
    id_t = 1.2;
    id_queue.clear();
    id_hide_at = 0.0;
    // About 30 percent of the crowd, leaving out those flagged assault, get a fright 1.5 to 15.5 s
    // from now, well within the 40 s flight. Entries are not sorted by time, so feed_step has to
    // look at the whole queue.
    for (Agent* p : s.live_crowd)
        if (!p->assault && s.rng.randf() < 0.3)
            id_queue.emplace_back(s.now + 1.5 + 14.0 * s.rng.randf(), p);
    s.loop_to("drone_loop", 0.32, 2.5);
    s.note.emit("پهبادها بالای جمعیت در حال شناسایی‌اند", "Drones are identifying people above the crowd");
}

// Greedy clustering in one pass: each person joins the nearest group within 6 m or founds a new
// one, so the result depends on crowd order. Radii need a second pass because the centres move
// while people are being added.
void OpsCtl::crowd_groups(std::vector<Group>& out) const {
    out.clear();
    double bd = 0.0;
    for (const Agent* p : s.live_crowd) {
        Group* best = nearest_group(out, p->pos, GROUP_JOIN, bd);
        if (!best) {
            out.push_back(Group{p->pos, 1, 0.0});
            continue;
        }
        ++best->n;
        // Running mean, with n already raised. A group at x = 0 joined by someone at 4 moves to 2;
        // a third person at 8 is then 6 m away, not closer than the limit, and starts a new group.
        best->c += (p->pos - best->c) / static_cast<double>(best->n);
    }
    for (const Agent* p : s.live_crowd) {
        if (Group* best = nearest_group(out, p->pos, INF, bd)) best->r = std::max(best->r, bd);
    }
    // Loners are dropped unless one group is all there is. If every group is a loner the list ends
    // up empty, and choose_targets falls back to the rally point.
    if (out.size() > 1) std::erase_if(out, [](const Group& g) { return g.n < 2; });
    // The stable sort keeps groups of equal size in the order they were found.
    std::stable_sort(out.begin(), out.end(), [](const Group& a, const Group& b) { return a.n > b.n; });
}

// Drone i takes the i-th largest group. Drones left over share the largest one, moved 2.2 m off
// its centre in a direction set by their phase.
void OpsCtl::choose_targets() {
    crowd_groups(_groups);
    for (size_t i = 0; i < drones.size(); ++i) {
        Drone& d = drones[i];
        if (_groups.empty()) {
            d.tgt = s.cro->cs_rally + d.off;
            d.tr = 2.0;
            continue;
        }
        const Group& g = i < _groups.size() ? _groups[i] : _groups.front();
        d.tgt = i < _groups.size() ? g.c : g.c + 2.2 * V2(std::cos(d.ph), std::sin(d.ph));
        d.tr = std::clamp(g.r + 0.8, 1.6, 5.0);
    }
}

// Runs on after the operation ends, because the drones still have to climb away before they are
// removed.
void OpsCtl::drone_step(double dt) {
    const bool on = active(nm::drone);
    // The test keeps fear that is already above the cap from being pulled down to it, and the min
    // stops the last step from overshooting.
    if (on && s.fear < FEAR_CAP) s.fear = std::min(FEAR_CAP, s.fear + FEAR_RATE * dt);
    if (drones.empty()) return;
    if (on) {
        _regroup_t -= dt;
        if (_regroup_t <= 0.0) {
            _regroup_t = REGROUP;
            choose_targets();
        }
        // Only the end time is stored, so the start is worked out from it. During the first 2.5 s
        // the volume is left to the call made in start_drones.
        const double began = state(nm::drone)->active_until - DRONE_DUR;
        if (s.now - began > 2.5) {
            _loop_t -= dt;
            if (_loop_t <= 0.0) {
                _loop_t = LOOP_GAP;
                // Closer views make the drones louder
                s.loop_to("drone_loop", 0.3 * std::clamp(1.5 - s.zoom() / 20.0, 0.5, 1.4), 0.4);
            }
        }
    }
    // Capped at 1 so that a long tick lands on the goal instead of flying past it.
    const double k = std::min(1.0, (on ? 0.9 : 0.5) * dt);
    for (Drone& d : drones) {
        // While leaving, the goal is measured from the current position, so it keeps moving
        // outward: 8 m ahead at rate 0.5 is about 4 m/s. The height goal of h + 14 has to stay
        // above the removal height of h + 12, since easing only approaches its goal.
        const V3 goal = on ? V3(d.tgt.x, d.h + 0.3 * std::sin(0.8 * s.now + d.ph), d.tgt.y)
                           : V3(d.pos.x + 2.0 * d.off.x, d.h + 14.0, d.pos.z + 2.0 * d.off.y);
        d.pos += (goal - d.pos) * k;
        d.yaw += 0.25 * dt;
        d.rs += (d.tr / 2.3 - d.rs) * std::min(1.0, 2.0 * dt);
    }
    if (!on) std::erase_if(drones, [](const Drone& d) { return d.pos.y > d.h + 12.0; });
}

void OpsCtl::feed_step(double dt) {
    if (!active(nm::drone)) return;
    // Scares whose time has come; a scare never adds to the queue, so one pass is enough
    for (size_t i = 0; i < id_queue.size();) {
        if (id_queue[i].first > s.now) {
            ++i;
            continue;
        }
        Agent* p = id_queue[i].second;
        // The pointer is copied before the erase, and i stays put because the next entry moves
        // into this slot.
        id_queue.erase(id_queue.begin() + static_cast<std::ptrdiff_t>(i));
        scare(p);
    }
    id_t -= dt;
    if (id_t > 0.0) return;
    // The next identification follows in 1.6 to 3.0 s.
    id_t = 1.6 + 1.4 * s.rng.randf();
    identify();
}

// Candidates are people not yet identified, not leaving, outside smoke and within ID_RANGE of a
// drone on the ground plane. With none, this turn passes without a card.
void OpsCtl::identify() {
    _cand.clear();
    for (Agent* p : s.live_crowd) {
        if (p->identified || p->leaving || s.in_smoke(p->pos)) continue;
        for (const Drone& d : drones)
            if (distance(p->pos, V2(d.pos.x, d.pos.z)) <= ID_RANGE) {
                _cand.push_back(p);
                // One drone in range is enough; going on would list a person twice and raise their
                // odds.
                break;
            }
    }
    if (_cand.empty()) return;
    Agent* p = _cand[s.rng.randi() % static_cast<uint32_t>(_cand.size())];
    p->identified = true;
    ++id_count;

    // Male names fill the first MALE entries of the table and female names follow, hence the
    // offset.
    const uint32_t gi = p->female ? IdNames::MALE + s.rng.randi() % IdNames::FEMALE : s.rng.randi() % IdNames::MALE;
    const uint32_t fi = s.rng.randi() % IdNames::FAMILY;
    const uint32_t ai = s.rng.randi() % IdNames::AREAS;
    char tail[8];
    // 10 to 99, so the ending always has two digits.
    std::snprintf(tail, sizeof tail, "%02d", static_cast<int>(10 + s.rng.randi() % 90u));
    IdCard card;
    card.first = std::string(IdNames::given[gi].fa);
    card.first_en = std::string(IdNames::given[gi].en);
    card.last = std::string(IdNames::family[fi].fa);
    card.last_en = std::string(IdNames::family[fi].en);
    card.area = std::string(IdNames::areas[ai].fa);
    card.area_en = std::string(IdNames::areas[ai].en);
    card.phone = std::string(PHONE_MASK_PREFIX) + std::string(IdNames::PHONE_MASK) + " " + tail;
    // A match of 72 to 98.
    card.match = 72 + static_cast<int>(s.rng.randi() % 27u);
    card.agent = p;
    card.count = id_count;
    s.id_card.emit(card);

    s.snd("megaphone_beep", 0.12, 1.9);
    s.frighten(1.2);
    // Identified protesters are scared 0.9 s after their card, taking a queued scare's place:
    // their own, or often the first in the queue
    auto own = std::find_if(id_queue.begin(), id_queue.end(), [p](const auto& e) { return e.second == p; });
    // Each fright scheduled here uses up a queued one, so identification does not raise the total.
    // If neither case applies, the person gets a card but no fright.
    bool took = false;
    if (own != id_queue.end()) {
        id_queue.erase(own);
        took = true;
    } else if (s.rng.randf() < 0.6 && !id_queue.empty()) {
        id_queue.erase(id_queue.begin());
        took = true;
    }
    Agent* who = took ? p : nullptr;
    // The person may be gone by the time this fires, which is why scare begins with live().
    if (who) s.later(0.9, [this, who] { scare(who); });
}

// The person flees from the drone nearest to them on the ground. With no drones left, their own
// position is passed as the point to flee from.
void OpsCtl::scare(Agent* p) {
    if (!p->live()) return;
    V2 from = p->pos;
    double bd = INF;
    for (const Drone& d : drones) {
        const V2 g(d.pos.x, d.pos.z);
        const double dd = distance_sq(g, p->pos);
        if (dd < bd) {
            bd = dd;
            from = g;
        }
    }
    s.flee(p, from, true);
    s.cro->disarm(p);
    // Half of those scared leave for good, but only while more than 10 are present, so frights do
    // not empty a small crowd.
    if (s.live_crowd.size() > 10 && s.rng.randf() < 0.5) {
        p->leaving = true;
        p->fled_at = s.now;
    }
}

// Called each tick through end_expired. _quiet makes the fade-out and the hide time happen once
// per flight, and an end time of 0 means the drones were never used.
void OpsCtl::end_drones() {
    const OpState& st = *state(nm::drone);
    if (st.active_until <= 0.0 || active(nm::drone) || _quiet) return;
    _quiet = true;
    s.loop_to("drone_loop", 0.0, 4.0);
    id_hide_at = s.now + HIDE_AFTER;
}

}  // namespace zk
