// Window light spill: the lit windows of the lower two storeys throw soft patches of light onto
// the sidewalk and the street in front of them. The glass of every placed piece is grouped into
// facade cells of one bay and one storey; a stable hash of each cell decides whether it is lit
// and how warm its light is, so the same district lights the same windows on every run.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

#include "engine/gfx/multi_mesh.h"
#include "world/draw/district_builder.h"
#include "world/world_data.h"

namespace zk {

namespace {

// Turns window glass into light patches in three steps. _spill_cells adds one placed piece's glass
// triangles to shared cells, summing area, centre and extent. spill_entries then drops small and
// unlit cells and derives width, brightness and warmth from the rest, and _spill draws each entry
// as two instances of one quad. All pieces must be gathered before spill_entries runs, because a
// cell can collect glass from several pieces.
constexpr double TWO_STOREYS = 6.2;
constexpr double MIN_TRI_AREA = 0.02, MIN_CELL_AREA = 0.5;

// Glass triangles of a piece in its own frame, read once per kit id.
const std::vector<glm::vec3>& glass_of(const KitMesh& k) {
    static std::unordered_map<std::string, std::vector<glm::vec3>> cache;
    auto [it, fresh] = cache.try_emplace(k.id);
    if (fresh)
        if (auto g = k.data.find("glass"); g != k.data.end())
            for (uint32_t i : g->second.idx) it->second.push_back(g->second.pos[i]);
    return it->second;
}

}  // namespace

// Works in wrapping 32-bit arithmetic, so negative keys are fine. The outcome decides which
// windows are lit: changing a constant or a step relights the whole district.
uint32_t DistrictBuilder::_ihash(int64_t x, int64_t y, int64_t z) {
    uint32_t a = static_cast<uint32_t>(x) * 1664525u + 1013904223u;
    uint32_t b = static_cast<uint32_t>(y) * 1664525u + 1013904223u;
    uint32_t c = static_cast<uint32_t>(z) * 1664525u + 1013904223u;
    auto mix = [&] {
        a += b * c;
        b += c * a;
        c += a * b;
    };
    mix();
    // Multiplication carries only upwards, so this brings high bits down to the low ones, which
    // spill_entries reads.
    a ^= a >> 16;
    b ^= b >> 16;
    c ^= c >> 16;
    mix();
    return a ^ b ^ c;
}

void DistrictBuilder::_spill_cells(SpillCells& cells, const KitMesh& k, const glm::mat4& xform) {
    const std::vector<glm::vec3>& tris = glass_of(k);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const glm::dvec3 p0(xform * glm::vec4(tris[t], 1.0f)), p1(xform * glm::vec4(tris[t + 1], 1.0f)),
            p2(xform * glm::vec4(tris[t + 2], 1.0f));
        const glm::dvec3 c = (p0 + p1 + p2) / 3.0;
        const glm::dvec3 cr = glm::cross(p1 - p0, p2 - p0);
        const double area = 0.5 * glm::length(cr);
        // The area test also protects the division by area just below.
        if (c.y > TWO_STOREYS || area < MIN_TRI_AREA) continue;
        const glm::dvec3 un = cr / (2.0 * area);
        // Drops glass tilted more than about 17 degrees from upright. What passes has a clear
        // horizontal normal, so normalize never meets a zero vector.
        if (std::abs(un.y) > 0.3) continue;
        const glm::dvec2 n = glm::normalize(glm::dvec2(un.x, un.z));
        // Position along the facade: for a wall facing +z, n is (0, 1) and u is simply x.
        const double u = c.x * n.y - c.z * n.x;
        const auto col = static_cast<int64_t>(std::floor(u / RW));
        const auto storey = static_cast<int64_t>(std::floor(c.y / RH));
        // Eight compass directions. & 7 turns -1 into 7 and both -4 and 4 into 4, so the two ends
        // of atan2's range share one value.
        const int64_t dir =
            static_cast<int64_t>(std::lround(std::atan2(n.y, n.x) * 4.0 / 3.14159265358979323846)) & 7;
        // Distance along the normal to the nearest half metre: 3.2 gives floor(6.9) = 6. As dir is
        // 0 to 7, plane * 8 + dir keeps the two apart.
        const auto plane = static_cast<int64_t>(std::floor((c.x * n.x + c.z * n.y) * 2.0 + 0.5));
        const std::array<int64_t, 3> key{col, storey, plane * 8 + dir};
        auto [it, fresh] = cells.index.try_emplace(key, cells.list.size());
        if (fresh) {
            SpillCell cell;
            cell.key = key;
            cell.storey = static_cast<int>(storey);
            cell.n = n;
            cells.list.push_back(cell);
        }
        // Taken only after push_back, which may move the list; the index map stores positions for
        // the same reason.
        SpillCell& cell = cells.list[it->second];
        cell.area += area;
        cell.x += c.x * area;
        cell.z += c.z * area;
        for (const glm::dvec3& p : {p0, p1, p2}) {
            // Uses the cell's stored normal, not the triangle's, so all extents lie on one axis.
            const double pu = p.x * cell.n.y - p.z * cell.n.x;
            cell.u0 = std::min(cell.u0, pu);
            cell.u1 = std::max(cell.u1, pu);
        }
    }
}

std::vector<DistrictBuilder::SpillEntry> DistrictBuilder::spill_entries(const SpillCells& cells) {
    std::vector<SpillEntry> out;
    for (const SpillCell& c : cells.list) {
        if (c.area < MIN_CELL_AREA) continue;
        const uint32_t h = _ihash(c.key[0], c.key[1], c.key[2]);
        const bool ground = c.storey == 0;
        // The low byte decides: on the ground storey 0 to 209 are lit, elsewhere 0 to 147.
        if (static_cast<double>(h & 255u) / 255.0 >= (ground ? 0.82 : 0.58)) continue;
        SpillEntry e;
        e.x = c.x / c.area;
        e.z = c.z / c.area;
        e.n = c.n;
        e.width = std::clamp(c.u1 - c.u0, 0.8, RW);
        // 1.5 square metres of ground storey glass give 0.55 * 0.5 + 0.2 = 0.475; from 3 square
        // metres on it stays at 0.75.
        e.intensity = ground ? 0.55 * std::min(1.0, c.area / 3.0) + 0.2 : 0.16;
        // Reads the next byte, so warmth does not follow from the lit test.
        e.warmth = static_cast<double>((h >> 8) & 255u) / 255.0 < 0.55 ? 0.9 : 0.35;
        e.depth = ground ? 1.0 : 0.8;
        out.push_back(e);
    }
    return out;
}

void DistrictBuilder::_spill(DistrictNode& node, const SpillCells& cells) {
    const std::vector<SpillEntry> entries = spill_entries(cells);
    if (entries.empty()) return;
    auto quad = std::make_shared<engine::Mesh>();
    engine::MeshData q;
    // z runs from 0 to 1, not around 0, so scaling the length stretches the patch away from the
    // wall only.
    q.positions = {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 1}, {-0.5f, 0, 1}};
    q.indices = {0, 2, 1, 0, 3, 2};
    node.spill_mat =
        std::make_shared<engine::ShaderMaterial>(engine::Shader::load("world/shaders/spill.glsl"));
    node.spill_mat->render_priority = 2;
    quad->add_surface(std::move(q), node.spill_mat);
    auto mm = std::make_shared<engine::MultiMesh>();
    mm->mesh = quad;
    mm->use_custom_data = true;
    mm->set_instance_count(static_cast<int>(entries.size() * 2));
    struct Level {
        double y, len, factor, strength;
    };
    const Level levels[2] = {{WorldData::SIDEWALK_Y + 0.013, 2.8, 1.0, 0.55}, {0.012, 6.5, 0.45, 0.35}};
    engine::Aabb box;
    int i = 0;
    for (const SpillEntry& e : entries)
        for (const Level& l : levels) {
            const glm::vec3 at(static_cast<float>(e.x + e.n.x * 0.25), static_cast<float>(l.y),
                               static_cast<float>(e.z + e.n.y * 0.25));
            glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
            // Turns the quad's +z onto the window's normal; n.y holds the world z part.
            m = glm::rotate(m, static_cast<float>(std::atan2(e.n.x, e.n.y)), glm::vec3(0, 1, 0));
            // Longer patches are also wider: a 2 m window gives 2 * 1.704 = 3.4 m on the sidewalk
            // level and 2 * 2.37 = 4.7 m on the street level.
            m = glm::scale(m, glm::vec3(static_cast<float>(e.width * (1.2 + l.len * 0.18)), 1.0f,
                                        static_cast<float>(l.len * e.depth)));
            mm->set_instance_transform(i, m);
            mm->set_instance_custom_data(
                i, glm::vec4(static_cast<float>(e.intensity * l.factor), static_cast<float>(e.warmth),
                             static_cast<float>(l.strength), 0.0f));
            box.grow(at);
            i++;
        }
    // The box has only the patches' starting points so far. The margin covers their length of up
    // to 6.5 m, so they are not culled while still in view.
    box.lo -= glm::vec3(8.0f);
    box.hi += glm::vec3(8.0f);
    mm->set_custom_aabb(box);
    node.spill_node = std::make_shared<engine::MultiMeshInstance>();
    node.spill_node->multimesh = std::move(mm);
    node.spill_node->cast_shadow = false;
}

}  // namespace zk
