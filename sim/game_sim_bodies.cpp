// Body separation (even ticks) and the momentum limit (every tick).
#include <algorithm>
#include <cmath>

#include "sim/game_sim.h"

namespace zk {

namespace {
// Flag bits of the separation pass, per agent index.
constexpr uint8_t F_INDEXED = 1;   // in the neighbour index
constexpr uint8_t F_MOVABLE = 2;   // may be pushed: not in an arrest, not holding an arrestee
constexpr uint8_t F_ACTIVE = 4;    // pushes this pass
constexpr uint8_t F_RESOLVE = 8;   // needs obstacle resolution
constexpr int MAX_OVERLAPS = 6;    // resolved overlaps per active agent per pass
constexpr double ACCEL = 9.0;      // m/s², speeding-up limit
constexpr double PLACEMENT = 1.0;  // m in one tick: a placement, not a step
constexpr double WOUNDED_HP = 60.0;

bool in_arrest(const Agent* a) { return !a->ar_ph.empty() || a->grabbing != nullptr; }
}  // namespace

void GameSim::separation() {
    // 1. Fresh index, arrays sized for every agent index.
    const int n = static_cast<int>(agents.size());
    hash.clear();
    hash.reserve(n + 64);
    if (static_cast<int>(_sep_flags.size()) < n) {
        const size_t sz = static_cast<size_t>(n) + 64;
        _sep_flags.resize(sz);
        _sep_slot.resize(sz);
        _sep_cell.resize(sz);
    }
    std::vector<int>& head = hash.head;
    std::vector<int>& nxt = hash.nxt;
    std::vector<float>& px = hash.px;
    std::vector<float>& pz = hash.pz;
    if (_sep_runs.size() < head.size()) _sep_runs.resize(head.size());
    SepRun* runs = _sep_runs.data();
    _sep_cells.clear();

    // 2. Index every standing agent and set its flags; count each cell's movable bodies.
    const int64_t third = tick / 2;
    for (int i = 0; i < n; ++i) {
        const Agent* a = agents[static_cast<size_t>(i)];
        const size_t u = static_cast<size_t>(i);
        if (a->down || a->gone) {
            _sep_flags[u] = 0;
            continue;
        }
        px[u] = static_cast<float>(a->pos.x);
        pz[u] = static_cast<float>(a->pos.y);
        const int c = hash.cell_index(a->pos.x, a->pos.y);
        const size_t cc = static_cast<size_t>(c);
        if (head[cc] < 0) _sep_cells.push_back(c);
        nxt[u] = head[cc];
        head[cc] = i;
        _sep_cell[u] = c;
        uint8_t f = F_INDEXED;
        if (!in_arrest(a)) {
            f |= F_MOVABLE;
            ++runs[cc].count;
            if (a->vis || (i + third) % 3 == 0) f |= F_ACTIVE;
        }
        if (a->pos != a->safe) f |= F_RESOLVE;
        _sep_flags[u] = f;
    }

    // The pair loop reads each cell's movable bodies from one run of memory, in chain order.
    // Bodies that may not be pushed are left out: they neither push nor get pushed.
    int placed = 0;
    for (const int c : _sep_cells) {
        SepRun& r = runs[static_cast<size_t>(c)];
        r.start = placed;
        placed += r.count;
    }
    if (_sep_i.size() < static_cast<size_t>(placed)) {
        _sep_i.resize(static_cast<size_t>(placed));
        _sep_x.resize(static_cast<size_t>(placed));
        _sep_z.resize(static_cast<size_t>(placed));
    }
    int* bi = _sep_i.data();
    float* bx = _sep_x.data();
    float* bz = _sep_z.data();
    for (const int c : _sep_cells) {
        int slot = runs[static_cast<size_t>(c)].start;
        for (int i = head[static_cast<size_t>(c)]; i >= 0; i = nxt[static_cast<size_t>(i)]) {
            const size_t u = static_cast<size_t>(i);
            if (!(_sep_flags[u] & F_MOVABLE)) continue;
            const size_t s = static_cast<size_t>(slot++);
            bi[s] = i;
            bx[s] = px[u];
            bz[s] = pz[u];
            _sep_slot[u] = static_cast<int>(s);
        }
    }

    // 3. Each active agent pushes the higher-indexed movable bodies it overlaps, half each. The
    // agents come in index order, so a run's bodies still ahead of the loop are a prefix of it:
    // each movable agent leaves its cell's run (it is the run's last entry) as the loop reaches it.
    const double d2max = GC::SEP_D * GC::SEP_D;
    for (int ci = 0; ci < n; ++ci) {
        const size_t cu = static_cast<size_t>(ci);
        const uint8_t f = _sep_flags[cu];
        if (!(f & F_MOVABLE)) continue;
        --runs[static_cast<size_t>(_sep_cell[cu])].count;
        if (!(f & F_ACTIVE)) continue;
        const size_t self = static_cast<size_t>(_sep_slot[cu]);
        double x = bx[self], z = bz[self];
        const int k0 = hash.cell_x(x - GC::SEP_D), k1 = hash.cell_x(x + GC::SEP_D);
        const int j0 = hash.cell_z(z - GC::SEP_D), j1 = hash.cell_z(z + GC::SEP_D);
        int overlaps = 0;
        for (int j = j0; j <= j1 && overlaps < MAX_OVERLAPS; ++j) {
            for (int k = k0; k <= k1 && overlaps < MAX_OVERLAPS; ++k) {
                const SepRun& r = runs[static_cast<size_t>(j * hash.w + k)];
                for (int s = r.start, e = r.start + r.count; s < e; ++s) {
                    const double dx = bx[s] - x, dz = bz[s] - z;
                    const double dd = dx * dx + dz * dz;
                    if (!(dd < d2max)) continue;
                    double d = std::sqrt(dd);
                    V2 dir;
                    if (d < 0.0001) {
                        const double ang = rng.randf() * TAU;
                        dir = V2(std::cos(ang), std::sin(ang));
                        d = 0.0;
                    } else {
                        dir = V2(dx / d, dz / d);
                    }
                    const double push = (GC::SEP_D - d) * 0.5;
                    x -= dir.x * push;
                    z -= dir.y * push;
                    bx[s] = static_cast<float>(bx[s] + dir.x * push);
                    bz[s] = static_cast<float>(bz[s] + dir.y * push);
                    _sep_flags[static_cast<size_t>(bi[s])] |= F_RESOLVE;
                    _sep_flags[cu] |= F_RESOLVE;
                    if (++overlaps == MAX_OVERLAPS) break;
                }
            }
        }
        bx[self] = static_cast<float>(x);
        bz[self] = static_cast<float>(z);
    }
    for (int s = 0; s < placed; ++s) {
        const size_t u = static_cast<size_t>(bi[s]);
        px[u] = bx[s];
        pz[u] = bz[s];
    }

    // 4. Moved and pushed bodies are resolved against the obstacles and kept in bounds.
    const double bx0 = bounds.x, bx1 = bounds.x + bounds.w - 0.01;
    const double bz0 = bounds.z, bz1 = bounds.z + bounds.d - 0.01;
    for (int i = 0; i < n; ++i) {
        const size_t u = static_cast<size_t>(i);
        if (!(_sep_flags[u] & F_RESOLVE)) continue;
        Agent* a = agents[u];
        V2 p = nav.resolve(V2(px[u], pz[u]), GC::BODY_R, a->safe);
        p.x = std::clamp(p.x, bx0, std::max(bx0, bx1));
        p.y = std::clamp(p.y, bz0, std::max(bz0, bz1));
        px[u] = static_cast<float>(p.x);
        pz[u] = static_cast<float>(p.y);
        a->pos = a->safe = p;
    }
}

void GameSim::momentum_limit(double dt) {
    if (!(dt > 0.0)) return;
    for (Agent* a : agents) {
        if (!a->police && !a->mv) continue;
        // 1. Off screen or out of play: no limit.
        if (a->gone || a->down || !a->vis) {
            a->vel = V2(0.0, 0.0);
            continue;
        }
        // 2-3. Placements and arrest moves are not held back.
        const V2 d = a->pos - a->prev;
        const double len = length(d);
        if (len > PLACEMENT || in_arrest(a)) {
            a->vel = len <= PLACEMENT ? d / dt : V2(0.0, 0.0);
            continue;
        }
        // 4-6. Speeding up is limited; wounded officers slow down.
        double want = len / dt;
        const double cap = length(a->vel) + ACCEL * dt;
        if (a->police && a->hp < WOUNDED_HP) want *= 0.8 + 0.2 * std::max(0.0, a->hp) / WOUNDED_HP;
        if (want > cap && len > 0.00001) want = cap;
        // 7-8.
        if (len > 0.00001) a->pos = a->prev + d / len * std::min(len, want * dt);
        a->vel = (a->pos - a->prev) / dt;
    }
}

}  // namespace zk
