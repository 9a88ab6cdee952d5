// The rally point's march on the nearest site, riot clustering over a coarse grid, and the
// keep-off push around officers and barriers.
#include <algorithm>
#include <cmath>

#include "sim/crowd_ctl.h"
#include "sim/game_sim.h"

namespace zk {

namespace {
// Cell side for _groups. Its diagonal, 4.2 * 1.414 = 5.94, stays below the link distance of 6
// (LINK_D2 is the square), which lets two protesters in one cell be joined without measuring.
// Raising GCELL or lowering LINK_D2 breaks that.
constexpr double GCELL = 4.2;
constexpr double LINK_D2 = 36.0;
constexpr double LATTICE = 4.0;

double round_to(double v, double step) { return std::round(v / step) * step; }
}  // namespace

// Works on a copy of cs_rally: toward the nearest site not lost when adv is positive, backward
// when it is negative, then out to the stand-off distance from pc. Each call takes 0.5 off the
// route timer, so a route set at 3.0 is searched again on the sixth call after it.
void CrowdCtl::_rally(bool has_pc, V2 pc) {
    const double now = s.now;
    V2 p = cs_rally;

    int goal = -1;
    double goal_d = INF;
    for (size_t i = 0; i < s.sites.size(); ++i) {
        if (s.sites[i].lost) continue;
        const double d = distance_sq(s.sites[i].p, p);
        if (d < goal_d) {
            goal_d = d;
            goal = (int)i;
        }
    }

    // Anger lengthens the step and fear shrinks it: anger 100 with fear 0 gives 1.05 * 1.0 * 0.5 =
    // 0.525. Fear above about 66.7 makes the middle factor negative, which turns the march into a
    // retreat.
    const double adv = (0.55 + 0.5 * s.anger / 100.0) * (1.0 - 1.5 * s.fear / 100.0) * 0.5;
    if (goal >= 0) {
        const V2 site = s.sites[(size_t)goal].p;
        cs_route_t -= 0.5;
        if (cs_route.empty() || goal != cs_route_goal || cs_route_t <= 0.0) {
            cs_route = s.nav.find_path(p, site);
            cs_route_i = 0;
            cs_route_t = 3.0;
            cs_route_goal = goal;
        }
        if (adv > 0.0 && cs_route_i < (int)cs_route.size()) {
            const V2 q = cs_route[(size_t)cs_route_i];
            const double d = distance(p, q);
            // At most one waypoint is reached per call and the rest of the step is dropped. The
            // other branch can divide by d because d is above adv, which is above zero.
            if (d <= adv) {
                p = q;
                ++cs_route_i;
            } else {
                p += (q - p) / d * adv;
            }
        }
    }
    if (adv < 0.0 && (has_pc || goal >= 0)) {
        const V2 from = has_pc ? pc : s.sites[(size_t)goal].p;
        const V2 away = distance(p, from) < 0.1 ? V2(0.0, 1.0) : safe_unit(p - from);
        p += away * -adv;
        // The point has left its route, so the route is cleared and the next call with a goal
        // searches from the new place.
        cs_route.clear();
        cs_route_i = 0;
    }

    if (has_pc) {
        // Stand-off radius: 12 at anger 0, 4.5 at anger 100, stretched by fear. Anger 50 with fear
        // 50 gives 8.25 * 1.35 = 11.14.
        double D = (12.0 + (4.5 - 12.0) * s.anger / 100.0) * (1.0 + 0.7 * s.fear / 100.0);
        if (now < cs_back_until) D += 7.0;
        const double d = distance(p, pc);
        if (d < D) {
            p = pc + (d < 0.01 ? V2(0.0, 1.0) : (p - pc) / d) * D;
            cs_route.clear();
            cs_route_i = 0;
        }
    }

    // Clamped last, so the point ends inside rally_rect even where snapping moved it out.
    p = s.rally_rect.clamp(s.nav.snap_free(p));

    // Measured from the last announced place, not the last call's, so small moves add up to an
    // update.
    if (is_unset(cs_rally_seen) || distance(p, cs_rally_seen) > 0.05) {
        cs_rally_seen = p;
        ++cs_gen;
        // Far protesters aim at a shared lattice point so their searches hit the path cache. The
        // lattice point is put on free ground first and kept only when it sees the rally point.
        const V2 q = s.nav.snap_free(V2(round_to(p.x, LATTICE), round_to(p.y, LATTICE)));
        cs_rally_q = s.nav.line_free(q, p) ? q : p;
    }
    cs_rally = p;
}

// Root lookup in the union-find forest, where a root is its own parent. Each step links a node to
// its grandparent, which shortens later lookups.
int CrowdCtl::_find(int i) {
    while (_par[(size_t)i] != i) {
        _par[(size_t)i] = _par[(size_t)_par[(size_t)i]];
        i = _par[(size_t)i];
    }
    return i;
}

void CrowdCtl::_groups() {
    const std::vector<Agent*>& C = s.live_crowd;
    const int n = (int)C.size();
    // Built on the first call and kept, so s.bounds must be final by then. _head must be all -1
    // between calls; the end of the method restores that.
    if (_gw == 0) {
        const GroundRect& b = s.bounds;
        _gx0 = b.x - 4.0;
        _gz0 = b.z - 4.0;
        _gw = std::max(1, (int)std::ceil((b.w + 8.0) / GCELL));
        _gh = std::max(1, (int)std::ceil((b.d + 8.0) / GCELL));
        _head.assign((size_t)_gw * (size_t)_gh, -1);
    }
    _par.resize((size_t)n);
    _size.assign((size_t)n, 0);
    _next.resize((size_t)n);
    _cells.clear();

    for (int i = 0; i < n; ++i) {
        const V2 q = C[(size_t)i]->pos;
        const int cx = std::clamp((int)std::floor((q.x - _gx0) / GCELL), 0, _gw - 1);
        const int cz = std::clamp((int)std::floor((q.y - _gz0) / GCELL), 0, _gh - 1);
        const int cell = cz * _gw + cx;
        int& head = _head[(size_t)cell];
        if (head < 0) {
            _cells.push_back(cell);
            _par[(size_t)i] = i;
        } else {
            _par[(size_t)i] = _find(head);
        }
        _next[(size_t)i] = head;
        head = i;
    }

    // Half of the 5 by 5 neighbourhood, so each pair of cells is tried once. Cells two apart can
    // still link, since the gap may be just over 4.2; three apart leaves at least 8.4.
    static constexpr int OFF[12][2] = {{1, 0},  {2, 0},  {-2, 1}, {-1, 1}, {0, 1}, {1, 1},
                                       {2, 1},  {-2, 2}, {-1, 2}, {0, 2},  {1, 2}, {2, 2}};
    for (const int cell : _cells) {
        const int cx = cell % _gw, cz = cell / _gw;
        for (const auto& o : OFF) {
            const int nx = cx + o[0], nz = cz + o[1];
            if (nx < 0 || nx >= _gw || nz < 0 || nz >= _gh) continue;
            const int other = _head[(size_t)(nz * _gw + nx)];
            if (other < 0) continue;
            const int ra = _find(_head[(size_t)cell]);
            const int rb = _find(other);
            if (ra == rb) continue;
            bool link = false;
            for (int a = _head[(size_t)cell]; a >= 0 && !link; a = _next[(size_t)a])
                for (int b = other; b >= 0; b = _next[(size_t)b])
                    if (distance_sq(C[(size_t)a]->pos, C[(size_t)b]->pos) < LINK_D2) {
                        link = true;
                        break;
                    }
            if (link) _par[(size_t)ra] = rb;
        }
    }

    for (int i = 0; i < n; ++i) ++_size[(size_t)_find(i)];
    const int before = cs_riot;
    cs_riot = 0;
    for (int i = 0; i < n; ++i) {
        const bool r = _size[(size_t)_find(i)] > GC::RIOT_N;
        C[(size_t)i]->riot = r;
        if (r) ++cs_riot;
    }
    for (const int cell : _cells) _head[(size_t)cell] = -1;

    if (cs_riot > 0) {
        riot_formed = true;
        // Announced only when the riot count rises from zero, not on each call while the riot
        // lasts.
        if (before == 0) {
            s.note.emit("بیش از 50 نفر در یک دسته جمع شده‌اند — خشونت شروع شد!",
                        "More than 50 people have massed together — violence has broken out!");
            s.snd("ui_warning", 0.6);
        }
        if (s.fear < 55.0) {
            s.anger = std::max(s.anger, 80.0);
            s.last_event = s.now;
        }
    }
}

void CrowdCtl::keep_off() {
    if (!blocks.empty()) {
        for (Agent* p : s.live_crowd) {
            if (p->assault || p->loot) continue;
            for (const CrowdBlock& b : blocks) {
                const V2 c(b.x, b.z);
                const double d = distance(p->pos, c);
                // At the very centre there is no direction to push along, so that case is left
                // alone.
                if (!(d < b.r && d > 0.01)) continue;
                // Resolved like every other move, so a closure along a wall never pushes anyone
                // into the building behind it.
                p->pos = p->safe = s.nav.resolve(c + (p->pos - c) / d * b.r, GC::BODY_R, p->pos);
            }
        }
    }
    for (Agent* o : s.live_police) {
        const double R = o->stance == nm::baton ? 0.75 : GC::KEEP;
        // The search reaches 0.5 past R because the hash may hold older positions; the distance is
        // measured again below from current ones.
        const int n = s.hash.query(o->pos.x, o->pos.y, R + 0.5);
        for (int k = 0; k < n; ++k) {
            const int i = s.hash.out[k];
            if (i < 0 || i >= (int)s.agents.size()) continue;
            Agent* p = s.agents[i];
            if (p->police || p->down || !p->ar_ph.empty() || p->gone || p->assault || p->loot) continue;
            const double d = distance(p->pos, o->pos);
            if (d >= R) continue;
            const V2 to = d < 0.01 ? o->pos + V2(0.0, R) : o->pos + (p->pos - o->pos) / d * R;
            if (!s.nav.blocked(to.x, to.y)) p->pos = to;
        }
    }
}

}  // namespace zk
