// Writes stand-in city kit pieces into a world content folder: kit/<id>.res for every piece of
// the kit tables (plain low-poly roads, buildings with windows, furniture and cars) and
// layers.json, in the game's kit format, so the district draws before the real art exists.
//
//   kit_gen --out=<assets/gen/world>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/args.h"
#include "engine/core/json.h"
#include "engine/core/user_files.h"
#include "engine/gfx/image.h"
#include "world/kit_mesh.h"
#include "world/kit_tables.h"
#include "world/world_data.h"

using namespace zk;
using engine::Json;

namespace {

// Texture layer names; the builder looks several of them up by name.
const char* const LAYERS[] = {
    "urban/asphalt_worn_v2",
    "urban/concrete_raw_v3",
    "urban/plaster_beige_v2",
    "urban/roof_bitumen_v2",
    "alley/T05_stone_pavers_plaza_v1",
    "alley/T01_cobblestone_v1",
    "urban/metal_rusted_burnt_v2",
    "urban/glass_window_v1",
    "urban/brick_red_v1",
    "urban/paint_white_v1",
    "nature/foliage_v1",
    "urban/car_paint_v1",
};
// The values index LAYERS by position: L_ASPHALT is 0 and L_CARPAINT is 11. main() writes LAYERS
// in the same order to layers.json, so a layer added or moved in one list must change in the other
// too, or the materials after it pick up the wrong texture.
enum Layer {
    L_ASPHALT,
    L_CONCRETE,
    L_PLASTER,
    L_ROOF,
    L_PAVERS,
    L_COBBLE,
    L_RUST,
    L_GLASS,
    L_BRICK,
    L_PAINT,
    L_FOLIAGE,
    L_CARPAINT
};

constexpr float STOREY = 3.1f, CELL = 3.6f;  // facade rhythm, as the light spill assumes
constexpr float CURB = static_cast<float>(WorldData::SIDEWALK_Y);

// One material class being built: vertices plus five side runs (0 kept, 1..4 = +x, -x, +z, -z).
struct ClassBuild {
    // Parallel arrays: quad() appends to all five for each vertex, so one index reads the same
    // vertex from each. The idx member stays empty here; put_class() fills it in a copy.
    KitVerts v;
    std::vector<uint32_t> runs[5];

    // A quad of four corners; wound so that (b - a) x (c - a) points against the normal, the
    // clockwise front faces of the game's content.
    void quad(const glm::vec3 (&p)[4], glm::vec3 n, const glm::vec2 (&uv)[4], glm::vec4 col, uint32_t word,
              int run = 0) {
        // Taken before the pushes, so the six indices below point at this quad's own four
        // vertices. Faces share no vertices because normals, UVs and colours differ from face to
        // face.
        const auto base = static_cast<uint32_t>(v.pos.size());
        for (int i = 0; i < 4; i++) {
            v.pos.push_back(p[i]);
            v.nrm.push_back(n);
            v.uv.push_back(uv[i]);
            v.col.push_back(col);
            v.c0.push_back(word);
        }
        // The corners must go around the perimeter, but may go either way, since the winding is
        // chosen here. A floor with edges +x then +z has cross product -y, against its +y normal,
        // and keeps 0,1,2. A +z wall with edges +x then +y gives +z, along its normal, and takes
        // the flipped row 0,2,1.
        const bool along = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), n) > 0.0f;
        const uint32_t order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
        for (uint32_t i : order[along ? 1 : 0]) runs[run].push_back(base + i);
    }

    // A box; its faces go to the run of their direction when `sided`, else all to run 0.
    void box(glm::vec3 lo, glm::vec3 hi, glm::vec4 col, uint32_t word, bool sided = false,
             bool bottom = false) {
        // Needs lo below hi on every axis: the normals below are fixed, so a swapped pair would
        // turn faces inward.
        const glm::vec3 s = hi - lo;
        auto face = [&](glm::vec3 o, glm::vec3 a, glm::vec3 b, glm::vec3 n, int run) {
            const glm::vec3 p[4] = {o, o + a, o + a + b, o + b};
            // UVs are edge lengths over 3, so the texture repeats every 3 units whatever the box
            // size; a 6 unit edge spans 0 to 2.
            const float la = glm::length(a) / 3.0f, lb = glm::length(b) / 3.0f;
            const glm::vec2 uv[4] = {{0, 0}, {la, 0}, {la, lb}, {0, lb}};
            quad(p, n, uv, col, word, sided ? run : 0);
        };
        face({hi.x, lo.y, lo.z}, {0, 0, s.z}, {0, s.y, 0}, {1, 0, 0}, 1);
        face({lo.x, lo.y, lo.z}, {0, 0, s.z}, {0, s.y, 0}, {-1, 0, 0}, 2);
        face({lo.x, lo.y, hi.z}, {s.x, 0, 0}, {0, s.y, 0}, {0, 0, 1}, 3);
        face({lo.x, lo.y, lo.z}, {s.x, 0, 0}, {0, s.y, 0}, {0, 0, -1}, 4);
        face({lo.x, hi.y, lo.z}, {s.x, 0, 0}, {0, 0, s.z}, {0, 1, 0}, 0);
        // The underside is left out by default because most boxes stand on the ground or on
        // another box. One that hangs in view from below has to ask for it.
        if (bottom) face({lo.x, lo.y, lo.z}, {s.x, 0, 0}, {0, 0, s.z}, {0, -1, 0}, 0);
    }

    // A flat top-only rectangle at height y.
    void flat(float x0, float z0, float x1, float z1, float y, glm::vec4 col, uint32_t word) {
        const glm::vec3 p[4] = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
        // UVs come from the position, not from the rectangle's own corner, so neighbouring
        // rectangles continue one pattern. A street tile's edges at -6 and 6 give -2 and 2, whole
        // repeats, so adjacent tiles join without a seam.
        const glm::vec2 uv[4] = {{x0 / 3, z0 / 3}, {x1 / 3, z0 / 3}, {x1 / 3, z1 / 3}, {x0 / 3, z1 / 3}};
        quad(p, {0, 1, 0}, uv, col, word);
    }

    // The list of all runs in order and its side-group table.
    void finish(std::vector<uint32_t>& list, SideGroups& groups) const {
        list.clear();
        // Running offsets, starting with 0: run r covers list entries groups[r] up to groups[r +
        // 1], and an empty run repeats the offset before it. One unsided box without a bottom has
        // 5 faces of 6 indices and gives 0, 30, 30, 30, 30, 30.
        groups.assign(1, 0);
        for (const auto& r : runs) {
            list.insert(list.end(), r.begin(), r.end());
            groups.push_back(static_cast<int>(list.size()));
        }
    }
};

glm::vec4 hex(unsigned rgb) {
    // Takes 0xRRGGBB, divides each byte by 255 with no gamma conversion, and sets alpha to 1.
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f};
}

uint32_t word(int layer, double rough, double metal, int kind) {
    // The packed word is stored on each vertex, so one ClassBuild can mix layers, roughness and
    // kinds.
    return KitWord::material(layer, rough, metal, kind);
}

// A sidewalk slab: top at the curb height and curb faces on its open sides.
void slab(ClassBuild& b, float x0, float z0, float x1, float z1) {
    b.box({x0, 0.0f, z0}, {x1, CURB, z1}, hex(0x9a958c), word(L_PAVERS, 0.8, 0, WorldData::K_WALK));
}

// Street pieces are 12 x 12 tiles centred on the origin, whatever size the table gives. Surfaces
// go to op and road markings to bl, which make_piece() stores as "opaque" and "blend".
void street(ClassBuild& op, ClassBuild& bl, const std::string& id) {
    const uint32_t road = word(L_ASPHALT, 0.85, 0, WorldData::K_ROAD);
    const glm::vec4 asphalt = hex(0x45474b);
    if (id == "plaza_tile") {
        op.flat(-6, -6, 6, 6, CURB, hex(0xa39a8c), word(L_PAVERS, 0.75, 0, WorldData::K_WALK));
        // Leaves before the asphalt is laid: the plaza is one paved sheet at curb height, with no
        // road under it.
        return;
    }
    op.flat(-6, -6, 6, 6, 0.0f, asphalt, road);
    const float w = 2.0f;  // sidewalk width
    // The road runs along z: sidewalks fill x -6 to -4 and 4 to 6, leaving a roadway 8 wide.
    if (id == "road_straight" || id == "road_crosswalk") {
        slab(op, -6, -6, -6 + w, 6);
        slab(op, 6 - w, -6, 6, 6);
    } else if (id == "road_t_junction") {
        // A full sidewalk closes the -x side, while the +x side keeps just its two corners, so the
        // side road leaves toward +x.
        slab(op, -6, -6, -6 + w, 6);
        slab(op, 6 - w, -6, 6, -6 + w);
        slab(op, 6 - w, 6 - w, 6, 6);
    } else {
        // Any street id not named above lands here and gets four 2 x 2 corner slabs, a crossing
        // open on all sides.
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const float x0 = sx < 0 ? -6 : 6 - w, z0 = sz < 0 ? -6 : 6 - w;
                slab(op, x0, z0, x0 + w, z0 + w);
            }
    }
    if (id == "road_crosswalk") {
        const uint32_t paint = word(L_PAINT, 0.6, 0, WorldData::K_PAINT);
        // Seven bars, starting at x = -3.6 and stepping 1.2 up to 3.6. The limit is 3.7 so that
        // rounding in the repeated addition can't drop the last one. The small height keeps the
        // paint from flickering against the asphalt at 0.
        for (float x = -3.6f; x < 3.7f; x += 1.2f)
            bl.flat(x, -1.5f, x + 0.6f, 1.5f, 0.012f, hex(0xe8e6e0), paint);
    } else if (id == "road_straight") {
        const uint32_t paint = word(L_PAINT, 0.6, 0, WorldData::K_PAINT);
        // Dashes start at z = -5, -1 and 3, each 2 long with gaps of 2. The last ends at 5 and the
        // next tile's first starts at 7 in this tile's terms, so the rhythm carries across tile
        // borders.
        for (float z = -5.0f; z < 5.0f; z += 4.0f)
            bl.flat(-0.08f, z, 0.08f, z + 2.0f, 0.012f, hex(0xd8d4c8), paint);
    }
}

// Wall tones of the stand-in buildings by kit id.
glm::vec4 wall_colour(const std::string& id) {
    // The first match wins, so an id holding both "brick" and "tower" gets the brick tone.
    // building() searches for "brick" as well to choose the wall layer, so the two tests should
    // stay alike.
    if (id.find("brick") != std::string::npos) return hex(0x9c5a44);
    if (id.find("stone") != std::string::npos) return hex(0xc8bca6);
    if (id.find("tower") != std::string::npos || id.find("office") != std::string::npos) return hex(0x9aa2a8);
    if (id.find("modern") != std::string::npos || id == "telecom_center") return hex(0xb4b8b6);
    if (id == "gov_building") return hex(0xd8ccb4);
    if (id == "military_base") return hex(0x7d7f62);
    if (id == "hospital") return hex(0xe4e2dc);
    const unsigned tones[] = {0xd2c0a0, 0xc4a88a, 0xb9ae9c, 0xd8c8ae, 0xa89888};
    // Picks a tone from the id, so a piece keeps its colour between runs of the same build. The
    // standard leaves std::hash to the library, so another toolchain may pick differently.
    return hex(tones[std::hash<std::string>{}(id) % 5]);
}

// The footprint is w by d, centred on x = 0 and on z = oz; h is the wall height. Walls and roof go
// to op, panes to gl.
void building(ClassBuild& op, ClassBuild& gl, const std::string& id, float w, float d, float h, float oz) {
    const float x0 = -w / 2, x1 = w / 2, z0 = oz - d / 2, z1 = oz + d / 2;
    // The fourth factor is 1 so that darkening the base leaves its alpha alone.
    const glm::vec4 wall = wall_colour(id), base = wall * glm::vec4(0.72f, 0.72f, 0.72f, 1.0f);
    const uint32_t wall_w =
        word(id.find("brick") != std::string::npos ? L_BRICK : L_PLASTER, 0.9, 0, WorldData::K_WALL);
    const uint32_t base_w = word(L_CONCRETE, 0.9, 0, WorldData::K_WALL);
    // The ground-floor band is 3.4 high but at most 40% of the building: h = 12 gives 3.4, h = 5
    // gives 2.0.
    const float band = std::min(3.4f, h * 0.4f);
    // Walls: a darker ground-floor band under the plaster, each side in its own run.
    auto side = [&](glm::vec3 o, glm::vec3 along, glm::vec3 n, int run) {
        const float L = glm::length(along);
        const glm::vec3 up(0, 1, 0);
        const glm::vec3 pb[4] = {o, o + along, o + along + up * band, o + up * band};
        const glm::vec2 ub[4] = {{0, 0}, {L / 3, 0}, {L / 3, band / 3}, {0, band / 3}};
        op.quad(pb, n, ub, base, base_w, run);
        const glm::vec3 pw[4] = {o + up * band, o + along + up * band, o + along + up * h, o + up * h};
        // V starts at band / 3, where the band below ended, so texture scale and height stay
        // continuous up the wall.
        const glm::vec2 uw[4] = {{0, band / 3}, {L / 3, band / 3}, {L / 3, h / 3}, {0, h / 3}};
        op.quad(pw, n, uw, wall, wall_w, run);
        // Windows: one per facade cell and storey above the ground floor, a shop front below on +z.
        const uint32_t glass = word(L_GLASS, 0.1, 0.2, WorldData::K_NONE);
        // Cells are stretched to fill the wall exactly: L = 10 gives 2 columns, each 5 wide. The
        // minimum of 1 gives a narrow wall one column and prevents a division by zero on the next
        // line.
        const int cols = std::max(1, static_cast<int>(L / CELL));
        const float cw = L / static_cast<float>(cols);
        // Panes sit 0.03 in front of the wall; in the same plane the two would flicker.
        const glm::vec3 dir = along / L, out = n * 0.03f;
        // A row is added while its top stays more than 0.4 below the roof. For h = 12 the band is
        // 3.4 and rows start at 4.1 and 7.2; the next, at 10.3, would end at 11.8, past the limit
        // of 11.6.
        for (float y = band + 0.7f; y + 1.5f < h - 0.4f; y += STOREY)
            for (int c = 0; c < cols; c++) {
                // An offset of 0.28 and a width of 0.44 leave 0.28 on the far side, so the window
                // is centred in its cell.
                const glm::vec3 a = o + out + dir * (cw * c + cw * 0.28f) + up * y;
                const glm::vec3 pg[4] = {a, a + dir * (cw * 0.44f), a + dir * (cw * 0.44f) + up * 1.5f,
                                         a + up * 1.5f};
                const glm::vec2 ug[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                gl.quad(pg, n, ug, hex(0x6f8496), glass, run);
            }
        // The band exceeds 2.5 when h is above 6.25; lower buildings get no shop front. The panes
        // end at 2.65, below the first window row, which starts 0.7 above the band.
        if (run == 3 && band > 2.5f)
            for (int c = 0; c < cols; c++) {
                const glm::vec3 a = o + out + dir * (cw * c + cw * 0.12f) + up * 0.35f;
                const glm::vec3 pg[4] = {a, a + dir * (cw * 0.76f), a + dir * (cw * 0.76f) + up * 2.3f,
                                         a + up * 2.3f};
                const glm::vec2 ug[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                gl.quad(pg, n, ug, hex(0x59666e), word(L_GLASS, 0.1, 0.2, WorldData::K_OFFICE), run);
            }
    };
    // Each wall starts at its left corner as seen from outside and runs right, so pane textures
    // are not mirrored. The run numbers must keep the order +x, -x, +z, -z that the side table
    // uses.
    side({x1, 0, z1}, {0, 0, -d}, {1, 0, 0}, 1);
    side({x0, 0, z0}, {0, 0, d}, {-1, 0, 0}, 2);
    side({x0, 0, z1}, {w, 0, 0}, {0, 0, 1}, 3);
    side({x1, 0, z0}, {-w, 0, 0}, {0, 0, -1}, 4);
    // Roof, with a low parapet box in run 0.
    op.flat(x0, z0, x1, z1, h, hex(0x5a5652), word(L_ROOF, 0.95, 0, WorldData::K_NONE));
    // The block is off centre, 0.35 w by 0.3 d, and rises 1.4 above the walls, so the piece's
    // upper bound is h + 1.4 rather than h.
    op.box({-w * 0.2f, h, oz - d * 0.2f}, {w * 0.15f, h + 1.4f, oz + d * 0.1f}, hex(0x8a8680),
           word(L_CONCRETE, 0.9, 0, WorldData::K_NONE));
}

void city_square(ClassBuild& op) {
    op.flat(-6, -6, 6, 6, 0.02f, hex(0xb0a694), word(L_PAVERS, 0.75, 0, WorldData::K_WALK));
    op.box({-2.2f, 0, -2.2f}, {2.2f, 0.45f, 2.2f}, hex(0xc8c0b0),
           word(L_CONCRETE, 0.7, 0, WorldData::K_WALL));
    // The water lies 0.02 above the basin's top at 0.45, since the basin is a solid box and a
    // lower sheet would be hidden inside it.
    op.flat(-1.9f, -1.9f, 1.9f, 1.9f, 0.47f, hex(0x3e6a80), word(L_GLASS, 0.05, 0, WorldData::K_WATER));
    op.box({-0.3f, 0.45f, -0.3f}, {0.3f, 1.6f, 0.3f}, hex(0xc8c0b0),
           word(L_CONCRETE, 0.7, 0, WorldData::K_WALL));
}

// Also the fallback for every category make_piece() doesn't name. The named shapes have fixed
// widths, and w and d matter just for the plain box at the end.
void furniture(ClassBuild& op, ClassBuild& cut, const std::string& id, float w, float d, float h) {
    const uint32_t metal = word(L_RUST, 0.5, 0.8, WorldData::K_METAL);
    const glm::vec4 grey = hex(0x4a4e52);
    if (id == "street_lamp") {
        // The lamp head follows WorldData::LAMP_HEAD, so moving that constant moves the mesh with
        // it. The arm runs from z = 0 to hz, which must therefore be positive.
        const float hy = static_cast<float>(WorldData::LAMP_HEAD[1]),
                    hz = static_cast<float>(WorldData::LAMP_HEAD[2]);
        op.box({-0.09f, 0, -0.09f}, {0.09f, hy + 0.3f, 0.09f}, grey, metal);
        op.box({-0.05f, hy + 0.2f, 0}, {0.05f, hy + 0.3f, hz}, grey, metal);
        op.box({-0.18f, hy - 0.05f, hz - 0.35f}, {0.18f, hy + 0.2f, hz + 0.2f}, hex(0xfff1c8),
               word(L_PAINT, 0.3, 0, WorldData::K_LAMP));
    } else if (id == "traffic_light") {
        // The post ends 0.2 inside the signal housing, so no gap shows between them. The height
        // must be above 1.2 for the housing to clear the ground.
        op.box({-0.07f, 0, -0.07f}, {0.07f, h - 1.0f, 0.07f}, grey, metal);
        op.box({-0.18f, h - 1.2f, -0.15f}, {0.18f, h, 0.15f}, hex(0x202224), metal);
    } else if (id == "planter_tree") {
        op.box({-0.6f, 0, -0.6f}, {0.6f, 0.5f, 0.6f}, hex(0x8c8478),
               word(L_CONCRETE, 0.9, 0, WorldData::K_NONE));
        op.box({-0.1f, 0.5f, -0.1f}, {0.1f, 2.2f, 0.1f}, hex(0x5a4634),
               word(L_CONCRETE, 0.9, 0, WorldData::K_NONE));
        // The crown goes to the cut class and asks for a bottom face, because it hangs 2.0 above
        // the ground and is seen from below. The trunk reaches 2.2, so it ends inside the crown; h
        // must be above 2.0.
        cut.box({-1.1f, 2.0f, -1.1f}, {1.1f, h, 1.1f}, hex(0x4f7a3a),
                word(L_FOLIAGE, 0.9, 0, WorldData::K_FOLIAGE), false, true);
    } else {
        const glm::vec4 c = id == "traffic_cone"     ? hex(0xe06a20)
                            : id == "jersey_barrier" ? hex(0xc8c4ba)
                                                     : hex(0x6c6a64);
        op.box({-w / 2, 0, -d / 2}, {w / 2, h, d / 2}, c, metal);
    }
}

glm::vec4 car_colour(const std::string& id) {
    // Colour words are tested before "police" and "wreck", so an id with both takes the named
    // colour. Moving a line changes which rule wins.
    if (id.find("red") != std::string::npos) return hex(0xa0282a);
    if (id.find("blue") != std::string::npos) return hex(0x2c4c8a);
    if (id.find("white") != std::string::npos || id == "ambulance") return hex(0xe2e2de);
    if (id.find("black") != std::string::npos || id.find("dark") != std::string::npos) return hex(0x26282c);
    if (id == "taxi") return hex(0xe0b21e);
    if (id.find("police") != std::string::npos) return hex(0x1e3a5c);
    if (id.find("wreck") != std::string::npos) return hex(0x3a302a);
    const unsigned tones[] = {0x8a8e92, 0x6a7480, 0x9a8c74, 0x58606a};
    return hex(tones[std::hash<std::string>{}(id) % 4]);
}

// The front of the vehicle is +z, where the single windscreen goes; the other sides get no glass.
void vehicle(ClassBuild& op, ClassBuild& gl, const std::string& id, float w, float d, float h) {
    const glm::vec4 c = car_colour(id);
    const uint32_t paint = word(L_CARPAINT, 0.35, 0.5, WorldData::K_METAL);
    const bool boxy = h > 2.0f;  // vans, buses and trucks: one tall body
    // A car with h = 1.5 gets a body up to 0.9 and a cabin from there to 1.5. Above h = 2.0 the
    // body takes the full height and no cabin is added.
    const float body = boxy ? h : h * 0.6f;
    op.box({-w / 2, 0.25f, -d / 2}, {w / 2, body, d / 2}, c, paint);
    // A dark, inset block fills the space between the ground and the body, which starts at 0.25
    // and has no underside of its own.
    op.box({-w / 2 + 0.1f, 0.0f, -d / 2 + 0.5f}, {w / 2 - 0.1f, 0.25f, d / 2 - 0.5f}, hex(0x1a1a1a),
           word(L_CONCRETE, 0.9, 0, WorldData::K_NONE));
    if (!boxy) op.box({-w / 2 + 0.12f, body, -d * 0.28f}, {w / 2 - 0.12f, h, d * 0.18f}, c, paint);
    // With h = 1.5 the windscreen spans 0.95 to 1.42 on the cabin front; with a boxy h = 3 it
    // spans 1.65 to 2.55 on the body front.
    const float y0 = boxy ? h * 0.55f : body + 0.05f, y1 = boxy ? h * 0.85f : h - 0.08f;
    const float zc = boxy ? d / 2 : d * 0.18f;
    const glm::vec3 p[4] = {{-w / 2 + 0.15f, y0, zc + 0.02f},
                            {w / 2 - 0.15f, y0, zc + 0.02f},
                            {w / 2 - 0.15f, y1, zc + 0.02f},
                            {-w / 2 + 0.15f, y1, zc + 0.02f}};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    gl.quad(p, {0, 0, 1}, uv, hex(0x30363c), word(L_GLASS, 0.05, 0.3, WorldData::K_NONE));
}

void put_class(KitMesh& k, const std::string& cls, const ClassBuild& b) {
    // A class without geometry gets no entry in any of the maps, so a piece lists just the classes
    // it uses.
    if (b.v.pos.empty()) return;
    KitVerts v = b.v;
    SideGroups g;
    // Fills v.idx and g together; the offsets in g are valid for this exact index order.
    b.finish(v.idx, g);
    k.idx_lo[cls] = v.idx;
    k.grp_lo[cls] = g;
    // The far list keeps the walls and roof; small details are few enough to keep too.
    k.idx_far[cls] = v.idx;
    k.grp_far[cls] = g;
    // The three totals grow by the same amount because each level of detail uses the same index
    // list. They add up over the piece's classes.
    k.tris += static_cast<int>(v.idx.size() / 3);
    k.tris_lo += static_cast<int>(v.idx.size() / 3);
    k.tris_far += static_cast<int>(v.idx.size() / 3);
    for (const glm::vec3& p : v.pos) {
        k.lo = glm::min(k.lo, p);
        k.hi = glm::max(k.hi, p);
    }
    // The move has to come last: the bounds loop above and the index copies still read v.
    k.data[cls] = std::move(v);
}

KitMesh make_piece(const std::string& id, const Json& info, const Json& foot) {
    KitMesh k;
    k.id = id;
    // The bounds start inside out so that the first vertex put_class() sees sets both ends.
    k.lo = glm::vec3(1e9f);
    k.hi = glm::vec3(-1e9f);
    const std::string cat = info.value("cat", std::string());
    const Json& size = info["size"];
    // The table's size must hold three numbers in the order x, z, y: width, depth, height.
    const float w = size[0].get<float>(), d = size[1].get<float>(), h = size[2].get<float>();
    // The second footprint number shifts a building along z; a missing or null entry means no
    // shift.
    const float oz = foot.is_array() && foot.size() >= 2 ? foot[1].get<float>() : 0.0f;
    ClassBuild op, cut, bl, gl;
    // The order of the tests matters: city_square is caught by id before the building category is
    // checked, so it can't be given walls and windows.
    if (cat == KitTables::CAT_STREET)
        street(op, bl, id);
    else if (id == "city_square")
        city_square(op);
    else if (cat == KitTables::CAT_BUILDING)
        building(op, gl, id, w, d, h, oz);
    else if (cat == KitTables::CAT_VEHICLE)
        vehicle(op, gl, id, w, d, h);
    else
        furniture(op, cut, id, w, d, h);
    put_class(k, "opaque", op);
    put_class(k, "cut", cut);
    put_class(k, "blend", bl);
    put_class(k, "glass", gl);
    return k;
}

// --- Street sprites: one atlas cell per key, simple painted shapes --------------------------

// One column of square cells, so the atlas's own size gives its layer count.
constexpr int SPRITE_COLS = 1, SPRITE_PX = 64;

// A key's position is its atlas layer and also sets its random seed. Reordering therefore changes
// both picture and table, which write_sprites() writes in the same run.
const char* const SPRITE_KEYS[] = {
    "plane_tree",        "young_street_tree", "cypress_tree",      "small_shrub",       "dry_shrub",
    "grass_clump",       "weed_cluster",      "fallen_leaves",     "cardboard_debris",  "tree_branch",
    "unrest_over_01",    "unrest_over_02",    "unrest_over_03",    "unrest_over_04",    "unrest_over_06",
    "unrest_over_08",    "unrest_over_10",    "unrest_over_12",    "unrest_debris_01",  "unrest_debris_02",
    "unrest_debris_08",  "unrest_debris_10",  "unrest_clutter_01", "unrest_clutter_02", "unrest_clutter_04",
    "unrest_clutter_05", "unrest_clutter_06", "unrest_clutter_10", "unrest_clutter_11", "unrest_debris_03",
    "unrest_debris_04",  "unrest_debris_05",  "unrest_debris_11",  "unrest_debris_12",  "unrest_fire_05",
    "unrest_fire_11",
};

// Shapes overwrite what is there without blending, so later calls cover earlier ones, and pixels
// outside every shape keep the atlas's clear background. The image is held by reference and must
// outlive the painter.
struct Painter {
    engine::Image& img;
    int ox, oy;  // cell origin; cell y runs downward from the top of the picture
    // An ellipse at cell coordinates 0..1 (v up), with a little shading toward its bottom.
    void blob(float cu, float cv, float ru, float rv, glm::vec3 c, unsigned seed = 0) {
        // Visits just this cell's pixels, so a shape that reaches past the cell is clipped instead
        // of spilling into the next sprite.
        for (int y = 0; y < SPRITE_PX; y++)
            for (int x = 0; x < SPRITE_PX; x++) {
                const float u = (x + 0.5f) / SPRITE_PX, v = 1.0f - (y + 0.5f) / SPRITE_PX;
                const float du = (u - cu) / ru, dv = (v - cv) / rv;
                const float r = du * du + dv * dv;
                const unsigned h =
                    (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u) ^ seed;
                // The cut-off varies per pixel between about 0.79 and 1, which frays the ellipse's
                // rim. The seed gives sprites of the same shape different edges.
                if (r > 1.0f - 0.25f * static_cast<float>(h % 7) / 7.0f) continue;
                // Shade runs from 0.5 at the bottom to 1.0 at the top, plus up to 0.08 of grain;
                // the clamp below catches bright colours pushed over 1.
                const float shade = 0.75f + 0.25f * dv + 0.1f * static_cast<float>(h % 5) / 5.0f;
                img.set_pixel(ox + x, oy + y, glm::vec4(glm::clamp(c * shade, 0.0f, 1.0f), 1.0f));
            }
    }
    void rect(float u0, float v0, float u1, float v1, glm::vec3 c) {
        for (int y = 0; y < SPRITE_PX; y++)
            for (int x = 0; x < SPRITE_PX; x++) {
                const float u = (x + 0.5f) / SPRITE_PX, v = 1.0f - (y + 0.5f) / SPRITE_PX;
                if (u >= u0 && u <= u1 && v >= v0 && v <= v1)
                    img.set_pixel(ox + x, oy + y, glm::vec4(c, 1.0f));
            }
    }
};

// Width over height of each sprite's picture, and its painting.
float paint_sprite(Painter& p, std::string_view k, unsigned seed) {
    const glm::vec3 leaf(0.3f, 0.45f, 0.22f), olive(0.45f, 0.46f, 0.26f), bark(0.36f, 0.27f, 0.2f);
    const glm::vec3 rubble(0.5f, 0.48f, 0.45f), char_(0.12f, 0.11f, 0.1f), crate(0.52f, 0.4f, 0.26f);
    if (k == "plane_tree" || k == "young_street_tree") {
        p.rect(0.46f, 0.0f, 0.54f, 0.45f, bark);
        // The crown is painted after the trunk and covers its top: it reaches down to 0.26, while
        // the trunk goes up to 0.45.
        p.blob(0.5f, 0.62f, 0.46f, 0.36f, leaf, seed);
        return k == "plane_tree" ? 0.8f : 0.6f;
    }
    if (k == "cypress_tree") {
        p.rect(0.47f, 0.0f, 0.53f, 0.15f, bark);
        p.blob(0.5f, 0.55f, 0.22f, 0.45f, leaf * 0.8f, seed);
        return 0.35f;
    }
    if (k == "small_shrub" || k == "grass_clump" || k == "weed_cluster") {
        p.blob(0.5f, 0.35f, 0.45f, 0.35f, k == "small_shrub" ? leaf : olive, seed);
        return 1.4f;
    }
    if (k == "dry_shrub") {
        p.blob(0.5f, 0.35f, 0.45f, 0.35f, glm::vec3(0.55f, 0.47f, 0.3f), seed);
        return 1.4f;
    }
    if (k == "fallen_leaves") {
        // 37 leaves 1 and 53 leaves 8 when divided by 9, so the nine leaves fall in nine different
        // columns and nine different rows. Centres lie between 0.2 and 0.76, which keeps each leaf
        // inside the cell.
        for (int i = 0; i < 9; i++)
            p.blob(0.2f + 0.07f * static_cast<float>((seed + i * 37) % 9),
                   0.2f + 0.07f * static_cast<float>((seed + i * 53) % 9), 0.07f, 0.05f,
                   glm::vec3(0.6f, 0.42f, 0.18f), seed + i);
        return 1.0f;
    }
    if (k == "tree_branch") {
        p.rect(0.1f, 0.45f, 0.9f, 0.55f, bark);
        p.blob(0.75f, 0.55f, 0.18f, 0.2f, leaf, seed);
        return 2.0f;
    }
    if (k == "cardboard_debris") {
        p.rect(0.2f, 0.25f, 0.8f, 0.75f, crate);
        return 1.0f;
    }
    if (k.find("fire") != std::string_view::npos) {
        p.blob(0.5f, 0.5f, 0.45f, 0.4f, char_, seed);
        return 1.0f;
    }
    if (k.find("clutter") != std::string_view::npos) {
        p.rect(0.1f, 0.0f, 0.55f, 0.6f, crate);
        p.rect(0.5f, 0.0f, 0.9f, 0.4f, crate * 0.8f);
        return 1.2f;
    }
    if (k.find("over") != std::string_view::npos) {
        p.rect(0.05f, 0.0f, 0.95f, 0.55f, glm::vec3(0.3f, 0.32f, 0.34f));
        p.rect(0.15f, 0.55f, 0.85f, 0.75f, glm::vec3(0.22f, 0.23f, 0.25f));
        return 1.6f;
    }
    // A key that matches no branch ends here too, so a new name without its own painting shows up
    // as rubble, with no error.
    p.blob(0.5f, 0.3f, 0.45f, 0.3f, rubble, seed);  // debris
    return 1.3f;
}

bool write_sprites(const std::string& out, std::string& err) {
    const int rows = static_cast<int>(std::size(SPRITE_KEYS));
    engine::Image atlas(SPRITE_COLS * SPRITE_PX, rows * SPRITE_PX);
    // Clears to transparent, since the painter touches just the pixels inside its shapes.
    atlas.fill(glm::vec4(0.0f));
    Json table = Json::object();
    int layer = 0;
    for (const char* k : SPRITE_KEYS) {
        // With one column the x origin stays 0 and layer 3 starts at row 192.
        Painter p{atlas, (layer % SPRITE_COLS) * SPRITE_PX, (layer / SPRITE_COLS) * SPRITE_PX};
        const float aspect = paint_sprite(p, k, static_cast<unsigned>(layer) * 2654435761u);
        table[k] = Json{{"aspect", aspect}, {"layer", layer}};
        layer++;
    }
    // The picture is written before its table, so a failed save returns with no new table
    // describing it.
    if (!atlas.save_png(out + "/sprites.png")) {
        err = "cannot write " + out + "/sprites.png";
        return false;
    }
    return engine::write_file_atomic(out + "/sprites.json", engine::dump_json(table, 1) + "\n", &err);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = engine::Args(argc, argv).value("out").value_or("");
    // Unlike a failed write, which returns 1, a missing --out returns 2, and nothing has been
    // written yet.
    if (out.empty()) {
        std::fprintf(stderr, "usage: kit_gen --out=<world content folder>\n");
        return 2;
    }
    // The folder must exist before the pieces are saved into it further down.
    if (!engine::make_dirs(out + "/kit")) {
        std::fprintf(stderr, "kit_gen: cannot make %s/kit\n", out.c_str());
        return 1;
    }
    std::string err;
    Json layers = Json::array();
    for (const char* l : LAYERS) layers.push_back(l);
    if (!engine::write_file_atomic(out + "/layers.json",
                                   engine::dump_json(Json{{"layers", layers}}, 1) + "\n", &err)) {
        std::fprintf(stderr, "kit_gen: %s\n", err.c_str());
        return 1;
    }
    if (!write_sprites(out, err)) {
        std::fprintf(stderr, "kit_gen: %s\n", err.c_str());
        return 1;
    }
    const Json& foot = KitTables::foot();
    for (const auto& [id, info] : KitTables::info().items()) {
        // Pieces without a footprint entry get a null Json, which make_piece() reads as no shift.
        auto f = foot.find(id);
        const KitMesh k = make_piece(id, info, f == foot.end() ? Json() : *f);
        // The first failed piece ends the run; pieces saved before it stay on disk, so the folder
        // can be left partly filled.
        if (!k.save(out + "/kit/" + id + ".res", &err)) {
            std::fprintf(stderr, "kit_gen: %s\n", err.c_str());
            return 1;
        }
    }
    return 0;
}
