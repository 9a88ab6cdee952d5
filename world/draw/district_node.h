#pragma once
// DistrictNode: the drawn half of the battle's city district, the node "District" of the game
// scene. It holds the city chunk meshes, the four city materials, the ground, the sun and the
// environment, and drives them from the headless District it draws (contract, cutaway, rain):
// light presets, rain, render settings by tier, and the per-frame wind, fog range and shadow
// range. DistrictBuilder makes it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/sub_view.h"
#include "engine/gfx/texture.h"
#include "engine/scene/node.h"
#include "world/district.h"
#include "world/draw/district_light.h"

namespace zk {

class StreetFires;

// Build statistics (diagnostics only).
struct CityStats {
    int chunks = 0;
    int tris = 0, tris_lo = 0, tris_far = 0;
    std::map<std::string, std::array<int, 3>> per_class;  // class (or "box") -> full, reduced, far
    int far_boxes = 0;
    int tris_dressing = 0;
    double ms_layout = 0, ms_merge = 0, ms_total = 0;
};

class DistrictNode : public engine::Node, public CityMaterialSink {
  public:
    static constexpr uint32_t STREET_LAYER = DistrictLight::STREET_LAYER;
    static constexpr float LOD_BLD = 0.08f, LOD_STREET = 0.25f, LOD_PROP = 0.12f;
    static constexpr float FAR_R = 60.0f;    // building draw range on the lowest tier
    static constexpr float PROPS_R = 45.0f;  // prop draw range on the lowest tier
    static constexpr const char* CLASSES[4] = {"opaque", "cut", "blend", "glass"};

    // Draws `district` into `world` (the main 3D view's by default) while in the tree.
    explicit DistrictNode(District& district, engine::RenderWorld* world = nullptr);
    ~DistrictNode() override;

    District& district() { return _d; }

    // Light preset by name (unknown: "game"); rain kind "" dry, "drizzle", "thunder", "heavy",
    // "after" (wet, nothing falls); render settings from the district's tier and quality.
    void set_time(const std::string& preset);
    void set_rain(const std::string& kind);
    void init_debug();
    // 1.0 on the reduced renderer, 2.2 on the others.
    static float tint_gamma();

    // Receives the per-frame work's time in microseconds (the game hands it to its profiling
    // accumulator under "district"); none by default.
    std::function<void(int64_t)> perf;

    // The per-frame work, also callable without a tree: wind, rain clock, then the camera steps.
    void frame(double dt, const engine::Camera3D* cam);

    // --- CityMaterialSink ---
    void set_cut(const std::array<int, 4>& cut_a, const std::array<int, 4>& cut_b) override;
    void set_rain(float rain_on) override;
    void set_patches(const std::array<glm::vec4, 16>& patches) override;
    void set_cannon_tex(const std::vector<uint8_t>& bytes, int w, int h) override;
    void set_cannon_rect(const glm::vec4& rect) override;
    void set_cannon_on(float on) override;

    // --- built content ---
    std::map<std::string, std::shared_ptr<engine::ShaderMaterial>> city_mats;
    std::vector<std::shared_ptr<engine::MeshInstance>> street_nodes, bld_nodes, prop_nodes, box_nodes,
        other_nodes;
    // Six moving lamp lights on tier 2 when the district has lamps, none otherwise.
    std::vector<std::shared_ptr<engine::PointLight>> lamp_lights;
    static constexpr int LAMP_LIGHTS = 6;
    static constexpr float LAMP_OMNI_E = 1.0f;
    static constexpr double LAMP_SORT_S = 0.25;  // the nearest lamps are found again this often
    // The outskirts ring (hidden until the far overview) and the harbour's sea.
    std::shared_ptr<engine::MeshInstance> outskirts, water_node;
    int outskirts_boxes = 0, outskirts_streets = 0;
    // The city square's fountain particles (only where the layout has a fountain).
    std::shared_ptr<engine::MultiMeshInstance> fountain_node;
    std::array<int, 4> fountain_groups{};
    // Street sprites (absent when none remains).
    std::shared_ptr<engine::ShaderMaterial> sprite_mat;
    std::shared_ptr<engine::MultiMeshInstance> sprites_node;
    int sprite_count = 0;
    // Lamp glows: halos round the lamp heads, pools and streaks under them, patches at their
    // feet; shown while the lamps are lit.
    static constexpr float HALO_K = 1.1f, PATCH_K = 0.25f;
    std::shared_ptr<engine::ShaderMaterial> halo_mat, pool_mat, streak_mat, patch_mat;
    std::vector<std::shared_ptr<engine::MultiMeshInstance>> lamp_fx;
    // Window light spill (absent when no window is lit).
    std::shared_ptr<engine::ShaderMaterial> spill_mat;
    std::shared_ptr<engine::MultiMeshInstance> spill_node;
    // The street-fire visuals (a child node), fed the wind and the frame.
    StreetFires* fires = nullptr;
    // Falling rain (only when rain falls): the drops of a 40 m box kept over the view point.
    std::shared_ptr<engine::ShaderMaterial> rain_mat;
    std::shared_ptr<engine::MultiMeshInstance> rain_node;
    std::shared_ptr<engine::DirectionalLight> sun;
    std::shared_ptr<engine::Environment> env;
    // The sky drawn behind the district (its colours follow the light preset).
    std::shared_ptr<engine::ShaderMaterial> sky_mat;
    // The room environment picture: the street the sky draws around the district and the glass
    // reflects. Without it the sky and the glass keep their own colours.
    static constexpr const char* ROOM_ENV = "assets/gen/world/room_env.res";
    // Its texture, made on the first call when the package has the picture; null without it.
    const std::shared_ptr<engine::Texture>& room_texture();
    // The harbour's water material (harbour only).
    std::shared_ptr<engine::ShaderMaterial> water_mat;
    // The noise image as a texture (city materials, water, puddle bake) and the wet grid's.
    std::shared_ptr<engine::Texture> noise_tex, cannon_tex;
    // The puddle texture, drawn once by the renderer the node is attached under.
    std::shared_ptr<engine::SubView> puddle_bake;
    glm::vec4 pud_rect{0.0f};  // x, z, 1 / width, 1 / depth of the puddle texture
    CityStats stats;

    // --- state ---
    const std::string& preset() const { return _preset; }
    const LightSetup& light() const { return _light; }
    const DistrictLight::View& last_view() const { return _view; }
    bool lamps_lit() const { return _light.lamps_lit; }
    double wind_clock() const { return _wind_t; }
    glm::vec2 wind() const { return _wind; }

    // Sets one uniform on every city material.
    void set_city_param(const std::string& name, engine::UniformValue v);
    // The shader source of a class under the current render settings.
    std::string variant_source(const std::string& cls) const;

    // Adds the chunks, sun and environment to the world (entering the tree does it), and takes
    // them out again.
    void attach();
    void detach();
    // Gives each city material the shader variant of the current render settings.
    void apply_variants();

  protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double dt) override;

  private:
    void apply_lod();
    void apply_post();
    void place_lamp_lights(double dt);

    District& _d;
    engine::RenderWorld* _world;
    std::string _preset = "game";
    LightSetup _light;
    DistrictLight::View _view;
    double _wind_t = 0.0;
    double _lamp_t = 0.0;
    std::vector<size_t> _lamp_order;
    glm::vec2 _wind{0.0f};
    bool _in_world = false;
    bool _pud_shown = false;  // pud_rect handed to the city materials
    std::shared_ptr<engine::Texture> _room_tex;
    bool _room_looked = false;  // the package was asked for the room environment
};

}  // namespace zk
