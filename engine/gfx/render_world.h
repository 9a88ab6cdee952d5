#pragma once
// What a view draws: mesh and multi-mesh instances, the sun, point lights and the environment.
// Game nodes own their instances (shared pointers) and add them to the world of their view.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gfx/gfx_types.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/multi_mesh.h"

namespace zk::engine {

constexpr uint32_t ALL_LAYERS = 0xFFFFFu;  // the 20 render layers

// Fields shared by mesh and multi-mesh instances.
struct InstanceBase {
    glm::mat4 transform{1.0f};
    bool visible = true;
    uint32_t layers = 1;  // render layer bits
    bool cast_shadow = true;
    bool shadow_only = false;  // drawn into shadow maps only, never seen in the view
    float lod_bias = 1.0f;  // below 1: coarser detail lists sooner
    // Drawn while the camera is at least vis_begin and less than vis_end metres from the
    // instance's origin; 0 means no limit on that side.
    float vis_begin = 0.0f, vis_end = 0.0f;
    float sort_offset = 0.0f;  // moves a transparent instance nearer (positive) in the sort
    DrawTag tag = DrawTag::Other;  // what it shows, for the frame's draw counts
    std::shared_ptr<Material> material_override;               // all surfaces
    std::vector<std::shared_ptr<Material>> surface_override;   // per surface, before the above
    // The material a surface is drawn with: per-surface override, whole override, the mesh's.
    std::shared_ptr<Material> material_for(int surface, const std::shared_ptr<Material>& mesh_material) const;
    bool in_visibility_range(float distance) const;
};

struct MeshInstance : InstanceBase {
    std::shared_ptr<Mesh> mesh;
};

struct MultiMeshInstance : InstanceBase {
    std::shared_ptr<MultiMesh> multimesh;
};

struct DirectionalLight {
    bool visible = true;
    glm::vec3 color{1.0f};  // sRGB
    float energy = 1.0f;
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // where the light travels
    uint32_t cull_mask = ALL_LAYERS;          // layers it lights
    bool shadows = false;
    float shadow_max_distance = 100.0f;
    float shadow_bias = 0.03f;
    float shadow_normal_bias = 0.05f;
    float shadow_split = 0.25f;  // first cascade's share of the range
    int shadow_splits = 2;       // cascades on the full path (the reduced path draws one)
    float shadow_blur = 1.0f;    // filter radius scale of the shadow edges
    float angular_size = 0.0f;   // degrees the light's disc spans: soft edges that widen with distance
};

struct PointLight {
    bool visible = true;
    glm::vec3 position{0.0f};
    glm::vec3 color{1.0f};  // sRGB
    float energy = 1.0f;
    float range = 5.0f;
    float attenuation = 1.0f;
    uint32_t cull_mask = ALL_LAYERS;
};

enum class ToneMap { Linear, Aces, Agx };

// Glow: the bright parts of the picture (above the threshold, after exposure) blurred over
// several halvings of the picture and laid over it.
struct GlowSettings {
    bool enabled = false;
    float intensity = 0.8f;      // the glow's weight when laid over the picture
    float strength = 1.0f;       // spread of the blur
    float bloom = 0.0f;          // share of the whole picture that glows, threshold or not
    float hdr_threshold = 1.0f;  // brightness above which a pixel glows
    float hdr_scale = 2.0f;      // how fast the glow grows above the threshold
    // Which halvings (1 = half size ... 5 = a 32nd) carry glow, and their weights.
    std::array<float, 5> levels{0.0f, 1.0f, 1.0f, 1.0f, 0.5f};
    enum class Blend { Additive, Screen, SoftLight };
    Blend blend = Blend::SoftLight;
};

// Brightness, contrast and saturation of the tone-mapped picture.
struct AdjustSettings {
    bool enabled = false;
    float brightness = 1.0f, contrast = 1.0f, saturation = 1.0f;
};

// Screen-space ambient occlusion: creases and contact darkened from the depth of the picture.
struct SsaoSettings {
    bool enabled = false;
    float radius = 1.0f;     // metres
    float intensity = 1.0f;
    float power = 1.5f;      // sharpening of the occlusion curve
    float detail = 0.5f;     // weight of a second, small-radius pass for fine creases
};

struct Environment {
    glm::vec3 background_color{0.0f};  // sRGB
    float background_energy = 1.0f;
    bool transparent_background = false;  // clear to alpha 0 (sub-views)
    glm::vec3 ambient_color{0.0f};  // sRGB; the sky half of the hemisphere
    // Light from below (the ground half of the hemisphere); unset: the ambient colour all round.
    std::optional<glm::vec3> ambient_ground_color;  // sRGB
    float ambient_energy = 1.0f;
    // Drawn behind everything in place of the flat background: its fragment stage gets the
    // view ray (zk_sky_dir) of each pixel.
    std::shared_ptr<Material> sky_material;
    ToneMap tonemap = ToneMap::Linear;
    float exposure = 1.0f;
    float white = 1.0f;
    bool fog_enabled = false;
    glm::vec3 fog_color{0.5f};  // sRGB
    float fog_energy = 1.0f;
    float fog_density = 1.0f;  // 0..1: share of the fog colour at and beyond fog_end
    float fog_begin = 10.0f;
    float fog_end = 100.0f;
    float fog_curve = 1.0f;
    GlowSettings glow;
    AdjustSettings adjust;
    SsaoSettings ssao;
};

class RenderWorld {
public:
    static constexpr int MAX_POINT_LIGHTS = 32;
    static constexpr int MAX_DIRECTIONAL_LIGHTS = 3;  // besides the sun

    void add(std::shared_ptr<MeshInstance> m) { meshes.push_back(std::move(m)); }
    void add(std::shared_ptr<MultiMeshInstance> m) { multimeshes.push_back(std::move(m)); }
    void add(std::shared_ptr<PointLight> l) { point_lights.push_back(std::move(l)); }
    void remove(const MeshInstance* m);
    void remove(const MultiMeshInstance* m);
    void remove(const PointLight* l);
    void clear();

    std::vector<std::shared_ptr<MeshInstance>> meshes;
    std::vector<std::shared_ptr<MultiMeshInstance>> multimeshes;
    std::vector<std::shared_ptr<PointLight>> point_lights;
    std::shared_ptr<DirectionalLight> sun;  // the one directional light that casts shadows
    // Further directional lights (key and rim lights of a preview); they cast no shadows.
    std::vector<std::shared_ptr<DirectionalLight>> directional_lights;
    std::shared_ptr<Environment> environment;
    double time = 0.0;  // seconds, given to shaders as zk_time
};

}  // namespace zk::engine
