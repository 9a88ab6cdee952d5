#pragma once
// The visible water-cannon truck: the body, six wheels, a turret pivot turned about the
// vertical and a barrel pivot under it turned about its sideways axis, painted in the armory's
// truck colours, with two strobe lights that take turns. Its parts are taken by name from a
// model (ModelFile); every painted material name gets one private copy shared by all the
// truck's surfaces that use it, so the model's own materials stay unchanged.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/json.h"
#include "engine/res/model_file.h"

namespace zk::engine {
struct MeshInstance;
class Mesh;
class Material;
class RenderWorld;
class SceneTree;
class StandardMaterial;
class Texture;
}  // namespace zk::engine

namespace zk {

class Loadout;

// A loaded model file: named nodes, some showing a mesh, and the names of its materials.
using ModelFile = engine::ModelScene;

class TruckModel {
public:
    static constexpr const char* WC_GLB = "assets/models/vehicles/water_cannon.glb";
    static const std::vector<std::string>& PAINTED();

    // Pivot offsets (metres, parent frame) and the wheels' places in the inner frame.
    static constexpr glm::vec3 INNER{0.0f, 0.0f, 0.3f}, TURRET{0.0f, 3.12f, 1.2f}, PITCH{0.0f, 0.46f, 0.12f};
    static constexpr float WHEEL_X = 1.06f, WHEEL_Y = 0.56f;
    static constexpr float AXLES[3] = {2.45f, -1.5f, -2.85f};

    // A new truck from the package's model file; the truck assembled in code when the file is
    // missing or refused; none when the file has no body.
    static std::unique_ptr<TruckModel> build(engine::RenderWorld* world = nullptr);
    static std::unique_ptr<TruckModel> build_from(const ModelFile* src, engine::RenderWorld* world = nullptr);
    // The truck model assembled in code with the names the package's file uses: box body and
    // cab, head, barrel, wheel, strobes.
    static const ModelFile& stand_in_file();

    ~TruckModel();

    // Colours from the look service's truck group; nothing without the service.
    void paint(engine::SceneTree* tree);
    void paint(Loadout* look);
    void strobe(double t);

    // Root transform (ground position, +z forward), turret yaw and barrel pitch (up positive).
    void place(const glm::mat4& root, double head_yaw, double pitch);
    void set_visible(bool on);
    bool visible() const { return _visible; }

    glm::mat4 root{1.0f};
    glm::mat4 turret{1.0f};  // world transform of the turret pivot (after place)
    glm::mat4 pitch{1.0f};   // world transform of the barrel pivot
    std::map<std::string, std::shared_ptr<engine::StandardMaterial>> mats;
    std::map<std::string, std::shared_ptr<engine::Texture>> maps;

    struct Part {
        std::string name;
        int pivot = 0;  // 0 inner, 1 turret, 2 pitch
        glm::mat4 local{1.0f};
        std::shared_ptr<engine::MeshInstance> node;
    };
    const std::vector<Part>& parts() const { return _parts; }

private:
    explicit TruckModel(engine::RenderWorld* world) : _world(world) {}
    void add_part(const ModelFile& src, const std::string& name, int pivot, const glm::mat4& local);
    void take_materials(const ModelFile& src);

    engine::RenderWorld* _world;
    std::vector<Part> _parts;
    bool _visible = false;
};

}  // namespace zk
