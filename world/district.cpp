/*
 * Turns a generated CityLayout and a stage look into the fields the battle reads, and answers
 * ground height, cutaway and minimap queries from them. make_headless runs the sequence: build the
 * layout, fill the contract, then set up rain, wet grid and render settings. fill has to precede
 * height queries, because the raster is addressed relative to the minimap rectangle it sets.
 * ground_y and minimap_image share that raster, so it should be in place before the first minimap
 * request; the finished image is kept until the next fill.
 */
#include "world/district.h"

#include <algorithm>
#include <cmath>

#include "world/kit_tables.h"
#include "world/map_canvas.h"
#include "world/world_data.h"

namespace zk {

using engine::Json;

namespace {

using namespace map_legend;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Boxes

bool Aabb::contains(const glm::dvec3& p) const {
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Aabb::hits_segment(const glm::dvec3& a, const glm::dvec3& b) const {
    // Slab test over the segment's parameter range [0, 1].
    double t0 = 0.0, t1 = 1.0;
    for (int i = 0; i < 3; ++i) {
        const double d = b[i] - a[i];
        // A segment parallel to this slab has no crossing parameters, and dividing by d would give
        // huge or undefined values. Starting outside means a miss; starting inside puts no limit
        // on this axis.
        if (std::abs(d) < 1e-12) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        double ta = (lo[i] - a[i]) / d, tb = (hi[i] - a[i]) / d;
        if (ta > tb) std::swap(ta, tb);
        // t0 to t1 is the stretch inside the slabs handled so far. A segment from 0 to 8 against a
        // slab from 2 to 4 gives 0.25 to 0.5; once the stretch is empty, no later axis can restore
        // it.
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Contract

void District::split_obstacles(const std::vector<LayoutObstacle>& in, std::vector<GroundRect>& rects,
                               std::vector<ObstaclePoly>& polys) {
    for (const LayoutObstacle& o : in) {
        if (std::abs(o.s) < 0.001 || std::abs(o.c) < 0.001) {
            // With c and s as cosine and sine, one of them is near zero only at multiples of a
            // quarter turn. A half turn needs no swap, since the box is symmetric.
            const bool quarter = std::abs(o.c) < 0.001;
            const double hx = quarter ? o.hz : o.hx, hz = quarter ? o.hx : o.hz;
            rects.push_back(GroundRect{o.cx - hx, o.cz - hz, 2 * hx, 2 * hz});
            continue;
        }
        ObstaclePoly poly;
        const double corners[4][2] = {{-o.hx, -o.hz}, {o.hx, -o.hz}, {o.hx, o.hz}, {-o.hx, o.hz}};
        for (int i = 0; i < 4; ++i) {
            const double lx = corners[i][0], lz = corners[i][1];
            // Local +z maps to (s, c), matching yaws made with atan2(x, z). The corners go round
            // the box in order, so the polygon's edges do not cross.
            poly[static_cast<size_t>(i)] = V2(o.cx + lx * o.c + lz * o.s, o.cz - lx * o.s + lz * o.c);
        }
        polys.push_back(poly);
    }
}

// Takes the layout by value and moves it into the member at the end, so anything read from lay
// must come before that move. The containers are cleared first, which lets fill run again, and an
// unknown district id falls back to "base".
void District::fill(CityLayout lay, const StageLook& look) {
    _district_id = WorldData::is_district(lay.district) ? lay.district : std::string("base");
    const DistrictDef& row = WorldData::district(_district_id);
    _bounds = row.bounds_rect();
    _cam_limits = row.city_rect();
    _rally = row.rally_rect();
    _minimap_rect = row.map_rect();
    _map_ppm = row.map_ppm();

    _obstacles.clear();
    _obstacle_polys.clear();
    split_obstacles(lay.obstacles, _obstacles, _obstacle_polys);

    _sites.clear();
    const std::array<SiteName, 3>& names = WorldData::site_names(_district_id);
    static const char* const IDS[3] = {"A", "B", "C"};
    for (size_t i = 0; i < 3; ++i) {
        DistrictSiteEntry s;
        s.id = IDS[i];
        // A stage name replaces name_fa alone, and only where its entry exists and is not empty;
        // name_en stays with the district table.
        const bool named = i < look.site_names.size() && !look.site_names[i].empty();
        s.name_fa = named ? look.site_names[i] : std::string(names[i].fa);
        s.name_en = names[i].en;
        s.pos = glm::dvec3(row.sites[i].x, 0.0, row.sites[i].y);
        s.radius = WorldData::SITE_R;
        _sites.push_back(std::move(s));
    }

    _spawns.clear();
    if (!look.spawns.empty()) {
        for (const V2& p : look.spawns) _spawns.emplace_back(p.x, 0.0, p.y);
    } else {
        for (const V2& p : WorldData::SPAWNS_DEFAULT) _spawns.emplace_back(p.x, 0.0, p.y);
    }
    _reinforce.clear();
    for (const V2& p : row.reinforce) _reinforce.emplace_back(p.x, 0.0, p.y);
    _fire_spots.clear();
    for (const LayoutFire& f : lay.fires) _fire_spots.emplace_back(f.x, f.ground, f.z);

    // Two rows of six, then six more behind them.
    _police_start.clear();
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 6; ++i)
            _police_start.emplace_back((i - 2.5) * 0.72 + (r == 1 ? 0.36 : 0.0), 0.0, -1.2 - 0.95 * r);
    for (int i = 0; i < 6; ++i)
        _police_start.emplace_back(-3 + (i % 3) * 0.8, 0.0, -20 - std::floor(i / 3.0) * 0.95);

    _lamps = lay.lamps;
    layout = std::move(lay);
    _minimap.reset();
}

std::unique_ptr<District> District::make_headless(const StageLook& look, const std::string& district_id,
                                                  int tier, const Json& q) {
    auto d = std::make_unique<District>();
    d->tier = std::clamp(tier, 0, 2);
    d->q = q.is_object() ? q : Json{{"shadows", true}, {"props_density", 1.0}, {"fx", 2},
                                    {"post", true},    {"interiors", true},    {"water_reflect", true}};
    CityLayout lay(district_id, KitTables::info(), KitTables::foot());
    lay.build();
    d->fill(std::move(lay), look);
    d->set_rain(look.weather == "rain" ? look.rain_kind() : std::string());
    // Needs the camera limits that fill has just set, because the wet grid lies over them.
    d->_init_cannon();
    d->init_debug();
    return d;
}

// ---------------------------------------------------------------------------------------------
// Ground heights

void District::set_ground_raster(std::vector<float> cells, int w, int h) {
    // A size that does not match drops the old raster too, after which lookups return -1 and
    // ground_y gives 0.
    if (w <= 0 || h <= 0 || cells.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        _hg.clear();
        _hg_w = _hg_h = 0;
        return;
    }
    _hg = std::move(cells);
    _hg_w = w;
    _hg_h = h;
}

float District::_hg_cell(double x, double z) const {
    if (_hg_w == 0 || !_minimap_rect) return -1.0f;
    const double gx = std::floor((x - _minimap_rect->x) / HG_RES),
                 gz = std::floor((z - _minimap_rect->z) / HG_RES);
    // Written as a negated range test so that a NaN coordinate also returns -1 instead of reaching
    // the index.
    if (!(gx >= 0 && gx < _hg_w && gz >= 0 && gz < _hg_h)) return -1.0f;
    return _hg[static_cast<size_t>(gz) * static_cast<size_t>(_hg_w) + static_cast<size_t>(gx)];
}

double District::ground_y(double x, double z) const {
    return std::max(0.0f, _hg_cell(x, z));
}

// ---------------------------------------------------------------------------------------------
// Cutaway

void District::set_cutaway(glm::dvec3 focus, std::optional<glm::dvec3> cam_pos) {
    std::vector<int> hide;
    if (cam_pos) {
        const glm::dvec3 a(focus.x, 1.0, focus.z);
        for (const CutBox& box : cut_boxes) {
            // A box around the focus point itself is not hidden. Candidates are taken in cut_boxes
            // order, not by distance, until MAX_CUT is reached; without a camera position the list
            // stays empty and an earlier cut is lifted.
            if (box.aabb.contains(a)) continue;
            if (!box.aabb.hits_segment(a, *cam_pos)) continue;
            hide.push_back(box.bid);
            if (static_cast<int>(hide.size()) >= MAX_CUT) break;
        }
    }
    if (hide == _cut) return;
    _cut = std::move(hide);
    std::array<int, 4> cut_a{-1, -1, -1, -1}, cut_b{-1, -1, -1, -1};
    // The first four ids go to cut_a and the rest to cut_b, with -1 in unused slots. MAX_CUT must
    // not exceed the eight slots.
    for (size_t i = 0; i < _cut.size(); ++i) (i < 4 ? cut_a[i] : cut_b[i - 4]) = _cut[i];
    if (_sink) _sink->set_cut(cut_a, cut_b);
}

// ---------------------------------------------------------------------------------------------
// Minimap

const engine::ImageRGBA* District::minimap_image() {
    // The pointer refers to the district's own cached image and is no longer valid after the next
    // fill.
    if (_minimap) return &*_minimap;
    if (!_minimap_rect || _map_ppm <= 0) return nullptr;
    const DistrictDef& row = WorldData::district(_district_id);
    const double x0 = row.map[0], z0 = row.map[1], x1 = row.map[2], z1 = row.map[3], ppm = row.map[4];
    MapCanvas map(x0, z0, static_cast<int>((x1 - x0) * ppm), static_cast<int>((z1 - z0) * ppm), ppm);

    // Without a quay the limit is INF, so no pixel counts as water. In the harbour, with qx = 30,
    // water starts beyond x = 31.2.
    const double qx = layout && layout->dressing.qx ? *layout->dressing.qx : INF;
    for (int py = 0; py < map.img.h; ++py) {
        const double z = map.px_z(py);
        for (int px = 0; px < map.img.w; ++px) {
            const double x = map.px_x(px);
            Rgb c = GROUND;
            if (x > qx + 1.2) {
                c = WATER;
            } else {
                const float v = _hg_cell(x, z);
                // Covered cells up to 0.08 are road and higher ones sidewalk, while the -1 of
                // uncovered cells fails both tests and stays GROUND.
                if (v > 0.08f)
                    c = SIDEWALK;
                else if (v > -0.5f)
                    c = ROAD;
            }
            map.set(px, py, c);
        }
    }

    if (layout) {
        // Buildings with an edge 1.2 pixels wide, then trees blended over them.
        for (const LayoutObstacle& o : layout->obstacles) {
            if (!o.building) continue;
            // The edge colour fills the full box and the body is painted over it, so the order
            // matters. Dividing 1.2 by ppm turns pixels into metres.
            map.fill_obox(o.cx, o.cz, o.hx, o.hz, o.c, o.s, 0.0, BUILDING_EDGE);
            map.fill_obox(o.cx, o.cz, o.hx, o.hz, o.c, o.s, 1.2 / ppm, BUILDING);
        }
        for (const LayoutSprite& s : layout->sprites)
            if (s.k.find("tree") != std::string::npos) map.blend_disc(s.x, s.z, 1.1 * s.s, TREE, 0.75);
    }
    engine::ImageRGBA img = std::move(map.img);
    _minimap = std::move(img);
    return &*_minimap;
}

}  // namespace zk
