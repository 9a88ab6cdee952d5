#pragma once
// The battle's effects layer ("Fx"): everything that is neither a character nor the city.
// Thrown missiles and canisters, dropped police gear, litter, shotgun tracers, dust and glass
// puffs, ground marker rings and shock-wave rings, selection halos, the three key-site rings,
// tear-gas and smoke clouds, operation props, road-closure ghosts, drones with their scan
// rings, and the water-cannon truck with its jet.
//
// It reads the sim and never writes to it: it listens to the sim's fx and marker signals and to
// the operations controller's props_changed, and polls the sim's lists once per frame. Every
// effect lives in a fixed pool or in a node made on first need, so the frame cost does not grow
// with the number of events. The first three frames warm every effect up out of sight.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ground.h"
#include "engine/core/rng.h"
#include "engine/scene/node.h"
#include "sim/scene/fx_particles.h"
#include "sim/name.h"
#include "sim/v3.h"

namespace zk::engine {
struct MeshInstance;
struct MultiMeshInstance;
class MultiMesh;
class RenderWorld;
class ShaderMaterial;
class UnshadedMaterial;
class StandardMaterial;
class Material;
}  // namespace zk::engine

namespace zk {

class CameraRig;
class GameSim;
class InputCtl;
class SmokeCloud;
class TruckModel;
struct Prop;

class FxView : public engine::Node {
public:
    static constexpr int STONES = 64, CANISTERS = 16, LITTER = 260, LOOT = 64, HALOS = 64;
    static constexpr int RINGS = 10, TRACERS = 4, DUST = 6, GHOSTS = 5;
    static constexpr int WARM_FRAMES = 3;
    static constexpr double TRACER_SHOW = 0.12, TRACER_REUSE = 0.15;  // seconds
    static constexpr double MARKER_RING_S = 0.7, SHOCK_RING_S = 1.3;
    static constexpr const char* BLOCKS_GLB = "assets/models/city/blocks.glb";  // the prop model file

    explicit FxView(engine::RenderWorld* world = nullptr);
    ~FxView() override;

    // Builds the pools, connects the signals and starts the warm-up. level: 0 low .. 2 high.
    void setup(GameSim* sim, CameraRig* rig, InputCtl* input, int level);
    // Once per frame after the characters: dt frame seconds, frac the fixed-tick fraction.
    void update(double dt, double frac);

    // The signal handlers (public so tests can drive them without a battle).
    void on_fx(Name type, const V3& a, const V3& b, double extra);
    void on_marker(const V2& p, const std::string& colour);
    void on_props_changed();

    bool mobile = false;  // phones draw clouds at lower quality

    // What is on show, for tests and the diagnostics.
    double clock() const { return _clock; }
    int cloud_quality() const;
    int jet_particles() const;
    // The water-cannon jet: 70, 160 or 240 particles for effect level 0, 1 or 2 (clamped).
    static FxParticles::Params jet_params(int level);
    int visible(int pool) const;            // visible count of STONE_POOL .. HALO_POOL
    enum Pool { STONE_POOL, CANISTER_POOL, LITTER_POOL, LOOT_POOL, HALO_POOL };
    const engine::MultiMesh& pool(int p) const;
    int tracers_shown() const;
    bool ring_shown(int i) const;
    glm::vec3 ring_scale(int i) const;
    float ring_alpha(int i) const;
    int ghosts_shown() const;
    int clouds() const { return static_cast<int>(_clouds.size()); }
    const SmokeCloud* cloud_node(int i) const;
    int props() const { return static_cast<int>(_props.size()); }
    int props_from_file() const;  // drawn from the prop model file rather than as plain boxes
    bool truck_shown() const;
    const TruckModel* truck_model() const { return _truck_model.get(); }
    const FxParticles& jet() const { return *_jet; }
    const FxParticles& dust(int i) const { return *_dust[static_cast<size_t>(i)]; }
    int drones_shown() const;
    bool warming() const { return _warm > 0; }

protected:
    void _exit_tree() override;

private:
    struct Ring {
        std::shared_ptr<engine::MeshInstance> node;
        std::shared_ptr<engine::StandardMaterial> mat;
        glm::vec4 colour{1.0f};
        double start = -99.0, dur = 0.7;
        int kind = 0;  // 0 marker, 1 shock wave
        glm::vec3 at{0.0f};
    };
    struct Tracer {
        std::shared_ptr<engine::MeshInstance> node;
        double start = -99.0;
    };
    struct CloudNode {
        SmokeCloud* node = nullptr;
        bool seen = false;
    };
    struct DroneNode {
        std::shared_ptr<engine::MeshInstance> body, ring;
    };
    struct Remembered {
        engine::MultiMesh* mm = nullptr;
        engine::MeshInstance* mi = nullptr;
        bool visible = false;
        int count = 0;
        glm::mat4 xform{1.0f};
    };

    void build_pools();
    void start_ring(const V2& p, const glm::vec4& colour, int kind);
    void draw_missiles();
    void draw_loot();
    void draw_rings();
    void draw_halos(double frac);
    void draw_sites();
    void draw_clouds(double frac);
    void draw_ghosts();
    void draw_drones();
    void draw_truck();
    void build_truck();
    std::unique_ptr<engine::Node> make_prop(Name model, const glm::mat4& place);
    void start_warm_up();
    void warm_up_step();
    void keep_through_warm_up(engine::MultiMesh* mm, engine::MeshInstance* mi);
    std::shared_ptr<engine::MeshInstance> add_mesh(std::shared_ptr<engine::MeshInstance> m);

    engine::RenderWorld* _world;
    GameSim* _sim = nullptr;
    CameraRig* _rig = nullptr;
    InputCtl* _input = nullptr;
    int _level = 1;
    double _clock = 0.0;
    engine::Rng _rng{0x5eedf00dULL};

    std::vector<std::shared_ptr<engine::MeshInstance>> _meshes;          // ours in the world
    std::vector<std::shared_ptr<engine::MultiMeshInstance>> _multis;
    std::array<std::shared_ptr<engine::MultiMeshInstance>, 5> _pools;
    std::array<Ring, RINGS> _rings;
    std::array<Tracer, TRACERS> _tracers;
    std::vector<std::unique_ptr<FxParticles>> _dust;
    int _next_dust = 0, _next_litter = 0, _litter_used = 0;
    std::vector<std::shared_ptr<engine::MeshInstance>> _site_rings;
    std::vector<std::shared_ptr<engine::ShaderMaterial>> _site_mats;
    std::shared_ptr<engine::UnshadedMaterial> _ghost_ok, _ghost_bad;
    std::array<std::shared_ptr<engine::MeshInstance>, GHOSTS> _ghosts;
    std::map<std::array<double, 3>, CloudNode> _clouds;  // by the cloud's (t0, p0): the sim keeps clouds by value
    std::map<const Prop*, Node*> _props;
    std::vector<DroneNode> _drones;

    std::shared_ptr<engine::MeshInstance> _truck_box;  // without a model
    std::unique_ptr<TruckModel> _truck_model;
    std::unique_ptr<FxParticles> _jet;
    bool _truck_built = false;

    int _warm = 0;
    std::vector<Remembered> _remembered;
    std::vector<FxParticles*> _warm_emitters;
    SmokeCloud* _warm_clouds[2] = {nullptr, nullptr};
};

}  // namespace zk
