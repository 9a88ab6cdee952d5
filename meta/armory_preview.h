#pragma once
// ArmoryPreview: the armory's live 3D preview. A multisampled sub-view with its own world (key
// and rim lights, ambient from the lighting preset) shows the subject of the tab on a turntable
// that spins by itself, turns under a drag and zooms under the wheel or a pinch.
//
// - The world is made once per opening and survives every redraw of the sheet; the box that
//   shows its picture (build_box) is remade by each redraw.
// - Subjects: the officer (officer, shield, weapons and intel tabs) through the battle's
//   character renderer, or a primitive mannequin when its police kind is not in the package;
//   the water-cannon truck as the battle's TruckModel from the model file, which loads on the
//   background loader ("Preparing…" until it has), or the primitive truck when the file is
//   absent or has no body; the drone as the battle's procedural DroneModel.
// - From 0.4 s after opening, a hidden 64 x 64 view draws the drone and the truck once each, so
//   their materials are ready before they first appear.
// - Every change of the look record restyles the subject.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/node.h"

namespace zk::engine {
class Control;
class Label;
class SubView;
class TextureRect;
struct DirectionalLight;
struct Environment;
struct MeshInstance;
class StandardMaterial;
struct UiEvent;
}  // namespace zk::engine

namespace zk {

class Armory;
class CrowdRenderer;
class DroneModel;
class TruckModel;

class ArmoryPreview : public engine::Node {
public:
    static constexpr float ZOOM_MIN = 0.55f, ZOOM_MAX = 1.35f;
    static constexpr const char* WC_GLB = "assets/models/vehicles/water_cannon.glb";

    explicit ArmoryPreview(Armory& a);
    ~ArmoryPreview() override;

    static void preload_models();

    struct Pose {
        std::string weapon, held_shield, anim;
    };
    Pose _pose() const;
    // "officer", "truck" or "drone" for the armory's tab.
    std::string _kind() const;

    // The preview box of one sheet drawing (the caller takes it).
    engine::Control* build_box();
    void apply_env();
    void show_subject();
    void restyle();
    void _frame_cam();
    void zoom_by(float f);
    void input(engine::UiEvent& e);

    engine::SubView* view() const { return _sv.get(); }
    const engine::DirectionalLight& key() const { return *_key; }
    const engine::DirectionalLight& rim() const { return *_rim; }
    const engine::Environment& environment() const { return *_env; }
    glm::vec3 backdrop_tint() const { return _tint; }
    // The parts the subject is drawn with now, by name.
    const engine::MeshInstance* part(const std::string& name) const;
    // The officer's character in the renderer, -1 without one (the mannequin stands in then).
    int cop() const { return _cop; }
    CrowdRenderer* renderer() const { return _cr; }
    const TruckModel* truck() const { return _truck.get(); }  // once assembled from the file
    const DroneModel* drone() const { return _drone; }
    bool preparing() const;  // the loading label shows
    engine::SubView* warm_view() const { return _warm_sv.get(); }
    int warm_step() const { return _warm; }  // 0, 1, 2; -1 when over

    float _spin = 0.5f;
    bool _drag = false;
    float _drag_x = 0.0f;
    float _zoom = 1.0f;
    float _release_t = -1.0f;
    float _t = 0.0f;
    float yaw = 0.0f;
    std::string _cur_anim = "idle";
    float _anim_t0 = 0.0f;
    glm::vec2 picture_size{16, 9};

protected:
    void _process(double dt) override;

private:
    struct Part {
        std::string name;
        std::shared_ptr<engine::MeshInstance> inst;
        glm::mat4 local{1.0f};
    };
    void clear_parts();
    void add_part(const std::string& name, std::shared_ptr<engine::MeshInstance> inst, const glm::mat4& local);
    void place_parts();
    void build_mannequin();
    void build_truck();
    bool show_truck();
    void show_drone();
    void warm_up();
    void clear_warm();
    void fit_vp();
    void attach_view();
    void restyle_cop();

    Armory& _a;
    std::shared_ptr<engine::SubView> _sv;
    std::shared_ptr<engine::Environment> _env;
    std::shared_ptr<engine::DirectionalLight> _key, _rim;
    std::vector<Part> _parts;
    engine::Control* _box = nullptr;
    engine::TextureRect* _picture = nullptr;
    engine::TextureRect* _backdrop = nullptr;
    glm::vec3 _tint{1.0f};
    bool _attached = false;
    CrowdRenderer* _cr = nullptr;
    int _cop = -1;
    std::unique_ptr<TruckModel> _truck;
    bool _truck_no_body = false;
    DroneModel* _drone = nullptr;
    engine::Label* _preparing = nullptr;
    std::shared_ptr<engine::SubView> _warm_sv;
    DroneModel* _warm_drone = nullptr;
    std::vector<std::shared_ptr<engine::MeshInstance>> _warm_parts;
    int _warm = 0;
};

}  // namespace zk
