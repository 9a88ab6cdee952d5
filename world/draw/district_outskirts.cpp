// What the district build adds beside the kit pieces: the wide ground disc, the harbour's sea
// plane, and the ring of plain blocks and streets around the city that only the far overview
// shows.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/park_miller.h"
#include "engine/gfx/mesh.h"
#include "world/draw/district_builder.h"
#include "world/draw/district_dressing.h"
#include "world/draw/mesh_bucket.h"
#include "world/world_data.h"

namespace zk {

namespace {

// Builds the district's surroundings as meshes and hangs them on a DistrictNode. outskirts_plan
// works out blocks and street tiles as plain numbers, from the district's city bounds and a fixed
// random seed. _dressing makes the ground, lets DistrictDressing add its part, makes the sea and
// then turns that plan into one mesh. The quay line shapes ground, sea and ring alike, and
// infinity stands for a district without one. _dressing reads the node's opaque material and noise
// texture, so both have to be set before it runs.
constexpr double DISC_R = 160.0;
constexpr int DISC_POINTS = 96;
constexpr double RING_R = 138.0;  // outskirts points farther from the origin are left out

// h runs from 0 to 1 across six sectors: i picks the sector and f is the place within it. For h =
// 0.1, i is 0 and f is 0.6, so red is v, blue is the lowest value p and green lies between. h must
// not be negative, since % keeps the sign of i.
glm::vec3 hsv(double h, double s, double v) {
    const double i = std::floor(h * 6.0), f = h * 6.0 - i;
    const double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (static_cast<int>(i) % 6) {
        case 0:
            return glm::vec3(v, t, p);
        case 1:
            return glm::vec3(q, v, p);
        case 2:
            return glm::vec3(p, v, t);
        case 3:
            return glm::vec3(p, q, v);
        case 4:
            return glm::vec3(t, p, v);
        default:
            return glm::vec3(v, p, q);
    }
}

// Scales each byte to 0..1 with no gamma step: 0xe8d8bc gives about (0.91, 0.85, 0.74).
glm::vec3 hex3(unsigned rgb) {
    return glm::vec3((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255) / 255.0f;
}

std::shared_ptr<engine::MeshInstance> instance_of(MeshBucket& b,
                                                  const std::shared_ptr<engine::ShaderMaterial>& mat) {
    auto mesh = std::make_shared<engine::Mesh>();
    b.commit(*mesh, glm::vec3(0.0f), false, MeshBucket::LOD_FAR, mat);
    auto mi = std::make_shared<engine::MeshInstance>();
    mi->mesh = std::move(mesh);
    mi->cast_shadow = false;
    return mi;
}

}  // namespace

// Walks a grid of 12 m cells. Random numbers are drawn only for cells that become blocks, so
// changing a skip test, the loop order or the number of draws reshapes the blocks that come after
// it.
DistrictBuilder::OutskirtsPlan DistrictBuilder::outskirts_plan(const std::string& district_id,
                                                               double land_x) {
    const DistrictDef& def = WorldData::district(district_id);
    const double x0 = def.city[0], x1 = def.city[1], z0 = def.city[2], z1 = def.city[3];
    engine::ParkMiller r(91);
    OutskirtsPlan plan;
    // The area is rounded outwards to whole cells: for x0 = -50, (-50 - 30) / 12 is -6.67 and gx0
    // becomes -7.
    const int gx0 = static_cast<int>(std::floor((x0 - 30) / 12)),
              gx1 = static_cast<int>(std::ceil((x1 + 30) / 12));
    const int gz0 = static_cast<int>(std::floor((z0 - 84) / 12)),
              gz1 = static_cast<int>(std::ceil((z1 + 84) / 12));
    for (int gx = gx0; gx <= gx1; gx++)
        for (int gz = gz0; gz <= gz1; gz++) {
            const double x = gx * 12.0, z = gz * 12.0;
            // x and z are the cell's centre, so x + 6 is its edge towards the sea. With an
            // infinite land_x the first test never holds.
            if (x + 6 > land_x || std::hypot(x, z) > RING_R) continue;
            if (x > x0 && x < x1 && z > z0 && z < z1) continue;
            // Each fourth column and each third row is street, which leaves groups of three by two
            // block cells. The remainder is 0 for negative multiples such as -4 too, so the
            // pattern continues across the origin.
            if (gx % 4 == 0 || gz % 3 == 0) {
                plan.streets.emplace_back(x, z);
                continue;
            }
            OutskirtsBox b;
            const double rw = r.next();
            b.w = 10.2 + rw * 1.6;
            const double rd = r.next();
            b.d = 10.2 + rd * 1.6;
            const double h1 = r.next();
            const double h2 = r.next();
            // Multiplying two draws favours low blocks: 0.5 and 0.5 give 7 + 0.25 * 13 = 10.25 m,
            // with 20 m as the limit.
            b.h = 7 + h1 * h2 * 13;
            const double cx = r.next();
            b.x = x + (cx - 0.5) * 0.4;
            const double cz = r.next();
            b.z = z + (cz - 0.5) * 0.4;
            const double t = r.next();
            // Whole quarter turns only: t = 0.6 gives floor(2.4) = 2, half a turn. The wall
            // texture coordinates in _dressing rely on walls that run along x or z.
            b.turn = std::floor(t * 4) * PI / 2;
            plan.boxes.push_back(b);
            if (r.next() < 0.55) {
                OutskirtsBox top;
                const double tx = r.next();
                // The upper block reaches at most 2 + 2.25 = 4.25 m from the cell's centre, and
                // the lower one at least 5.1 - 0.2 = 4.9 m, so it does not overhang.
                top.x = x + (tx - 0.5) * 4;
                const double tz = r.next();
                top.z = z + (tz - 0.5) * 4;
                const double tw = r.next();
                top.w = 2 + tw * 2.5;
                const double td = r.next();
                top.d = 2 + td * 2.5;
                const double th = r.next();
                // Measured from the ground, not from the lower roof: the upper block stands inside
                // the lower one and shows 0.8 to 2.2 m of itself.
                top.h = b.h + 0.8 + th * 1.4;
                plan.boxes.push_back(top);
            }
        }
    // Colours: two further draws per box, saturation first.
    for (OutskirtsBox& b : plan.boxes) {
        // Drawn after all the shapes, so a change here leaves the blocks' places and sizes alone.
        // The product with the hex colour is taken per channel.
        const double s = r.next();
        const double v = r.next();
        b.colour = hsv(0.1, 0.05 + s * 0.08, 0.68 + v * 0.24) * hex3(0xe8d8bc);
    }
    return plan;
}

void DistrictBuilder::_dressing(District& d, DistrictNode& node,
                                const std::function<int(const char*)>& layer) {
    const double land = d.layout && d.layout->dressing.qx ? *d.layout->dressing.qx : INFINITY;
    const auto& opaque = node.city_mats["opaque"];
    const uint32_t plain = KitWord::BIT;

    // Ground disc under the whole scene, cut straight at the quay.
    {
        MeshBucket g;
        std::vector<glm::vec3> P, N;
        std::vector<glm::vec2> T;
        auto point = [&](int i) {
            const double a = 2.0 * PI * i / DISC_POINTS;
            // Rim points beyond the quay are pulled back to x = land. With land = 50, a point at x
            // = 120 moves to 50 and keeps its z, so neighbours like it form a straight edge.
            return glm::vec3(static_cast<float>(std::min(DISC_R * std::sin(a), land)), -0.03f,
                             static_cast<float>(DISC_R * std::cos(a)));
        };
        for (int i = 0; i < DISC_POINTS; i++)
            for (const glm::vec3& p : {glm::vec3(0, -0.03f, 0), point(i + 1), point(i)}) {
                P.push_back(p);
                N.emplace_back(0, 1, 0);
                T.emplace_back(p.x / 4.0f, p.z / 4.0f);
            }
        g.add_tris(P, N, T, glm::vec4(hex3(0xb2a08c), 1.0f),
                   KitWord::material(layer("urban/concrete_raw_v3"), 0.95, 0, WorldData::K_WALK),
                   std::vector<uint32_t>(P.size(), plain));
        node.stats.tris_dressing += static_cast<int>(g.idx.size() / 3);
        // Lit by the sun like the buildings around it (only the street chunks go without).
        auto mi = instance_of(g, opaque);
        mi->cast_shadow = false;
        node.other_nodes.push_back(mi);
    }

    // The harbour's or the emergency district's set dressing.
    DistrictDressing::dress(d, node, layer);

    // The harbour's sea, 1.2 m beyond the quay.
    if (std::isfinite(land)) {
        MeshBucket w;
        // The plane is 420 m by 520 m. Subtracting the half width 210 from cx puts its near edge
        // at land + 1.2, and y keeps it below the ground disc.
        const float cx = static_cast<float>(land + 1.2 + 210.0), cz = 27.0f, y = -0.85f;
        std::vector<glm::vec3> P, N;
        std::vector<glm::vec2> T;
        const glm::vec3 c[4] = {{cx - 210, y, cz - 260},
                                {cx + 210, y, cz - 260},
                                {cx + 210, y, cz + 260},
                                {cx - 210, y, cz + 260}};
        const glm::vec2 t[4] = {{0, 0}, {42, 0}, {42, 52}, {0, 52}};
        _quad(P, N, T, c, glm::vec3(0, 1, 0), t);
        w.add_tris(P, N, T, glm::vec4(hex3(0x1f3442), 1.0f),
                   KitWord::material(layer("urban/glass_window_v1"), 0.05, 0, WorldData::K_WATER),
                   std::vector<uint32_t>(P.size(), plain));
        node.water_node = instance_of(w, opaque);
        node.water_node->cast_shadow = false;
        node.water_mat =
            std::make_shared<engine::ShaderMaterial>(engine::Shader::load("world/shaders/water.glsl"));
        if (node.noise_tex) node.water_mat->set_param("noise_tex", node.noise_tex);
        // The override takes the place of the opaque material that instance_of committed with the
        // mesh.
        node.water_node->material_override = node.water_mat;
        node.other_nodes.push_back(node.water_node);
    }

    // The outskirts ring, shown only in the far overview.
    const OutskirtsPlan plan = outskirts_plan(d.district_id(), land);
    MeshBucket o;
    std::vector<glm::vec3> P, N;
    std::vector<glm::vec2> T;
    const uint32_t wall_w = KitWord::material(layer("urban/plaster_beige_v2"), 0.9, 0, WorldData::K_WALL);
    const uint32_t roof_w = KitWord::material(layer("urban/roof_bitumen_v2"), 0.95, 0, WorldData::K_NONE);
    for (const OutskirtsBox& b : plan.boxes) {
        // Centring the block at half its height puts its foot at y = 0 and its roof at b.h.
        const glm::mat4 xf = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(b.x, b.h * 0.5, b.z)),
                                         static_cast<float>(b.turn), glm::vec3(0, 1, 0));
        const glm::vec3 hs(b.w * 0.5, b.h * 0.5, b.d * 0.5);
        const glm::mat3 rot(xf);
        // Six faces: +x, -x, +z, -z walls, the bottom with them, the roof alone.
        const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, 1, 0}};
        for (const glm::vec3& n : normals) {
            // u must not be parallel to n, or the cross product would vanish: walls take the y
            // axis, top and bottom the x axis.
            const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            const glm::vec3 v = glm::cross(n, u);
            glm::vec3 c[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; k++)
                c[k] = glm::vec3(xf * glm::vec4((n + u * su[k] + v * sv[k]) * hs, 1.0f));
            glm::vec2 t[4];
            // Along a wall only x or only z changes, so x + z advances in true metres: a 10.2 m
            // wall spans 2.55 repeats.
            for (int k = 0; k < 4; k++) t[k] = glm::vec2(c[k].x + c[k].z, c[k].y) / 4.0f;
            P.clear();
            N.clear();
            T.clear();
            const glm::vec3 wn = rot * n;
            _quad(P, N, T, c, wn, t);
            // Turning about y leaves the normal's y as it was, so only the top face passes.
            const bool roof = wn.y > 0.9f;
            o.add_tris(P, N, T, roof ? glm::vec4(hex3(0xa9b0b8), 1.0f) : glm::vec4(b.colour, 1.0f),
                       roof ? roof_w : wall_w, std::vector<uint32_t>(P.size(), plain));
        }
    }
    // The arrays still hold the last block face. They are emptied once here, and then all street
    // tiles gather in them for a single add_tris.
    P.clear();
    N.clear();
    T.clear();
    for (const glm::dvec2& s : plan.streets) {
        const float x = static_cast<float>(s.x), z = static_cast<float>(s.y);
        const glm::vec3 c[4] = {
            {x - 6, 0.01f, z - 6}, {x + 6, 0.01f, z - 6}, {x + 6, 0.01f, z + 6}, {x - 6, 0.01f, z + 6}};
        const glm::vec2 t[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
        _quad(P, N, T, c, glm::vec3(0, 1, 0), t);
    }
    if (!P.empty())
        o.add_tris(P, N, T, glm::vec4(hex3(0x9a9a9a), 1.0f),
                   KitWord::material(layer("urban/asphalt_worn_v2"), 0.95, 0, WorldData::K_ROAD),
                   std::vector<uint32_t>(P.size(), plain));
    node.outskirts_boxes = static_cast<int>(plan.boxes.size());
    node.outskirts_streets = static_cast<int>(plan.streets.size());
    // With neither blocks nor streets node.outskirts stays null, so code that shows the ring has
    // to check it.
    if (!o.is_empty()) {
        node.outskirts = instance_of(o, opaque);
        node.outskirts->visible = false;
        node.other_nodes.push_back(node.outskirts);
    }
}

}  // namespace zk
