#pragma once
// The district's burning heaps ("StreetFires"): flickering flames, rising embers, smoke and a
// warm glow on the ground per fire spot, in four instanced layers, plus up to four point lights
// on the highest tier that follow the fires nearest the camera. It only draws: the street-fire
// simulation says when a spot is put out (a steam puff follows) and when it flares up again.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/scene/node.h"
#include "sim/street_fire_view.h"
#include "world/city_layout.h"

namespace zk::engine {
struct MultiMeshInstance;
struct PointLight;
class RenderWorld;
class ShaderMaterial;
class Camera3D;
}  // namespace zk::engine

namespace zk {

class StreetFires : public engine::Node, public StreetFireView {
  public:
    static constexpr int MAXF = 16;
    static constexpr int MAX_LIGHTS = 4;
    static constexpr double LIGHT_EVERY = 0.3;  // seconds between nearest-light assignments
    enum Layer { FLAMES, EMBERS, SMOKE, GLOW };

    explicit StreetFires(engine::RenderWorld* world = nullptr);
    ~StreetFires() override;

    // Once, with the layout's fires, the quality record's "fx" and whether the tier is the highest.
    void setup(const std::vector<LayoutFire>& spots, int fx, bool real_lights);
    void set_wind(const glm::vec2& w);
    void start_fire(V3 pos) override;
    void extinguish(V3 pos, double r) override;
    void set_strength(int i, double v);
    bool is_lit(int i) const;
    // Per frame: steam fades, changed values are uploaded, the lights follow the camera (if any).
    void update(double dt, const engine::Camera3D* cam, double msec);

    int spot_count() const { return static_cast<int>(_spots.size()); }
    float strength(int i) const { return _strength[static_cast<size_t>(i)]; }
    float steam(int i) const { return _steam[static_cast<size_t>(i)]; }
    int per_spot(int layer) const;
    const engine::MultiMeshInstance* layer(int l) const;
    const std::vector<std::shared_ptr<engine::PointLight>>& lights() const { return _lights; }

  protected:
    void _enter_tree() override;
    void _exit_tree() override;

  private:
    void upload();
    void assign_lights(const engine::Camera3D& cam);

    engine::RenderWorld* _world;
    std::vector<LayoutFire> _spots;
    std::vector<float> _strength, _steam;
    int _fl_n = 5, _em_n = 12, _pu_n = 18;
    std::vector<std::shared_ptr<engine::MultiMeshInstance>> _layers;
    std::vector<std::shared_ptr<engine::ShaderMaterial>> _mats;
    std::vector<std::shared_ptr<engine::PointLight>> _lights;
    bool _dirty = false;
    double _light_t = 0.0;
};

}  // namespace zk
