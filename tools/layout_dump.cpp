// layout_dump: writes a district's generated layout as JSON and as a top-down PNG for review and
// for the golden layout files.
//
//   layout_dump [--district=base|emergency|harbour] [--out=DIR] [--ppm=N] [--kit=DIR [--kit-only]]
//
// Without --district all three are written, as DIR/layout_<id>.json and DIR/layout_<id>.png
// (DIR defaults to the current folder). --kit=DIR also writes the kit tables there; with
// --kit-only nothing else (the build uses this to put them into the content folder).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/image_io.h"
#include "engine/core/json.h"
#include "engine/core/user_files.h"
#include "world/city_layout.h"
#include "world/district.h"
#include "world/kit_tables.h"
#include "world/map_canvas.h"
#include "world/world_data.h"

namespace zk {
namespace {

using namespace map_legend;
constexpr Rgb PLAZA{0xa3, 0x9c, 0x90};
constexpr Rgb STRIPE{0xe8, 0xe8, 0xe0};
constexpr Rgb PROP{0xb0, 0x60, 0x3a};
constexpr Rgb FOUNTAIN{0x4a, 0x9a, 0xc8};
constexpr Rgb SHRUB{0x6f, 0x8f, 0x4c};
constexpr Rgb LITTER{0x9a, 0x90, 0x84};
constexpr Rgb LAMP{0xff, 0xe0, 0x70};
constexpr Rgb FIRE{0xff, 0x58, 0x10};
constexpr Rgb SITE{0xff, 0xd0, 0x20};
constexpr Rgb SPAWN{0xd0, 0x30, 0xc0};
constexpr Rgb REINFORCE{0x30, 0x70, 0xff};
constexpr Rgb POLICE{0x90, 0xc0, 0xff};
constexpr Rgb BOUNDS{0xff, 0xff, 0xff};

// A tile reaches 6 m either side of its centre, so 4.2 leaves a 1.8 m sidewalk on each side of a
// straight road.
constexpr double HALF_CARRIAGEWAY = 4.2;  // the rest of a 12 m road tile is sidewalk

// Colour of a ground point on a street piece, or nothing when the point is off the piece.
bool street_colour(const LayoutRoad& r, double x, double z, Rgb& out) {
    const double dx = x - r.x, dz = z - r.z;
    // The limits are tested along the world axes, before any rotation, so they fit a square piece
    // turned in quarter steps. On a miss out stays untouched, and the caller keeps its background
    // colour.
    if (std::abs(dx) >= 6 || std::abs(dz) >= 6) return false;
    if (r.id == "plaza_tile") {
        // Joints are 0.1 m wide and centred on each multiple of 2 m from the tile centre. The 0.05
        // shift does the centring: 1.97 m becomes 2.02, leaving 0.02, a joint; 1 m leaves 1.05,
        // plain paving.
        const bool joint =
            std::fmod(std::abs(dx) + 0.05, 2.0) < 0.1 || std::fmod(std::abs(dz) + 0.05, 2.0) < 0.1;
        out = joint ? SIDEWALK : PLAZA;
        return true;
    }
    const double c = std::cos(r.rot), s = std::sin(r.rot);
    // With rot at a quarter turn c is 0 and s is 1, so lx = -dz and lz = dx, and the road then
    // runs along world x.
    const double lx = dx * c - dz * s, lz = dx * s + dz * c;  // the piece's own frame; roads run along z
    bool carriageway = std::abs(lx) < HALF_CARRIAGEWAY;
    if (r.id == "road_intersection") carriageway = carriageway || std::abs(lz) < HALF_CARRIAGEWAY;
    // The through road along z is already covered; this adds one arm, on the piece's own +x side,
    // so turning the piece picks where the arm points.
    if (r.id == "road_t_junction") carriageway = carriageway || (lx > 0 && std::abs(lz) < HALF_CARRIAGEWAY);
    out = carriageway ? ROAD : SIDEWALK;
    // Stripes cover the first half of each metre out from the centre line: |lx| of 1.2 is painted,
    // 1.7 stays road. They span 3 m along the road.
    if (carriageway && r.id == "road_crosswalk" && std::abs(lz) < 1.5 && std::fmod(std::abs(lx), 1.0) < 0.5)
        out = STRIPE;
    return true;
}

// Paints in layers, each over the last: ground and streets, outline, obstacles, sprites, then the
// markers. Moving a block changes what hides what. The layout and minimap_rect() are dereferenced
// unchecked, so both must be present.
engine::ImageRGBA draw(District& d, double ppm) {
    const CityLayout& lay = *d.layout;
    const GroundRect area = *d.minimap_rect();
    MapCanvas map(area.x, area.z, static_cast<int>(area.w * ppm), static_cast<int>(area.d * ppm), ppm);
    // Without a qx value INF keeps the water test below false, so the background is all GROUND.
    const double qx = lay.dressing.qx ? *lay.dressing.qx : INF;

    for (int py = 0; py < map.img.h; ++py) {
        for (int px = 0; px < map.img.w; ++px) {
            const double x = map.px_x(px), z = map.px_z(py);
            Rgb c = x > qx + 1.2 ? WATER : GROUND;
            // The first piece in list order that covers the point wins, so order matters where
            // pieces overlap.
            for (const LayoutRoad& r : lay.roads)
                if (street_colour(r, x, z, c)) break;
            map.set(px, py, c);
        }
    }

    // Play area outline.
    const GroundRect b = d.bounds();
    // t runs along all four sides at once. The step moves half a pixel on the longer side, so the
    // line has no gaps: at 100 m and 4 pixels per metre it is 0.00125, or 0.125 m.
    for (double t = 0; t <= 1.0; t += 0.5 / (ppm * std::max(b.w, b.d))) {
        for (const V2& p : {V2(b.x + t * b.w, b.z), V2(b.x + t * b.w, b.z + b.d), V2(b.x, b.z + t * b.d),
                            V2(b.x + b.w, b.z + t * b.d)})
            map.set(static_cast<int>((p.x - area.x) * ppm), static_cast<int>((p.y - area.z) * ppm), BOUNDS);
    }

    for (const LayoutObstacle& o : lay.obstacles) {
        if (o.building) {
            map.fill_obox(o.cx, o.cz, o.hx, o.hz, o.c, o.s, 0.0, BUILDING_EDGE);
            // The second fill leaves an edge 1.5 pixels wide at any scale, since dividing by ppm
            // turns pixels into metres (0.375 m at 4).
            map.fill_obox(o.cx, o.cz, o.hx, o.hz, o.c, o.s, 1.5 / ppm, BUILDING);
        } else {
            map.fill_obox(o.cx, o.cz, o.hx, o.hz, o.c, o.s, 0.0, o.fountain ? FOUNTAIN : PROP);
        }
    }
    for (const LayoutSprite& s : lay.sprites) {
        const SpriteCfg cfg = WorldData::sprite_cfg(s.k);
        // A flat sprite with "tree" in its key falls through to the tests below, and ends as
        // LITTER if none match.
        if (s.k.find("tree") != std::string::npos && !cfg.flat)
            map.blend_disc(s.x, s.z, 1.1 * s.s, TREE, 0.8);
        else if (s.k.find("shrub") != std::string::npos || s.k.find("grass") != std::string::npos ||
                 s.k.find("weed") != std::string::npos || s.k == "fallen_leaves")
            map.blend_disc(s.x, s.z, 0.35 * s.s, SHRUB, 0.8);
        else
            map.blend_disc(s.x, s.z, 0.35 * s.s, LITTER, 0.8);
    }
    for (const glm::dvec3& l : d.lamps()) map.blend_disc(l.x, l.z, 0.3, LAMP, 1.0);
    for (const glm::dvec3& f : d.fire_spots()) map.blend_disc(f.x, f.z, 1.0, FIRE, 1.0);
    for (const glm::dvec3& p : d.police_start()) map.blend_disc(p.x, p.z, 0.25, POLICE, 1.0);
    for (const glm::dvec3& p : d.reinforce()) map.blend_disc(p.x, p.z, 1.5, REINFORCE, 1.0);
    for (const glm::dvec3& p : d.spawns()) map.blend_disc(p.x, p.z, 1.5, SPAWN, 1.0);
    for (const DistrictSiteEntry& s : d.sites()) {
        map.ring(s.pos.x, s.pos.z, s.radius - 0.4, 0.4, SITE);
        map.blend_disc(s.pos.x, s.pos.z, 0.5, SITE, 1.0);
    }
    // img is a member of a local, which a plain return would copy; the move hands over the pixels.
    return std::move(map.img);
}

// The stage look that plays in a district: the looks of stages 1 (base), 2 (harbour), 13 (emergency).
StageLook look_for(const std::string& id) {
    if (id == "harbour") return WorldData::look(5);
    if (id == "emergency") return WorldData::look(11);
    // Any other id lands here too, so a new district gets this look until it has its own branch.
    return WorldData::STAGE01_LOOK;
}

// Returns 0 or 1. The JSON goes first, so a failed PNG still leaves the new JSON behind.
int dump(const std::string& id, const std::string& out, double ppm) {
    auto d = District::make_headless(look_for(id), id);
    const std::string stem = out + "/layout_" + id;
    std::string err;
    if (!engine::write_file_atomic(stem + ".json", engine::dump_json(d->layout->to_dict(), 1) + "\n", &err)) {
        std::fprintf(stderr, "layout_dump: %s\n", err.c_str());
        return 1;
    }
    if (!engine::write_png(stem + ".png", draw(*d, ppm))) {
        std::fprintf(stderr, "layout_dump: cannot write %s.png\n", stem.c_str());
        return 1;
    }
    std::printf("%s: %zu placements, %zu obstacles, %zu sprites, %zu fires -> %s.json, %s.png\n", id.c_str(),
                d->layout->placements.size(), d->layout->obstacles.size(), d->layout->sprites.size(),
                d->layout->fires.size(), stem.c_str(), stem.c_str());
    return 0;
}

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
    using namespace zk;
    const engine::Args args(argc, argv);
    // Runs before --out and --district are looked at, so with --kit-only no output folder is made
    // and no district is checked. --kit-only does nothing without --kit.
    if (auto kit = args.value("kit")) {
        std::string err;
        if (!KitTables::write(*kit, &err)) {
            std::fprintf(stderr, "layout_dump: %s\n", err.c_str());
            return 1;
        }
        if (args.has("kit-only")) return 0;
    }
    const std::string out = args.value("out").value_or(".");
    // draw divides by ppm, so the lower limit also keeps zero out. Pixel count grows with its
    // square: 20 gives 25 times the pixels of the default 4.
    const double ppm = std::clamp(args.real_value("ppm").value_or(4.0), 0.5, 20.0);
    if (!engine::make_dirs(out)) {
        std::fprintf(stderr, "layout_dump: cannot make %s\n", out.c_str());
        return 1;
    }
    std::vector<std::string> ids{"base", "emergency", "harbour"};
    if (auto one = args.value("district")) {
        if (!WorldData::is_district(*one)) {
            std::fprintf(stderr, "layout_dump: unknown district '%s' (base, emergency or harbour)\n",
                         one->c_str());
            return 2;
        }
        ids = {*one};
    }
    int rc = 0;
    // One failed district does not stop the others; the exit code is 1 if any failed.
    for (const std::string& id : ids) rc |= dump(id, out, ppm);
    return rc;
}
