#pragma once
// What the rest of the game reads of a city district: its play, camera, rally and minimap areas,
// obstacles as rectangles and rotated polygons, key sites, spawn, reinforcement and fire points,
// the police start points, lamp heads, ground heights, wetness, the building cutaway and the
// minimap image. Members other than the required ones are optional: their defaults say "not
// offered" (nullopt, an empty list, false), so a caller keeps its own fallback.
#include <array>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ground.h"
#include "engine/core/image_io.h"

namespace zk {

// A key site of the district.
struct DistrictSiteEntry {
    std::string id;       // "A", "B", "C" by position
    std::string name_fa;  // the stage look's name when it gives one, else the district's
    std::string name_en;
    glm::dvec3 pos{0.0};  // (x, 0, z)
    double radius = 6.0;
};

// Four ground corners of a rotated obstacle; the first edge runs along the obstacle's own x axis.
using ObstaclePoly = std::array<V2, 4>;

class DistrictContract {
  public:
    virtual ~DistrictContract() = default;

    virtual std::string district_id() const = 0;
    virtual GroundRect bounds() const = 0;  // the play area
    virtual std::optional<GroundRect> cam_limits() const { return std::nullopt; }
    virtual std::optional<GroundRect> rally() const { return std::nullopt; }
    virtual std::optional<GroundRect> minimap_rect() const { return std::nullopt; }
    virtual std::vector<GroundRect> obstacles() const = 0;  // axis-aligned
    virtual std::vector<ObstaclePoly> obstacle_polys() const { return {}; }
    virtual std::vector<DistrictSiteEntry> sites() const = 0;  // A, B, C
    virtual std::vector<glm::dvec3> spawns() const { return {}; }
    virtual std::vector<glm::dvec3> reinforce() const { return {}; }
    virtual std::vector<glm::dvec3> fire_spots() const { return {}; }
    virtual std::vector<glm::dvec3> police_start() const { return {}; }
    virtual std::vector<glm::dvec3> lamps() const { return {}; }

    // Walkable surface height at a ground point; never negative.
    virtual double ground_y(double /*x*/, double /*z*/) const { return 0.0; }

    // Wetness: has_wet() false means wet_at and add_wet_source are not offered.
    virtual bool has_wet() const { return false; }
    virtual int wet_at(double /*x*/, double /*z*/) const { return 0; }  // 0 dry, 1 damp, 2 soaked
    virtual void add_wet_source(glm::dvec3 /*pos*/, double /*radius*/, double /*ttl*/) {}

    // Hides the buildings between the camera target and the camera (none: show all).
    virtual void set_cutaway(glm::dvec3 /*focus*/, std::optional<glm::dvec3> /*cam_pos*/) {}
    // The minimap over minimap_rect (column 0 at the smallest x, row 0 at the smallest z), or
    // nullptr when not offered. Built on first request and kept.
    virtual const engine::ImageRGBA* minimap_image() { return nullptr; }
};

}  // namespace zk
