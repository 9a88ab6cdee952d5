#pragma once
// DistrictDressing: the district geometry the kit pieces do not provide, built in code from
// boxes, frustums, spheres and struts as flat-shaded triangles carrying the city meshes' material
// and building words, gathered in one mesh bucket per material class ("opaque", "cut", "blend").
//
// One instance per district build: the builder calls the district's dressing (harbour, or
// emergency then mountains), reads the buckets out and drops the instance. Every random draw
// comes from a generator local to the call, so the same layout gives the same geometry.
// district_dressing.cpp: primitives and emit; harbour_dressing.cpp; emergency_dressing.cpp.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "world/city_layout.h"
#include "world/draw/mesh_bucket.h"

namespace zk {

class District;
class DistrictNode;

class DistrictDressing {
  public:
    using Tris = std::vector<glm::vec3>;  // three corners per triangle
    using LayerFn = std::function<int(const char*)>;

    // Mountain ring: columns around, rows up, foot radius offset base, seed.
    static constexpr int RING_COLS = 180, RING_ROWS = 7;
    static constexpr double RING_R = 150.0;
    static constexpr uint32_t RING_SEED = 5;
    static constexpr uint32_t CONTAINER_SEED = 41, DRIFT_SEED = 91;

    // `layer`: texture layer name -> index, 0 for a name it does not know.
    explicit DistrictDressing(LayerFn layer);
    DistrictDressing(const DistrictDressing&) = delete;
    DistrictDressing& operator=(const DistrictDressing&) = delete;

    std::map<std::string, MeshBucket> buckets;  // class -> bucket, made on first use
    std::vector<std::string> order;             // classes in order of first use

    MeshBucket& bucket(const std::string& cls);
    int L(const char* name) const { return _layer ? _layer(name) : 0; }

    // Material word: layer, roughness, metalness, surface kind, the bucket flag bit.
    static uint32_t c0v(int layer, double rough, double metal, int kind);
    // Building word: building id, height fraction and rust (both 0..1), the flag bit.
    static uint32_t c1v(int bid, double height_frac, double rust);
    // Turn by ry about the vertical axis, then move to (x, y, z).
    static glm::mat4 T(double x, double y, double z, double ry = 0.0);

    // --- primitives: triangle corners, counter-clockwise seen from outside, moved by xf ---
    static Tris box(double w, double h, double d, const glm::mat4& xf);
    // Frustum on y from -h/2 (radius r1) to +h/2 (radius r0).
    static Tris cyl(double r0, double r1, double h, int seg, const glm::mat4& xf);
    static Tris sphere(double r, int seg, int rings, const glm::mat4& xf);
    // A cylinder of radius r whose axis runs from a to b.
    static Tris strut(const glm::dvec3& a, const glm::dvec3& b, double r, int seg = 5);

    // One emitted set: flat normals, texture coordinates by the dominant axis over S, the set's
    // own bottom-to-top height fraction on walls, winding reversed for the renderer.
    void emit(const std::string& cls, const Tris& tris, const glm::vec4& color, int layer, double rough,
              double metal, int kind, double S = 3.0, double rust = 0.0, int bid = 0);
    // emit into "opaque" with the paint finish.
    void paint(const Tris& tris, const glm::vec4& col, double rust, int bid = 0);

    // The harbour dressing; `bids` the extras' building ids ("crane0", "crane1", "ferry").
    void harbour(const LayoutDressing& d, const std::map<std::string, int>& bids);
    // The emergency dressing: planters, containers, radio mast, snow drifts.
    void emergency(const LayoutDressing& d);
    // The ring of mountains around the origin, into "cut".
    void mountains();

    // The seed of a planter's shrubs: low 16 bits of round(13 x + 7 z), 3 when those are 0.
    static uint32_t planter_seed(double x, double z);
    // The extras' building ids of a layout, by name.
    static std::map<std::string, int> extra_bids(const CityLayout& layout);

    // The district build's step: the harbour's or the emergency district's dressing (the base
    // has none), one mesh per non-empty class bucket added to the node's other meshes with the
    // city material of its class, a cut box (grown 1 m) per extra building in each bucket that
    // holds some of it. Returns the triangles added.
    static int dress(District& d, DistrictNode& node, LayerFn layer);

  private:
    LayerFn _layer;
};

// #rrggbb as a colour with alpha 1.
glm::vec4 hex_rgb(unsigned rgb);

}  // namespace zk
