#pragma once
// DroneModel: the procedural quadcopter of the armory's preview. One mesh per quality, built
// once per program from a recipe of 119 parts: surface 0 the body (each vertex carries its part's
// material id in custom0, coloured by the body shader), surface 1 the light strips and rotor
// blur discs. paint() sets colours and finish from a drone look; spin() turns the rotors.
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/json.h"
#include "engine/scene/node.h"

namespace zk::engine {
class Mesh;
class RenderWorld;
class ShaderMaterial;
struct MeshInstance;
}  // namespace zk::engine

namespace zk {

class DroneModel : public engine::Node {
public:
    static constexpr float SCALE = 2.1f;
    static constexpr float ROTOR_RATE_ARMORY = 40.0f;  // rad/s at quality 2
    static constexpr const char* TEX_DIR = "assets/gen/drone/";
    // Material ids of the body surface.
    enum Mat { PAINT, DARK, BLACK, GREY, METAL, GLASS, LED_L, LED_R, LED_W, BEACON, BLADE };
    struct Finish {
        float rough, metal;
    };
    static const std::map<std::string, Finish>& FINISH();
    static const engine::Json& DEF_LOOK();

    // A new model of quality q (clamped to 0..2) painted with DEF_LOOK, drawn into world (the
    // main view's when none) while it is in the tree.
    static std::unique_ptr<DroneModel> build(int q = 2, engine::RenderWorld* world = nullptr);
    static std::shared_ptr<engine::Mesh> mesh_of(int q);  // the cached mesh of a quality

    void paint(const engine::Json& look);
    void spin(double dt);

    int quality = 2;
    float spin_rate = ROTOR_RATE_ARMORY;
    glm::vec3 scan_color{0.0f};
    double rotor_angle() const { return _angle; }
    std::shared_ptr<engine::MeshInstance> mesh_instance;
    std::shared_ptr<engine::ShaderMaterial> mat, fx_mat;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    explicit DroneModel(engine::RenderWorld* world);
    engine::RenderWorld* _world;
    double _angle = 0.0;
};

}  // namespace zk
