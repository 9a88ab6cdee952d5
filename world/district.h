#pragma once
// District: the headless half of the battle's city district. It holds the contract fields filled
// from a generated layout and the stage look, the ground-height raster, the building cutaway,
// the minimap image and the wetness model (timed patches, the water-cannon wet grid, rain and
// the noise mask). Whatever draws the city attaches a CityMaterialSink to receive the uniforms;
// without one everything still works, which is how the headless battle runs.
//
// district.cpp: contract, ground heights, cutaway, minimap. district_wetness.cpp: wetness,
// rain, render settings and the per-frame upkeep.
#include <array>
#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "world/city_layout.h"
#include "world/district_contract.h"
#include "world/stage_look.h"

namespace zk {

// Receives what the city materials need; every member is optional.
class CityMaterialSink {
  public:
    virtual ~CityMaterialSink() = default;
    virtual void set_cut(const std::array<int, 4>& /*cut_a*/, const std::array<int, 4>& /*cut_b*/) {}
    virtual void set_patches(const std::array<glm::vec4, 16>& /*patches*/) {}
    // The wet grid as bytes (row z, column x), refreshed at most four times a second.
    virtual void set_cannon_tex(const std::vector<uint8_t>& /*bytes*/, int /*w*/, int /*h*/) {}
    virtual void set_cannon_rect(const glm::vec4& /*rect*/) {}
    virtual void set_cannon_on(float /*on*/) {}
    virtual void set_rain(float /*rain_on*/) {}
};

// An axis-aligned 3D box.
struct Aabb {
    glm::dvec3 lo{0.0}, hi{0.0};
    bool contains(const glm::dvec3& p) const;
    // Does the segment a-b cross the box?
    bool hits_segment(const glm::dvec3& a, const glm::dvec3& b) const;
};

struct CutBox {
    int bid = 0;
    Aabb aabb;
};

// Render settings that follow from the device tier and quality record.
struct RenderSettings {
    bool wet_fx = true, normal_maps = true, interiors = true, vfog = false, far_lod = false,
         props_cull = false, lod = false, shadows = false, post = true, fog = true;
};

class District : public DistrictContract {
  public:
    static constexpr double HG_RES = 0.5;  // ground raster cell, metres
    static constexpr int MAX_PATCHES = 16;
    static constexpr int MAX_CUT = 8;

    District() = default;
    District(const District&) = delete;
    District& operator=(const District&) = delete;

    // The contract step: takes the layout and fills bounds to lamps from the district tables and
    // the stage look. The district id is the layout's.
    void fill(CityLayout layout, const StageLook& look);
    // A district of a stage without geometry: generates the layout from the built-in kit tables,
    // fills the contract, sets the rain and the render settings and creates the wet grid.
    static std::unique_ptr<District> make_headless(const StageLook& look, const std::string& district_id,
                                                   int tier = 2, const engine::Json& q = engine::Json());

    void set_sink(CityMaterialSink* sink) { _sink = sink; }

    // --- contract ---
    std::string district_id() const override { return _district_id; }
    GroundRect bounds() const override { return _bounds; }
    std::optional<GroundRect> cam_limits() const override { return _cam_limits; }
    std::optional<GroundRect> rally() const override { return _rally; }
    std::optional<GroundRect> minimap_rect() const override { return _minimap_rect; }
    std::vector<GroundRect> obstacles() const override { return _obstacles; }
    std::vector<ObstaclePoly> obstacle_polys() const override { return _obstacle_polys; }
    std::vector<DistrictSiteEntry> sites() const override { return _sites; }
    std::vector<glm::dvec3> spawns() const override { return _spawns; }
    std::vector<glm::dvec3> reinforce() const override { return _reinforce; }
    std::vector<glm::dvec3> fire_spots() const override { return _fire_spots; }
    std::vector<glm::dvec3> police_start() const override { return _police_start; }
    std::vector<glm::dvec3> lamps() const override { return _lamps; }
    double ground_y(double x, double z) const override;
    bool has_wet() const override { return true; }
    int wet_at(double x, double z) const override;
    void add_wet_source(glm::dvec3 pos, double radius, double ttl) override;
    void set_cutaway(glm::dvec3 focus, std::optional<glm::dvec3> cam_pos) override;
    const engine::ImageRGBA* minimap_image() override;

    // Splits layout obstacles: near-right-angle yaws become rectangles (half extents swapped at a
    // quarter turn), the rest polygons of their four corners.
    static void split_obstacles(const std::vector<LayoutObstacle>& in, std::vector<GroundRect>& rects,
                                std::vector<ObstaclePoly>& polys);

    // --- ground raster (filled by whatever builds the street geometry) ---
    // Takes w x h cells of HG_RES over the minimap rectangle; -1 marks uncovered cells.
    void set_ground_raster(std::vector<float> cells, int w, int h);
    int hg_w() const { return _hg_w; }
    int hg_h() const { return _hg_h; }

    // --- cutaway ---
    std::vector<CutBox> cut_boxes;
    const std::vector<int>& cut() const { return _cut; }

    // --- weather, render settings, per-frame upkeep ---
    void set_rain(const std::string& kind);  // "" dry, "drizzle", "thunder", "heavy", "after"
    bool rain_on() const { return _rain_on > 0.5; }
    bool falling() const { return _falling; }
    void init_debug();  // render settings from tier and q
    const RenderSettings& dbg() const { return _dbg; }
    void _init_cannon();  // the wet grid over cam_limits
    void set_noise(engine::ImageRGBA img) { noise_img = std::move(img); }
    // Per frame: patches age, the grid evaporates, the grid texture is refreshed.
    void update(double dt);

    // --- wetness state, readable for tests and tools ---
    struct Patch {
        V2 p;
        double r = 0, ttl = 0.1, age = 0;
    };
    const std::vector<Patch>& patches() const { return _patches; }
    bool has_grid() const { return _cannon_w > 0 && _cannon_h > 0; }
    int cannon_w() const { return _cannon_w; }
    int cannon_h() const { return _cannon_h; }
    float cannon_cell(int gx, int gz) const;
    const std::vector<uint8_t>& cannon_img() const { return _cannon_img; }
    // Bits: 1 road puddle, 2 sidewalk puddle, 4 damp spot.
    int _mask(double x, double z) const;

    std::optional<CityLayout> layout;
    engine::Json q = engine::Json::object();
    int tier = 2;
    bool mobile = false;  // a phone or tablet (fewer rain drops)
    engine::ImageRGBA noise_img;

  private:
    std::string _district_id = "base";
    GroundRect _bounds;
    std::optional<GroundRect> _cam_limits, _rally, _minimap_rect;
    double _map_ppm = 0;
    std::vector<GroundRect> _obstacles;
    std::vector<ObstaclePoly> _obstacle_polys;
    std::vector<DistrictSiteEntry> _sites;
    std::vector<glm::dvec3> _spawns, _reinforce, _fire_spots, _police_start, _lamps;

    std::vector<float> _hg;
    int _hg_w = 0, _hg_h = 0;
    float _hg_cell(double x, double z) const;  // raw cell, -1 outside or uncovered

    std::vector<int> _cut;
    std::optional<engine::ImageRGBA> _minimap;

    RenderSettings _dbg;
    double _rain_on = 0;
    bool _falling = false;
    std::vector<Patch> _patches;
    GroundRect _cannon_rect;
    int _cannon_w = 0, _cannon_h = 0;
    std::vector<float> _cannon;
    std::vector<uint8_t> _cannon_img;
    bool _cannon_dirty = false;
    double _cannon_t = 0, _evap_t = 0;

    CityMaterialSink* _sink = nullptr;

    float _cannon_at(double x, double z) const;  // the wet grid at a ground point, 0 outside
    void _paint(double x, double z, double r, double amount);
    void _push_patches();
    void _upload();
};

}  // namespace zk
