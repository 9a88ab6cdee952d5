// The emergency district's dressing (granite planters with snowed shrubs, olive containers, the
// lattice radio mast, snow drifts against the kerbs) and the ring of snow-topped mountains.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ground.h"
#include "engine/core/park_miller.h"
#include "world/draw/district_dressing.h"
#include "world/world_data.h"

namespace zk {

namespace {

using Tris = DistrictDressing::Tris;

// Builds the scenery from simple solids gathered in triangle lists, each list holding one
// material. emergency() walks the layout's planters, containers, mast and tiles, adds to the lists
// as it goes and emits them at the end; mountains() makes its ring from a height grid without the
// layout. Shapes vary through seeded generators, so the same layout gives the same scene as long
// as the order and number of draws stay as they are.
void add(Tris& to, const Tris& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// The scale is applied before at, so the shape is flattened about its own centre and along its own
// axes.
glm::mat4 squash(const glm::mat4& at, double sx, double sy, double sz) {
    return glm::scale(at, glm::vec3(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)));
}

constexpr double MAST_H = 14.0;

}  // namespace

// The seed of a planter's shrubs: the low 16 bits of round(13 x + 7 z), 3 when they are 0.
uint32_t DistrictDressing::planter_seed(double x, double z) {
    const auto v = static_cast<int64_t>(std::round(13.0 * x + 7.0 * z));
    const auto bits = static_cast<uint32_t>(static_cast<uint64_t>(v) & 0xffffu);
    // The fallback is needed because a multiplicative generator started at 0 would stay there. A
    // planter at the origin gets 3; one at x = -1, z = 0 gives -13, whose low 16 bits are 65523.
    return bits == 0 ? 3u : bits;
}

// The lists are shared between features: snow collects from planters, containers, mast and drifts.
// Emission therefore has to wait until the last loop is done.
void DistrictDressing::emergency(const LayoutDressing& d) {
    Tris granite, shrubs, snow, bodies, dark, hazard, steel, antennas, beacon;

    // Planters.
    for (const LayoutDressing::Planter& p : d.planters) {
        const glm::mat4 X = T(p.x, 0.15, p.z, p.yaw);
        const double len = p.length;
        add(granite, box(len, 0.62, 1.3, X * T(0, 0.31, 0)));
        add(granite, box(len + 0.12, 0.08, 1.42, X * T(0, 0.64, 0)));
        // A fresh generator per planter, seeded by its place, so adding or removing one planter
        // leaves the shrubs of the others unchanged.
        engine::ParkMiller rng(planter_seed(p.x, p.z));
        const long count = std::lround(2.2 * len);
        for (long i = 0; i < count; i++) {
            // Each draw is a statement of its own, since C++ does not fix the order of calls
            // within one expression. The shrubs' centres keep 0.25 m from the planter's ends.
            const double dx = rng.next();
            const double px = (dx - 0.5) * (len - 0.5);
            const double dz = rng.next();
            const double pz = (dz - 0.5) * 0.8;
            const double dr = rng.next();
            const double r = 0.32 + 0.2 * dr;
            add(shrubs, sphere(r, 7, 4, squash(X * T(px, 0.72 + 0.4 * r, pz), 1, 0.75, 1)));
            // The snow cap is flatter and sits higher than its shrub. For r = 0.4 its middle is at
            // 1.03 with a radius of 0.37, where the shrub has narrowed to about 0.34, so the snow
            // shows.
            add(snow, sphere(0.92 * r, 7, 3, squash(X * T(px, 0.72 + 0.78 * r, pz), 1, 0.38, 1)));
        }
        for (double s : {-0.62, 0.62}) add(snow, box(len + 0.1, 0.05, 0.16, X * T(0, 0.7, s)));
    }

    // Containers.
    for (const LayoutDressing::Container& c : d.containers) {
        const glm::mat4 X = T(c.x, 0, c.z, c.yaw);
        add(bodies, box(6.06, 2.5, 2.4, X * T(0, 1.35, 0)));
        // The step of 0.28 gives 21 ribs per side. The limit 2.81 leaves room for rounding, which
        // could otherwise lose the rib at 2.8.
        for (double side : {-1.215, 1.215})
            for (double i = -2.8; i <= 2.81; i += 0.28)
                add(bodies, box(0.12, 2.3, 0.05, X * T(i, 1.3, side)));
        for (double side : {-1.24, 1.24})
            for (int k = 0; k < 6; k++) add(dark, box(0.9, 0.06, 0.06, X * T(2.1, 0.75 + 0.17 * k, side)));
        for (double sx : {-3.03, 3.03})
            for (double y : {0.2, 2.5})
                for (double sz : {-1.2, 1.2}) add(dark, box(0.18, 0.18, 0.18, X * T(sx, y, sz)));
        for (double sz : {-0.9, 0.9}) add(dark, box(6.1, 0.12, 0.16, X * T(0, 0.06, sz)));
        for (double zz : {-0.7, -0.25, 0.25, 0.7}) add(dark, box(0.05, 2.2, 0.05, X * T(-3.06, 1.3, zz)));
        add(dark, cyl(0.11, 0.11, 0.9, 10, X * T(1.9, 3.0, 0.5)));
        add(dark, cyl(0.15, 0.13, 0.08, 10, X * T(1.9, 3.46, 0.5)));
        for (int k = 0; k < 5; k++) add(hazard, box(0.02, 0.18, 0.28, X * T(-3.07, 0.45, -1.0 + 0.5 * k)));
        add(snow, box(5.9, 0.07, 2.25, X * T(0, 2.62, 0)));
        add(snow, box(4.6, 0.05, 1.6, X * T(0.2, 2.68, 0)));
    }

    // Radio mast: three legs narrowing from 0.9 m at the foot to 0.35 m at the top.
    if (d.mast) {
        const glm::dvec3 m = *d.mast;
        const auto leg = [&](double a, double h) {
            // Linear taper: halfway up, at 7 m, the legs stand 0.9 - 0.275 = 0.625 m from the
            // axis.
            const double rho = 0.9 - 0.55 * h / MAST_H;
            return glm::dvec3(m.x + std::cos(a) * rho, m.y + h, m.z + std::sin(a) * rho);
        };
        const double legs[3] = {0.3, 0.3 + TAU / 3, 0.3 + 2 * TAU / 3};
        for (double a : legs) add(steel, strut(leg(a, 0), leg(a, MAST_H), 0.05));
        // Twelve bays, starting at 0 to 13.2 m. Each of the three faces gets two crossing struts
        // and a level one at the bay's foot.
        for (double hh = 0; hh < 13.5; hh += 1.2)
            for (int i = 0; i < 3; i++) {
                const double a = legs[i], b = legs[(i + 1) % 3];
                add(steel, strut(leg(a, hh), leg(b, hh + 1.2), 0.018, 4));
                add(steel, strut(leg(a, hh + 1.2), leg(b, hh), 0.018, 4));
                add(steel, strut(leg(a, hh), leg(b, hh), 0.022, 4));
            }
        for (double la : legs) {
            // A third of half a turn past a leg is midway between two legs, so each panel hangs in
            // front of a face.
            const double a = la + PI / 3;
            const glm::dvec3 p = leg(a, 12.8) + 0.25 * glm::dvec3(std::cos(a), 0, std::sin(a));
            add(antennas, box(0.32, 1.5, 0.12, T(p.x, p.y, p.z, PI / 2 - a)));
        }
        for (const auto& [h, a] : {std::pair{10.8, 0.9}, std::pair{9.4, 2.6}}) {
            const glm::dvec3 p = leg(a, h) + 0.45 * glm::dvec3(std::cos(a), 0, std::sin(a));
            // The quarter turn about z lays the drum on its side, since cyl builds it upright.
            const glm::mat4 xf =
                glm::rotate(T(p.x, p.y, p.z, -a), static_cast<float>(PI / 2), glm::vec3(0, 0, 1));
            add(antennas, cyl(0.55, 0.42, 0.28, 18, xf));
        }
        // The heights are multiples of 1.2, so the snow lies where the struts meet the legs.
        for (double h : {1.2, 2.4, 3.6, 4.8, 6.0})
            for (double a : legs) {
                const glm::dvec3 p = leg(a, h);
                add(snow, box(0.16, 0.04, 0.16, T(p.x, p.y + 0.05, p.z)));
            }
        add(beacon, sphere(0.12, 8, 6, T(m.x, m.y + MAST_H + 0.15, m.z)));
    }

    // Snow drifts against the kerbs: up to four clumps per side and tile.
    engine::ParkMiller rng(DRIFT_SEED);
    for (const LayoutDressing::Tile& t : d.tiles)
        for (int side : {-1, 1})
            for (int k = 0; k < 4; k++) {
                // Leaves out about one clump in four. A skipped clump uses this one draw only.
                if (rng.next() < 0.25) continue;
                const double dl = rng.next();
                const double length = 1.4 + 2.2 * dl;
                const double doff = rng.next();
                const double offset = -4.6 + 3 * k + 1.2 * doff;
                const long n = std::max(2L, std::lround(1.3 * length));
                for (long j = 0; j < n; j++) {
                    // Spreads the lumps from -length / 2 onwards: n = 4 and length 3 give -1.5,
                    // -0.75, 0 and 0.75.
                    const double along = (static_cast<double>(j) / static_cast<double>(n) - 0.5) * length;
                    const double dr = rng.next();
                    const double r = 0.22 + 0.3 * dr;
                    const double dob = rng.next();
                    // Larger lumps sit nearer the tile's middle line. The distance runs from about
                    // 5.72 m for the smallest down to 5.04 m, and side mirrors it.
                    const double o = side * (5.85 - 0.6 * r - 0.5 * dob);
                    const double dsy = rng.next();
                    const double sy = 0.2 + 0.1 * dsy;
                    const glm::mat4 at = t.along_z ? T(t.x + o, 0.15, t.z + offset + along)
                                                   : T(t.x + offset + along, 0.15, t.z + o);
                    add(snow, sphere(1.3 * r, 6, 3, squash(at, 1.3, sy, 1.3)));
                }
            }

    // Nine sets, each emitted once, in this order.
    emit("opaque", granite, hex_rgb(0x8b8e90), 0, 0.75, 0.0, WorldData::K_NONE);
    emit("opaque", shrubs, hex_rgb(0x26331f), 0, 0.95, 0.0, WorldData::K_FOLIAGE);
    emit("opaque", snow, hex_rgb(0xe4ecf3), 0, 0.85, 0.0, WorldData::K_SNOW);
    emit("opaque", bodies, hex_rgb(0x4a5a3c), 0, 0.7, 0.35, WorldData::K_METAL);
    emit("opaque", dark, hex_rgb(0x2b3129), 0, 0.6, 0.5, WorldData::K_METAL);
    emit("opaque", hazard, hex_rgb(0xd9b21f), 0, 0.6, 0.0, WorldData::K_NONE);
    emit("opaque", steel, hex_rgb(0x9aa3aa), 0, 0.45, 0.8, WorldData::K_METAL);
    emit("opaque", antennas, hex_rgb(0xe8ecef), 0, 0.5, 0.0, WorldData::K_NONE);
    emit("opaque", beacon, glm::vec4(1.0f, 0.16f, 0.1f, 0.5f), 0, 0.5, 0.0, WorldData::K_GLOW);
}

// Lays a grid of RING_COLS by RING_ROWS quads around the origin, with an own height for each
// column, and sorts the quads into rock and snow.
void DistrictDressing::mountains() {
    engine::ParkMiller rng(RING_SEED);
    constexpr int C = RING_COLS, R = RING_ROWS;
    double peak[C + 1];
    for (int i = 0; i <= C; i++) {
        const double a = TAU * i / C;
        const double draw = rng.next();
        // Heights lie between 22 and 70. The factors 3.1 and 7.3 are not whole, so the waves do
        // not meet after a full turn; the copy after the loop hides that seam.
        peak[i] =
            22 + 26 * std::abs(std::sin(3.1 * a + 0.6)) + 14 * std::abs(std::sin(7.3 * a + 1.7)) + 8 * draw;
    }
    peak[C] = peak[0];  // closes the ring

    std::vector<glm::vec3> pos(static_cast<size_t>((C + 1) * (R + 1)));
    std::vector<double> share(pos.size());
    const auto id = [&](int i, int r) { return static_cast<size_t>(i * (R + 1) + r); };
    for (int i = 0; i <= C; i++) {
        const double a = TAU * (i % C) / C;  // column C sits exactly on column 0
        for (int r = 0; r <= R; r++) {
            const double t = static_cast<double>(r) / R;
            // The sine makes the slope steep at the foot and flat near the crest, where h reaches
            // the column's peak.
            const double h = peak[i] * std::sin(t * PI / 2);
            // The foot lies 70 m outside RING_R and the crest 18 m inside it, so the slope leans
            // in towards the city.
            const double rho = RING_R + 70 * (1 - t) - 18 * t;
            // Sinks the foot 2 m below zero, so the ring's lower edge is not at ground level.
            pos[id(i, r)] = glm::vec3(glm::dvec3(std::cos(a) * rho, h - 2, std::sin(a) * rho));
            share[id(i, r)] = h / peak[i];
        }
    }
    Tris rock, snow;
    for (int i = 0; i < C; i++)
        for (int r = 0; r < R; r++) {
            const size_t q0 = id(i, r), q1 = id(i + 1, r), q2 = id(i + 1, r + 1), q3 = id(i, r + 1);
            // Both upper corners have to be above the snow line, which swings between 0.50 and
            // 0.74 of the peak from column to column and so looks ragged.
            const bool snowy = std::min(share[q2], share[q3]) > 0.62 + 0.12 * std::sin(1.7 * i);
            Tris& to = snowy ? snow : rock;
            // Two triangles sharing the diagonal q0 to q2, written out as plain points because
            // Tris has no indices.
            for (size_t q : {q0, q2, q1, q0, q3, q2}) to.push_back(pos[q]);
        }
    emit("cut", rock, hex_rgb(0x2a3038), 0, 1.0, 0.0, WorldData::K_NONE, 20.0);
    emit("cut", snow, hex_rgb(0xc9d6e2), 0, 0.9, 0.0, WorldData::K_SNOW, 20.0);
}

}  // namespace zk
