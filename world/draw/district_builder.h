#pragma once
// DistrictBuilder: makes the drawing of a battle's district from its filled contract (the layout
// and stage look held by the headless District): the city chunks merged from the kit pieces
// with their ground heights, cut boxes and far boxes, the city materials, the ground, and the
// sky, environment and sun, then hands it the stage's weather and the tier's render settings.
//
// Kit pieces and tables are read from the world content folder once per process and shared by
// every later build. district_city.cpp: the chunk merge, far boxes and ground raster.
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/json.h"
#include "world/draw/district_node.h"
#include "world/kit_mesh.h"
#include "world/kit_tables.h"

namespace zk {

class MeshBucket;

class DistrictBuilder {
  public:
    DistrictBuilder() = delete;

    static constexpr const char* GEN = "assets/gen/world/";
    static constexpr double CHUNK = 32.0;                                  // chunk edge, metres
    static constexpr std::string_view STREET_CAT = KitTables::CAT_STREET;  // marks street pieces

    // Draws `d` (filled: layout, contract, tier, q) with the stage look's weather. nullptr when
    // the kit cannot be read (no kit table, or none of its pieces), so the caller falls back to
    // a plainer drawing.
    static std::unique_ptr<DistrictNode> build(District& d, const StageLook& look,
                                               engine::RenderWorld* world = nullptr);

    // --- caches and steps, public for tests and tools ---
    // A world content file as JSON; an empty object when missing or unreadable (cached too).
    static const engine::Json& _json(const std::string& name);
    // A kit piece with bit 30 set in its material words; nullptr when missing (cached too).
    static const KitMesh* _kit(const std::string& id);
    static size_t kit_loads();  // kit files read so far in this process

    // Bit g+1 for each own direction g (+x, -x, +z, -z) that a yaw turns toward world -x or -z.
    static int _side_mask(double ry);
    // The list without the side runs in `mask`; `level` "lo", "bare" or "far".
    static std::vector<uint32_t> _cull_sides(const KitMesh& k, const std::string& cls,
                                             const std::string& level, const std::vector<uint32_t>& list,
                                             int mask);
    // Words and colours of a building's far box, once per kit id.
    struct BoxWords {
        uint32_t wall = 0, roof = 0;
        glm::vec4 wall_col{1.0f}, roof_col{0.8f, 0.8f, 0.8f, 1.0f};
    };
    static BoxWords _box_words(const KitMesh& k);
    static void _far_box(MeshBucket& b, const KitMesh& k, const glm::mat4& xform, uint32_t building_word);
    // Raises the raster cells under near-horizontal triangles below 0.6 m.
    static void _raster_ground(std::vector<float>& hg, int w, int h, const GroundRect& rect,
                               const KitVerts& v, const std::vector<uint32_t>& list, const glm::mat4& xform);
    // The placement transform: scale (s, s*sy, s), turn by ry, move to (x, 0, z).
    static glm::mat4 placement(const LayoutPlacement& p);
    // Tone 0..4 of a building, a function of its id alone.
    static int tone_of(int bid);

    // Two triangles of a quad, wound so that (b - a) x (c - a) points against the normal n.
    static void _quad(std::vector<glm::vec3>& P, std::vector<glm::vec3>& N, std::vector<glm::vec2>& T,
                      const glm::vec3 (&c)[4], const glm::vec3& n, const glm::vec2 (&t)[4]);

    // The outskirts ring: street squares and plain boxes around the city rectangle, up to the
    // land limit x (the harbour's quay). The same for every build of a district.
    struct OutskirtsBox {
        double x = 0, z = 0, w = 0, d = 0, h = 0, turn = 0;
        glm::vec3 colour{1.0f};
    };
    struct OutskirtsPlan {
        std::vector<glm::dvec2> streets;
        std::vector<OutskirtsBox> boxes;
    };
    static OutskirtsPlan outskirts_plan(const std::string& district_id, double land_x);
    // The ground disc, the harbour's water and the outskirts (the base and emergency dressing
    // meshes are not built yet).
    static void _dressing(District& d, DistrictNode& node, const std::function<int(const char*)>& layer);

    // Window light spill: facade cells of one bay and one storey gathered from the glass of the
    // placed pieces, then one instanced set of light patches for the lit ones.
    static constexpr double RW = 3.6, RH = 3.1;  // facade cell width and storey height
    struct SpillCell {
        std::array<int64_t, 3> key{};  // column, storey, plane x 8 + direction
        int storey = 0;
        glm::dvec2 n{0.0};  // facing (x, z) of the first triangle
        double area = 0, x = 0, z = 0;
        double u0 = 1e9, u1 = -1e9;
    };
    struct KeyHash {
        size_t operator()(const std::array<int64_t, 3>& k) const {
            return static_cast<size_t>(_ihash(k[0], k[1], k[2]));
        }
    };
    struct SpillCells {
        std::vector<SpillCell> list;  // in opening order
        std::unordered_map<std::array<int64_t, 3>, size_t, KeyHash> index;
    };
    struct SpillEntry {
        double x = 0, z = 0;
        glm::dvec2 n{0.0};
        double width = 0, intensity = 0, depth = 0, warmth = 0;
    };
    static uint32_t _ihash(int64_t x, int64_t y, int64_t z);
    static void _spill_cells(SpillCells& cells, const KitMesh& k, const glm::mat4& xform);
    static std::vector<SpillEntry> spill_entries(const SpillCells& cells);
    static void _spill(DistrictNode& node, const SpillCells& cells);

    // The street sprites of the layout, thinned by the quality record's "props_density".
    static void _sprites(District& d, DistrictNode& node);
    // The fountain of the city square: 300, 550 or 900 particles by tier, in four groups.
    static void _fountain(District& d, DistrictNode& node);
    static constexpr double PATCH_SIZE = 5.0;  // edge of a lamp-foot light patch, metres
    // The lamp glows: halos, pools, streaks and foot patches (nothing without lamp heads).
    static void _lamps(District& d, DistrictNode& node);

    // Falling rain drops: 2400 on desktops, 1500 on phones, 900 on the lowest tier's phones,
    // times 2.2 for "heavy" and 1.4 for "thunder".
    static int rain_drops(const std::string& kind, bool mobile, int tier);
    static constexpr double PUD_RES = 0.25;  // metres per texel of the puddle texture
    // The puddle texture over the minimap rectangle grown by 8 m, at most 2048 texels a side,
    // drawn once; sets pud_tex and pud_rect on the city materials.
    static void _puddle_bake(District& d, DistrictNode& node);

    // The chunk merge: fills the raster, cut boxes and the node's chunk lists. Runs without GL.
    static CityStats _city(District& d, DistrictNode& node, const engine::Json& kit_info);
};

}  // namespace zk
