// The harbour dressing: quay with bollards, fenders, railing and crane rails; stacked shipping
// containers; the gantry cranes; the passenger terminal and its boarding bridge; the ferry; the
// gate with its barrier. The emission order fixes the vertex order in the buckets.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/park_miller.h"
#include "world/draw/district_dressing.h"
#include "world/world_data.h"

namespace zk {

namespace {

using Tris = DistrictDressing::Tris;

// Appends one shape's vertices behind those already gathered, so that many boxes and struts can go
// out in a single emit or paint call with one material.
void add(Tris& to, const Tris& from) {
    to.insert(to.end(), from.begin(), from.end());
}

glm::vec4 rgba(double r, double g, double b, double a) {
    return glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                     static_cast<float>(a));
}

// One entry of the weighted colour table: a colour with weight 5 is five times as likely as one
// with weight 1.
struct ContainerColour {
    unsigned rgb;
    int weight;
};
constexpr ContainerColour CONTAINER_COLOURS[] = {
    {0x8e2a22, 5}, {0x6d2420, 2}, {0x1f4f8a, 4}, {0x223c5e, 3}, {0x4a86b8, 1}, {0x2e6a45, 3},
    {0x284a36, 1}, {0x8b9093, 3}, {0xd6d8d3, 2}, {0xc8641e, 2}, {0xb9a37a, 1},
};
// Must equal the sum of the weights above (5+2+4+3+1+3+1+3+2+2+1 = 27). Change it together with
// the table: a smaller total would starve the last entries, a larger one would send the surplus
// picks to the first colour.
constexpr int CONTAINER_WEIGHTS = 27;

}  // namespace

void DistrictDressing::harbour(const LayoutDressing& d, const std::map<std::string, int>& bids) {
    // Looks up the id that ties a part to its named building. A name that is not in the map gives
    // 0 and the part is still emitted.
    const auto bid_of = [&](const std::string& name) {
        auto it = bids.find(name);
        return it == bids.end() ? 0 : it->second;
    };
    const int galv = L("urban/metal_galvanized_v4");
    const int concrete = L("urban/concrete_raw_v3");
    const auto steel = [&](const Tris& t) {
        emit("opaque", t, hex_rgb(0xc3c9cf), galv, 0.38, 0.85, WorldData::K_METAL, 1.5);
    };
    const auto slab = [&](const Tris& t, int kind) {
        emit("opaque", t, hex_rgb(0xb4b6b6), concrete, 0.8, 0.0, kind, 3.0);
    };
    const auto roof = [&](const Tris& t) {
        emit("opaque", t, hex_rgb(0x7b8287), galv, 0.5, 0.6, WorldData::K_METAL, 4.0);
    };
    // Goes to the "blend" bucket with alpha 0.55, unlike the helpers around it, which emit into
    // "opaque".
    const auto glass = [&](const Tris& t) {
        emit("blend", t, rgba(0.24, 0.33, 0.38, 0.55), 0, 0.08, 0.5, WorldData::K_NONE, 3.0);
    };
    const auto warning = [&](const Tris& t) {
        emit("opaque", t, rgba(1.0, 0.16, 0.1, 0.5), 0, 0.5, 0.0, WorldData::K_GLOW, 3.0);
    };

    // Quay.
    if (d.qx) {
        // Everything on the quay is placed relative to this x. The long pieces are 146 deep and
        // centred on z = 27, so they run from z = -46 to 100.
        const double QX = *d.qx;
        emit("opaque", box(1.2, 2.2, 146, T(QX + 0.6, -0.95, 27)), hex_rgb(0x9a9b98),
             L("building/B03_limestone_ashlar_v3"), 0.85, 0.0, WorldData::K_WALL, 4.5);
        emit("opaque", box(0.9, 0.22, 146, T(QX - 0.25, 0.2, 27)), hex_rgb(0xc9c6bf),
             L("urban/curb_weathered_v1"), 0.75, 0.0, WorldData::K_NONE, 1.6);
        const int rubber = L("urban/rubber_worn_v1");
        // Sixteen bollards, from z = -42 to 93. Each fender sits 4.5 further on, halfway to the
        // next bollard, so the last one is at 97.5 and still on the quay.
        for (double z = -42; z < 100; z += 9) {
            paint(cyl(0.2, 0.26, 0.55, 10, T(QX - 0.55, 0.42, z)), hex_rgb(0x222324), 0.4);
            paint(cyl(0.32, 0.32, 0.1, 10, T(QX - 0.55, 0.72, z)), hex_rgb(0x222324), 0.4);
            emit("opaque", box(0.35, 1.4, 1.2, T(QX + 1.35, -0.55, z + 4.5)), hex_rgb(0x777777), rubber, 0.92,
                 0.0, WorldData::K_NONE, 1.2);
        }
        Tris posts;
        // The railing covers only z = -44 to 6: 23 posts, the last at 4.4, and two bars of length
        // 50 centred on -19 over the same stretch. Changing one range means changing the other.
        for (double z = -44; z < 6; z += 2.2) add(posts, box(0.07, 1.1, 0.07, T(QX - 1.1, 0.7, z)));
        steel(posts);
        Tris bars;
        for (double y : {0.75, 1.22}) add(bars, box(0.05, 0.05, 50, T(QX - 1.1, y, -19)));
        steel(bars);
    }

    // Shipping containers: one generator for the whole call, six draws per level.
    engine::ParkMiller rng(CONTAINER_SEED);
    for (const LayoutDressing::Container& c : d.containers) {
        // A stack of zero or less still gives one container.
        const int levels = c.stack > 0 ? c.stack : 1;
        for (int level = 0; level < levels; level++) {
            const double pick = rng.next();
            // Weighted choice: the draw is scaled to the weight total and the weights are taken
            // off until nothing is left. A draw of 0.5 gives 13.5, then 8.5, 6.5, 2.5 and -0.5, so
            // the fourth colour is taken.
            double k = pick * CONTAINER_WEIGHTS;
            // Stands in if the loop ends without a hit, for instance through rounding.
            unsigned rgb = CONTAINER_COLOURS[0].rgb;
            for (const ContainerColour& e : CONTAINER_COLOURS) {
                k -= e.weight;
                if (k <= 0) {
                    rgb = e.rgb;
                    break;
                }
            }
            const double shade_draw = rng.next();
            // Varies the brightness around the table colour; a draw of 0.5 gives a factor of 1.0.
            // The product also scales alpha, which is why alpha is set back to 1 afterwards.
            glm::vec4 shade = hex_rgb(rgb) * static_cast<float>(0.92 + 0.16 * shade_draw);
            shade.a = 1.0f;
            const double old_draw = rng.next();
            const bool old = old_draw < 0.17;
            // Drawn for old and newer containers alike, so the number of draws does not depend on
            // the result. With a draw of 0.5 an old container gets 0.775 rust and another one
            // 0.08.
            const double rust_draw = rng.next();
            const double rust = old ? 0.6 + 0.35 * rust_draw : 0.16 * rust_draw;
            // Dropping them would shift the sequence and change the colour and rust of the levels
            // that follow.
            rng.next();  // two draws kept for the record's pattern
            rng.next();

            // y is the underside of this level and Y the middle of the container. Level 1 has y =
            // 2.75 and Y = 4.03.
            const double y = 0.15 + 2.6 * level, Y = y + 1.28;
            // The parts below are laid out in the container's own space, with its length along x,
            // and X turns and moves them together.
            const glm::mat4 X = T(c.x, 0, c.z, c.yaw);
            const glm::vec4 frame(glm::vec3(shade) * 0.82f, 1.0f);
            // The frame of an old container is rustier than its panels, capped at 1: panels at
            // 0.95 would otherwise give 1.15.
            const double frame_rust = old ? std::min(1.0, rust + 0.2) : rust;
            paint(box(5.9, 2.4, 2.36, X * T(0, Y, 0)), shade, rust);
            Tris ribs;
            // Nineteen ribs on each long side, from -2.75 to about 2.74. The bound of 2.76 leaves
            // room for the rounding that the repeated addition builds up.
            for (double side : {-1.2, 1.2})
                for (double i = -2.75; i <= 2.76; i += 0.305)
                    add(ribs, box(0.15, 2.28, 0.06, X * T(i, Y, side)));
            paint(ribs, shade, rust);
            Tris fr;
            for (double sx : {-1.0, 1.0})
                for (double sz : {-1.0, 1.0}) add(fr, box(0.17, 2.55, 0.17, X * T(2.97 * sx, Y, 1.16 * sz)));
            for (double yy : {y + 0.1, y + 2.47}) {
                for (double sz : {-1.18, 1.18}) add(fr, box(6.06, 0.17, 0.1, X * T(0, yy, sz)));
                for (double sx : {-3.0, 3.0}) add(fr, box(0.1, 0.17, 2.44, X * T(sx, yy, 0)));
            }
            paint(fr, frame, frame_rust);
            // Four upright bars just outside the local -x end, where the body stops at -2.95. Here
            // age selects a fixed colour and rust instead of the drawn shade.
            Tris door;
            for (double zz : {-0.85, -0.3, 0.3, 0.85}) add(door, box(0.06, 2.25, 0.06, X * T(-3.07, Y, zz)));
            if (old)
                paint(door, hex_rgb(0x3b3b38), 0.8);
            else
                paint(door, hex_rgb(0x5c5f60), 0.25);
        }
    }

    // Crane rails.
    if (d.qx) {
        // The rails have fixed x positions; the quay's own x only decides whether they are drawn.
        Tris rails;
        for (double x : {18.6, 26.6}) add(rails, box(0.16, 0.12, 146, T(x, 0.2, 27)));
        steel(rails);
    }

    // Gantry cranes.
    static constexpr unsigned CRANE_COLOURS[3] = {0xe4ae1c, 0xb8382a, 0xe9e9e4};
    // The index does two jobs: it forms the lookup name ("crane0", "crane1") and selects the
    // colour, which repeats after three cranes. Reordering the list therefore changes both.
    for (size_t ci = 0; ci < d.cranes.size(); ci++) {
        const LayoutDressing::Crane& cr = d.cranes[ci];
        const double x = cr.x, z = cr.z, h = cr.height, ang = cr.jib;
        const int bid = bid_of("crane" + std::to_string(ci));
        // B0 is the foot of the jib and B1 its tip, 30 away. The angle lifts the jib in the x-y
        // plane and z stays put: with h = 20 and an angle of 0, B0 is (x + 2, 23.5, z) and B1 is
        // (x + 32, 23.5, z).
        const glm::dvec3 B0(x + 2, h + 3.5, z);
        const glm::dvec3 B1 = B0 + 30.0 * glm::dvec3(std::cos(ang), std::sin(ang), 0);

        for (double sx : {-3.5, 3.5})
            for (double sz : {-3.5, 3.5})
                paint(box(1.0, 0.7, 1.8, T(x + sx, 0.55, z + sz)), hex_rgb(0x3a3c3d), 0.65, bid);

        Tris main;
        for (double sx : {-3.5, 3.5})
            for (double sz : {-3.5, 3.5}) add(main, box(0.7, h, 0.7, T(x + sx, h / 2, z + sz)));
        for (double s : {-3.5, 3.5}) {
            add(main, box(8, 0.9, 0.8, T(x, h, z + s)));
            add(main, box(0.8, 0.9, 8, T(x + s, h, z)));
        }
        // Each brace leans from its leg at height 1 past the tower's centre line: with a = 3.5 it
        // starts at x + 3.5 and ends at x - 0.7, one below the top.
        for (double a : {-3.5, 3.5})
            for (double b : {-3.5, 3.5})
                add(main, strut({x + a, 1, z + b}, {x - 0.2 * a, h - 1, z + b}, 0.12));
        add(main, box(6, 4.2, 5, T(x, h + 2.6, z)));
        // Four chords: two lower ones, and two upper ones that start 1.5 above them and close to
        // 0.45 at the tip.
        for (double dz : {-0.9, 0.9})
            for (double lift : {0.0, 1.5})
                add(main, strut(B0 + glm::dvec3(0, lift, dz), B1 + glm::dvec3(0, 0.3 * lift, dz), 0.14, 4));
        // Lacing between the chords. Each diagonal crosses from z - 0.9 to z + 0.9, and its extra
        // rise shrinks along the jib as the chords converge: 1.3 at the foot, 0.78 at t = 0.4.
        for (double t = 0; t < 1; t += 0.08) {
            const glm::dvec3 P = B0 + (B1 - B0) * t, Q = B0 + (B1 - B0) * (t + 0.08);
            add(main, strut({P.x, P.y, z - 0.9}, {Q.x, Q.y + 1.3 * (1 - t), z + 0.9}, 0.06, 3));
        }
        add(main, strut({x - 1, h + 5, z}, {x - 10, h + 4, z}, 0.25));
        add(main, strut({x, h + 4.8, z}, {x, h + 11, z}, 0.25));
        // Two thin stays from the mast head, one to the jib tip and one to the short rear arm.
        // Using B1 keeps the first attached at any jib angle.
        add(main, strut({x, h + 11, z}, B1, 0.05, 3));
        add(main, strut({x, h + 11, z}, {x - 10, h + 4.4, z}, 0.05, 3));
        paint(main, hex_rgb(CRANE_COLOURS[ci % 3]), 0.3, bid);

        paint(box(2.2, 2.0, 2.2, T(x + 3.6, h + 1.8, z + 1.8)), hex_rgb(0xd6d2c8), 0.3, bid);
        paint(box(2.4, 2.2, 2.4, T(x - 10, h + 3, z)), hex_rgb(0x3a3d40), 0.35, bid);
        // The window band is 0.05 wider than the cab, so it stands 0.025 proud on each side
        // instead of sharing a plane with the wall.
        emit("opaque", box(2.25, 1.0, 2.25, T(x + 3.6, h + 2.2, z + 1.8)), hex_rgb(0x1b2730), 0, 0.1, 0.6,
             WorldData::K_NONE, 3.0, 0.0, bid);
        // The warning helper passes no building id, so the tip lamp has its own call.
        emit("opaque", sphere(0.25, 6, 4, T(B1.x, B1.y + 0.4, z)), rgba(1.0, 0.16, 0.1, 0.5), 0, 0.5, 0.0,
             WorldData::K_GLOW, 3.0, 0.0, bid);
    }

    // Passenger terminal.
    Tris posts;  // the canopy posts and the bridge piers share one steel set
    if (d.terminal) {
        const LayoutDressing::Terminal& t = *d.terminal;
        const double x = t.x, z = t.z, w = t.w, dd = t.d, h = t.h;
        slab(box(w + 1.2, 0.35, dd + 1.2, T(x, 0.32, z)), WorldData::K_WALK);
        // A glowing core 0.3 inside the glass on each side, which shows through the blended shell
        // as a lit interior. With h = 10 it fills 0.6 to 9.0 while the glass spans 0.5 to 9.7.
        emit("opaque", box(w - 0.6, h - 1.6, dd - 0.6, T(x, (h - 1.6) / 2 + 0.6, z)),
             rgba(1.0, 0.76, 0.48, 0.14), 0, 0.9, 0.0, WorldData::K_GLOW);
        glass(box(w, h - 0.8, dd, T(x, (h - 0.8) / 2 + 0.5, z)));
        slab(box(w - 0.4, 0.3, dd - 0.4, T(x, 0.52 * h, z)), WorldData::K_NONE);
        Tris mull;
        const double my = (h - 0.6) / 2 + 0.5;
        // Mullions stand every 2.5, starting at one corner. The 0.01 keeps the last one when the
        // width divides evenly: w = 20 gives nine, from -10 to 10. Other widths end in a narrower
        // bay.
        for (double s : {-1.0, 1.0})
            for (double ox = -w / 2; ox <= w / 2 + 0.01; ox += 2.5)
                add(mull, box(0.14, h - 0.6, 0.14, T(x + ox, my, z + s * dd / 2)));
        for (double s : {-1.0, 1.0})
            for (double oz = -dd / 2; oz <= dd / 2 + 0.01; oz += 2.5)
                add(mull, box(0.14, h - 0.6, 0.14, T(x + s * w / 2, my, z + oz)));
        add(mull, box(w + 1.7, 0.25, dd + 1.7, T(x, h - 0.25, z)));
        steel(mull);
        roof(box(w + 1.6, 0.5, dd + 1.6, T(x, h + 0.05, z)));
        roof(box(3.2, 1.0, 2.4, T(x - 0.3 * w, h + 0.8, z + 0.3 * dd)));
        roof(box(8, 0.3, 3.5, T(x, 3.4, z - dd / 2 - 1.9)));
        for (double s : {-3.6, 3.6}) add(posts, box(0.18, 3.3, 0.18, T(x + s, 1.75, z - dd / 2 - 3.4)));
    }

    // Boarding bridge, from the terminal's +x face to the ferry's -x side.
    if (d.terminal && d.ferry) {
        const LayoutDressing::Terminal& t = *d.terminal;
        // The span is the clear gap between the two faces: a terminal at x = -10 with w = 20 and a
        // ferry at x = 30 with w = 14 give 0 to 23. If the two touch or overlap, the span is not
        // positive and no bridge is built.
        const double x0 = t.x + t.w / 2, x1 = d.ferry->x - d.ferry->w / 2;
        const double Yb = 0.55 * t.h + 0.4, zb = t.z + 0.32 * t.d, span = x1 - x0;
        if (span > 0) {
            glass(box(span, 2.4, 2.6, T((x0 + x1) / 2, Yb + 1.2, zb)));
            slab(box(span, 0.3, 2.9, T((x0 + x1) / 2, Yb, zb)), WorldData::K_NONE);
            for (double f : {0.35, 0.8})
                for (double s : {-1.1, 1.1})
                    add(posts, box(0.35, Yb, 0.35, T(x0 + f * span, Yb / 2 - 0.4, zb + s)));
        }
    }
    // Has to follow both blocks above, since each may add to the set.
    steel(posts);

    // Ferry; the bow points to +z.
    if (d.ferry) {
        const LayoutDressing::Ferry& f = *d.ferry;
        const double x = f.x, z = f.z, w = f.w, Ln = f.L;
        // za is the stern end and zt the bow end. The hull boxes are Ln - 6 long and centred at z
        // - 3, so they start at za and leave the last 6 for the bow wedge.
        const double za = z - Ln / 2, zt = z + Ln / 2;
        const int bid = bid_of("ferry");
        paint(box(w, 3.2, Ln - 6, T(x, -0.3, z - 3)), hex_rgb(0x1d2a3c), 0.32, bid);
        paint(box(w, 3.4, Ln - 6, T(x, 3.0, z - 3)), hex_rgb(0xe3e5e4), 0.22, bid);
        // Corners 0 to 2 form the lower outline and 3 to 5 the deck outline, at the same heights
        // as the hull boxes' bottom (-1.9) and top (4.7). The deck tip reaches 1.2 further, which
        // rakes the stem.
        const glm::vec3 p[6] = {
            glm::vec3(glm::dvec3(x - w / 2, -1.9, zt - 6)),
            glm::vec3(glm::dvec3(x + w / 2, -1.9, zt - 6)),
            glm::vec3(glm::dvec3(x, -1.9, zt)),
            glm::vec3(glm::dvec3(x - w / 2, 4.7, zt - 6)),
            glm::vec3(glm::dvec3(x + w / 2, 4.7, zt - 6)),
            glm::vec3(glm::dvec3(x, 4.7, zt + 1.2)),
        };
        Tris bow;
        // Six triangles: bottom, deck and two for each side. The face towards the hull is left
        // open because the hull box closes it. They share one winding direction, so swapping two
        // indices would turn that face round.
        for (int i : {0, 2, 1, 3, 4, 5, 0, 3, 5, 0, 5, 2, 1, 2, 5, 1, 5, 4}) bow.push_back(p[i]);
        emit("cut", bow, hex_rgb(0xe3e5e4), galv, 0.5, 0.2, WorldData::K_PAINT, 2.4, 0.22, bid);
        paint(box(w + 0.05, 0.6, Ln - 6, T(x, 2.0, z - 3)), hex_rgb(0x2a5aa8), 0.15, bid);
        // Three stacked decks, each 2.6 higher, 0.8 narrower and a tenth of the ship's length
        // shorter than the one below. With Ln = 60 they are 37.2, 31.2 and 25.2 long. The top one
        // ends at 12.5, where the wheelhouse box starts.
        for (int k = 0; k < 3; k++) {
            const double dw = w - 1.2 - 0.8 * k, dl = Ln * (0.62 - 0.1 * k), dz = z - 0.04 * Ln + 1.5 * k;
            paint(box(dw, 2.6, dl, T(x, 4.7 + 2.6 * k + 1.3, dz)), hex_rgb(0xe8eae9), 0.12, bid);
            emit("opaque", box(dw + 0.04, 0.9, dl - 1, T(x, 4.7 + 2.6 * k + 1.5, dz)),
                 rgba(0.13, 0.19, 0.23, 0.04), 0, 0.15, 0.6, WorldData::K_LAMP, 3.0, 0.0, bid);
        }
        paint(box(w - 2.6, 2.2, 4, T(x, 13.6, z + 0.22 * Ln)), hex_rgb(0xe8eae9), 0.12, bid);
        emit("opaque", box(w - 2.5, 0.8, 4.05, T(x, 13.8, z + 0.22 * Ln)), hex_rgb(0x22303a), 0, 0.15, 0.6,
             WorldData::K_NONE, 3.0, 0.0, bid);
        paint(box(2.6, 4.5, 3.4, T(x, 14.5, za + 0.22 * Ln)), hex_rgb(0xe8eae9), 0.35, bid);
        paint(box(2.65, 1.0, 3.45, T(x, 16.4, za + 0.22 * Ln)), hex_rgb(0x2a5aa8), 0.2, bid);
        Tris boats;
        for (double s : {-1.0, 1.0})
            for (int k = 0; k < 4; k++)
                add(boats, box(0.9, 0.9, 3.4, T(x + s * (w / 2 - 0.2), 8.2, z - 0.18 * Ln + 4.2 * k)));
        paint(boats, hex_rgb(0xe07a1f), 0.1, bid);
        paint(box(w - 2, 3.4, 0.3, T(x, 1.6, za - 0.15)), hex_rgb(0x1d2a3c), 0.32, bid);
    }

    // Gate with its barrier.
    if (d.gate) {
        const double x = d.gate->x, z = d.gate->z;
        paint(box(2.6, 2.6, 2.4, T(x, 1.45, z)), hex_rgb(0xa9adb0), 0.35);
        emit("opaque", box(2.65, 1.0, 2.45, T(x, 1.85, z)), rgba(0.1, 0.14, 0.17, 0.12), 0, 0.15, 0.6,
             WorldData::K_LAMP);
        roof(box(3.2, 0.25, 3.0, T(x, 2.9, z)));
        Tris red, white;
        // The arm is built from pieces 0.6 long: an arm of 2 gives four, at 0, 0.6, 1.2 and 1.8,
        // and an arm of 0 gives none.
        for (double a = 0; a < d.gate->arm; a += 0.6) {
            // a is a running sum and may land just under a multiple of 0.6. Rounding keeps the
            // piece number exact, where truncation could repeat a colour.
            const long seg = std::lround(a / 0.6);
            add(seg % 2 == 0 ? red : white, box(0.6, 0.12, 0.12, T(x + 2.2 + a, 1.15, z - 1.4)));
        }
        paint(red, hex_rgb(0xc8262b), 0.15);
        paint(white, hex_rgb(0xeeeeee), 0.15);
        warning(sphere(0.1, 6, 4, T(x + 1.9, 1.3, z - 1.4)));
    }
}

}  // namespace zk
