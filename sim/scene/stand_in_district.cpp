/*
 * Turns the district into meshes once, in the constructor, and afterwards changes just visibility
 * and site colours. Ground, streets and props are merged into a few meshes, while each layout
 * building stays a separate instance and is entered in the district's cut boxes under an id that
 * apply_cut later takes back. Building therefore modifies the District passed in. Entering the
 * tree adds the instances to the render world and fills in a missing sun or environment; leaving
 * undoes both.
 */
#include "sim/scene/stand_in_district.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/material.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/view_3d.h"
#include "sim/gc.h"
#include "world/district.h"
#include "world/kit_tables.h"

namespace zk {

namespace {

constexpr double ROAD_CELL = 12.0;  // the layout's street grid
constexpr float GROUND_MARGIN = 40.0f;

const glm::vec4 GROUND{0.58f, 0.57f, 0.54f, 1.0f};  // pavement
const glm::vec4 ROAD{0.25f, 0.26f, 0.28f, 1.0f};
const glm::vec4 PROP{0.42f, 0.42f, 0.44f, 1.0f};
const glm::vec4 TREE{0.3f, 0.52f, 0.26f, 1.0f};
const glm::vec4 VEHICLE{0.55f, 0.22f, 0.2f, 1.0f};
const glm::vec4 FOUNTAIN{0.62f, 0.72f, 0.8f, 1.0f};
const glm::vec4 SITE_HELD{1.0f, 0.82f, 0.2f, 0.55f};
const glm::vec4 SITE_TAKEN{0.95f, 0.12f, 0.1f, 0.7f};

std::shared_ptr<engine::StandardMaterial> vertex_lit() {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->vertex_color_use_as_albedo = true;
    m->roughness = 0.9f;
    return m;
}

// Appends an oriented box standing on y0; (c, s) is the obstacle's rotation (own z = forward).
void add_box(engine::MeshData& out, double cx, double cz, double hx, double hz, double c, double s, double y0,
             double h, const glm::vec4& col) {
    // hx and hz are half sizes, while h is the full height.
    engine::MeshData b = engine::PrimitiveMesh::box(glm::vec3(hx * 2.0, h, hz * 2.0));
    b.colors.assign(b.positions.size(), col);
    // The box frame's x axis lies along (c, -s) and its z axis along (s, c) on the ground.
    glm::mat4 m(1.0f);
    // With c = 0 and s = 1 the box's x axis points along -z and its z axis along +x. The y column
    // stays untouched, so boxes remain upright.
    m[0] = glm::vec4(static_cast<float>(c), 0.0f, static_cast<float>(-s), 0.0f);
    m[2] = glm::vec4(static_cast<float>(s), 0.0f, static_cast<float>(c), 0.0f);
    // The mesh is centred on its origin, hence the lift by half the height to stand it on y0.
    m[3] = glm::vec4(static_cast<float>(cx), static_cast<float>(y0 + h * 0.5), static_cast<float>(cz), 1.0f);
    out.append(b, m);
}

// Building walls in a few plaster and concrete tones, fixed per building.
glm::vec4 building_tone(int i) {
    static const glm::vec4 tones[] = {{0.86f, 0.8f, 0.7f, 1.0f}, {0.78f, 0.72f, 0.64f, 1.0f},
                                      {0.7f, 0.68f, 0.66f, 1.0f}, {0.84f, 0.76f, 0.62f, 1.0f},
                                      {0.74f, 0.64f, 0.56f, 1.0f}};
    return tones[static_cast<size_t>(i) % std::size(tones)];
}

struct Piece {
    double h = 1.0;
    glm::vec4 col = PROP;
    bool building = false;
};

// Height and colour of each kit piece's blocking box, keyed by the box centre the layout put it at.
std::map<std::pair<long, long>, Piece> pieces_of(const CityLayout& L) {
    const engine::Json& info = KitTables::info();
    const engine::Json& foot = KitTables::foot();
    // Centres are compared in whole centimetres, because the layout's centre and the one worked
    // out below may differ in their last digits; 12.004 becomes 1200.
    auto key = [](double x, double z) { return std::pair<long, long>(std::lround(x * 100.0), std::lround(z * 100.0)); };
    std::map<std::pair<long, long>, Piece> out;
    int n = 0;
    for (const LayoutPlacement& p : L.placements) {
        auto f = foot.find(p.id);
        auto k = info.find(p.id);
        // A piece lacking a four-number footprint or an info record is left out, and its obstacle
        // then takes the fallback height and colour in build.
        if (f == foot.end() || !f->is_array() || f->size() < 4 || k == info.end()) continue;
        const double c = std::cos(p.ry), s = std::sin(p.ry);
        // The footprint's centre offset in the piece's own frame, scaled; it is rotated when the
        // key is made below.
        const double lx = (*f)[0].get<double>() * p.s, lz = (*f)[1].get<double>() * p.s;
        Piece piece;
        const engine::Json& size = (*k)["size"];
        // The third size entry serves as the height, at least 0.3. Without a usable size the
        // default of 1 stays.
        if (size.is_array() && size.size() >= 3) piece.h = std::max(0.3, size[2].get<double>() * p.s * p.sy);
        const std::string cat = (*k).value("cat", std::string());
        piece.building = cat == KitTables::CAT_BUILDING;
        if (piece.building) piece.col = building_tone(n++);
        else if (p.id.find("tree") != std::string::npos) {
            piece.col = TREE;
            piece.h = std::min(piece.h, 2.4);  // a low crown, so trees never hide the street
        }
        else if (cat == KitTables::CAT_VEHICLE) piece.col = VEHICLE;
        // Uses the same axes as add_box. A piece at (10, 20) with c = 0, s = 1 and offset (2, 0)
        // gets the centre (10, 18). A later piece with the same key replaces the earlier one.
        out[key(p.x + lx * c + lz * s, p.z - lx * s + lz * c)] = piece;
    }
    return out;
}

}  // namespace

StandInDistrict::StandInDistrict(District& district, engine::RenderWorld* world, bool sites_only)
    : Node(sites_only ? "SiteDiscs" : "District"),
      _world(world ? world : &engine::View3D::main().world),
      _sites_only(sites_only) {
    // With sites_only nothing is added to the cut boxes, and the building list and box count stay
    // empty.
    if (!sites_only) build(district);
    build_sites(district);
}

StandInDistrict::~StandInDistrict() = default;

void StandInDistrict::build(District& d) {
    auto lit = vertex_lit();
    // Wraps mesh data in an instance and records it in _meshes, the list that entering and leaving
    // the tree walk. Colour lives in the vertices, so one material serves all of them.
    auto mesh_of = [&](engine::MeshData data) {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->add_surface(std::move(data), lit);
        auto mi = std::make_shared<engine::MeshInstance>();
        mi->mesh = mesh;
        _meshes.push_back(mi);
        return mi;
    };

    // Ground over the camera limits and a margin, so no edge shows from the default views.
    const GroundRect area = d.cam_limits().value_or(d.bounds());
    // The margin counts on both sides: an area 100 wide gets a plane of 180. The plane is made
    // around the origin and moved to the area's middle below.
    engine::MeshData ground = engine::PrimitiveMesh::plane(
        glm::vec2(static_cast<float>(area.w) + 2.0f * GROUND_MARGIN, static_cast<float>(area.d) + 2.0f * GROUND_MARGIN));
    ground.colors.assign(ground.positions.size(), GROUND);
    const V2 mid = area.centre();
    for (glm::vec3& p : ground.positions) p += glm::vec3(mid.x, 0.0f, mid.y);
    mesh_of(std::move(ground))->cast_shadow = false;

    if (!d.layout) {
        // No layout: the contract's rectangles, all of one modest height.
        engine::MeshData boxes;
        for (const GroundRect& r : d.obstacles()) {
            // A rectangle's x and z are its corner, so half the size is added to reach the centre;
            // c = 1, s = 0 means no rotation. These boxes are merged, so the cutaway has no
            // buildings to hide here.
            add_box(boxes, r.x + r.w * 0.5, r.z + r.d * 0.5, r.w * 0.5, r.d * 0.5, 1.0, 0.0, 0.0, 3.0, building_tone(_boxes));
            _boxes++;
        }
        if (!boxes.positions.empty()) mesh_of(std::move(boxes));
    } else {
        const CityLayout& L = *d.layout;
        engine::MeshData roads;
        for (const LayoutRoad& r : L.roads) {
            engine::MeshData tile = engine::PrimitiveMesh::plane(glm::vec2(static_cast<float>(ROAD_CELL)));
            tile.colors.assign(tile.positions.size(), ROAD);
            // Lifted by 0.02 so the tiles don't flicker against the ground plane at y = 0.
            roads.append(tile, glm::translate(glm::mat4(1.0f), glm::vec3(r.x, 0.02f, r.z)));
        }
        if (!roads.positions.empty()) mesh_of(std::move(roads))->cast_shadow = false;

        const auto pieces = pieces_of(L);
        engine::MeshData boxes;
        for (const LayoutObstacle& o : L.obstacles) {
            Piece p;
            // A kit piece at the same centre wins, then the fountain. Otherwise the height follows
            // the shorter side: half sizes 0.5 and 2 give 1, while 2 and 3 give 4, cut to 2.6.
            if (auto it = pieces.find({std::lround(o.cx * 100.0), std::lround(o.cz * 100.0)}); it != pieces.end()) p = it->second;
            else if (o.fountain) p = Piece{1.0, FOUNTAIN, false};
            else p.h = std::clamp(std::min(o.hx, o.hz) * 2.0, 0.8, 2.6);  // props without a kit piece
            // The layout calls this a building but no building piece matched, so it gets a wall
            // tone and a height of at least 6.
            if (o.building && !p.building) {
                p.col = building_tone(_boxes);
                p.h = std::max(p.h, 6.0);
            }
            _boxes++;
            const double y0 = d.ground_y(o.cx, o.cz);
            if (!o.building) {
                // Props are never hidden one by one, so they share a mesh.
                add_box(boxes, o.cx, o.cz, o.hx, o.hz, o.c, o.s, y0, p.h, p.col);
                continue;
            }
            engine::MeshData one;
            add_box(one, o.cx, o.cz, o.hx, o.hz, o.c, o.s, y0, p.h, p.col);
            // The vertices are already in world space and the instance has no transform of its
            // own, so these bounds serve directly as the cut box.
            const engine::Aabb b = one.bounds();
            _buildings.push_back(mesh_of(std::move(one)));
            // The id is the list size after the push, so ids start at 1 and building 1 sits at
            // index 0. Reordering _buildings would make the cutaway hide the wrong ones.
            d.cut_boxes.push_back(CutBox{static_cast<int>(_buildings.size()), zk::Aabb{glm::dvec3(b.lo), glm::dvec3(b.hi)}});
        }
        if (!boxes.positions.empty()) mesh_of(std::move(boxes));
    }
}

// Site discs, each with its own colour.
void StandInDistrict::build_sites(const District& d) {
    for (const DistrictSiteEntry& s : d.sites()) {
        // One material per disc, as update_sites colours each separately.
        auto mat = std::make_shared<engine::UnshadedMaterial>();
        mat->color = SITE_HELD;
        mat->blend = true;
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->add_surface(engine::PrimitiveMesh::cylinder(static_cast<float>(GC::SITE_R), static_cast<float>(GC::SITE_R),
                                                          0.05f, 40),
                          mat);
        auto mi = std::make_shared<engine::MeshInstance>();
        mi->mesh = mesh;
        mi->cast_shadow = false;
        // The lift of 0.06 puts the disc above the street tiles at 0.02 where the ground is at 0.
        mi->transform = glm::translate(glm::mat4(1.0f), glm::vec3(s.pos.x, d.ground_y(s.pos.x, s.pos.z) + 0.06, s.pos.z));
        _sites.push_back(mi);
        _site_mats.push_back(mat);
    }
}

// Lasts until the next update_sites, which sets visibility again.
void StandInDistrict::hide_sites() {
    for (auto& s : _sites) s->visible = false;
}

void StandInDistrict::update_sites(const std::vector<Site>& sites) {
    // Sites and discs are matched by position, so the list must be in the order of the district's
    // sites. Extra entries on either side are skipped.
    for (size_t i = 0; i < _sites.size() && i < sites.size(); i++) {
        const Site& s = sites[i];
        _sites[i]->visible = !s.off;
        // A lost site shows the full taken colour whatever its progress. At progress 0.5 the alpha
        // is 0.625, halfway between 0.55 and 0.7.
        const float k = s.lost ? 1.0f : static_cast<float>(std::clamp(s.prog, 0.0, 1.0));
        _site_mats[i]->color = SITE_HELD + (SITE_TAKEN - SITE_HELD) * k;
    }
}

void StandInDistrict::apply_cut(const std::vector<int>& hidden_bids) {
    // Showing all first means the list is the complete hidden set, not a change to the last one;
    // an empty list brings every building back.
    for (auto& b : _buildings) b->visible = true;
    for (int id : hidden_bids)
        if (id >= 1 && id <= static_cast<int>(_buildings.size())) _buildings[id - 1]->visible = false;
}

int StandInDistrict::hidden_count() const {
    int n = 0;
    for (const auto& b : _buildings) n += b->visible ? 0 : 1;
    return n;
}

void StandInDistrict::_enter_tree() {
    for (auto& m : _meshes) _world->add(m);
    for (auto& m : _sites) _world->add(m);
    if (_sites_only) return;
    // Light the view when nothing else has.
    if (!_world->sun) {
        // Kept in _sun as well as in the world, so that leaving the tree can tell this light from
        // one set by others.
        _sun = std::make_shared<engine::DirectionalLight>();
        _sun->direction = glm::normalize(glm::vec3(-0.45f, -1.0f, -0.3f));
        _sun->color = {1.0f, 0.96f, 0.88f};
        _sun->energy = 1.6f;
        _sun->shadows = true;
        _sun->shadow_max_distance = 90.0f;
        _world->sun = _sun;
    }
    if (!_world->environment) {
        _env = std::make_shared<engine::Environment>();
        _env->background_color = {0.66f, 0.74f, 0.84f};
        _env->ambient_color = {0.62f, 0.66f, 0.74f};
        _env->ambient_energy = 0.55f;
        _env->tonemap = engine::ToneMap::Agx;
        _env->white = 8.0f;
        _world->environment = _env;
    }
}

void StandInDistrict::_exit_tree() {
    for (auto& m : _meshes) _world->remove(m.get());
    for (auto& m : _sites) _world->remove(m.get());
    // Cleared only if the world still holds our own object; a sun or environment put there since
    // then is left in place.
    if (_sun && _world->sun == _sun) _world->sun.reset();
    if (_env && _world->environment == _env) _world->environment.reset();
    // Dropping ours lets a later entry decide afresh whether the world needs them.
    _sun.reset();
    _env.reset();
}

}  // namespace zk
