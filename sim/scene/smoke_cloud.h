#pragma once
// One tear-gas or smoke cloud drawn as a swarm of soft camera-facing puffs. Each puff is born at
// the origin at its own moment of the opening burst, billows outward and upward while it grows,
// drifts with the wind, fades and starts over, so the cloud churns for as long as it is shown;
// the owner ends it through the fade factor and by freeing the node. All clouds share two
// procedurally drawn puff textures and one material, built once per program.
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ground.h"
#include "sim/v3.h"
#include "engine/gfx/image.h"
#include "engine/scene/node.h"
#include "sim/name.h"

namespace zk::engine {
struct MultiMeshInstance;
class MultiMesh;
class RenderWorld;
class Material;
}  // namespace zk::engine

namespace zk {

class SmokeCloud : public engine::Node {
public:
    static constexpr int TEX_PX = 128;                 // puff texture side, pixels
    static constexpr uint32_t TEX_SEEDS[2] = {7, 1931};

    // Per-kind shape of a cloud.
    struct Kind {
        int puffs;          // at full quality
        double cycle;       // cycles per second (times the puff's own speed)
        double spread;      // metres
        double rise;        // metres
        double burst;       // seconds over which the puffs are first born
        double drift;       // share of the wind velocity
        double size0;       // metres at birth
        double growth;      // metres
        double rise_exp;
        double lift;        // metres
        double opacity;
    };
    static const Kind GAS, SMOKE;

    // A cloud of that kind ("smoke", anything else tear gas) with every puff at `at`, transparent.
    // The caller adds it to the scene; its puffs join `world` (the main view's) while it is in the tree.
    static std::unique_ptr<SmokeCloud> create(Name kind, const V3& at, int quality,
                                              engine::RenderWorld* world = nullptr);
    // Builds the shared textures and material on the first call; later calls do nothing.
    static void prewarm();
    // The puff picture for a seed (white, alpha from overlapping soft blobs inside a round mask).
    static engine::Image puff_image(uint32_t seed);
    static std::shared_ptr<engine::Material> material();

    // Places and tints every puff for cloud time t (age + 0.5 s), a fade 0..1 and the ground wind.
    void update(double t, double fade, const V2& wind);

    V3 base{0.0, 0.0, 0.0};  // origin; puffs are placed around it in world space
    bool gas() const { return _gas; }
    int count() const { return _n; }
    double opacity_factor() const { return _opacity_k; }
    const engine::MultiMesh& multimesh() const;
    const engine::MultiMeshInstance& instance() const { return *_inst; }

    ~SmokeCloud() override;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    struct Puff {
        float u[7];
        glm::vec4 tint;
    };
    SmokeCloud(Name kind, const V3& at, int quality, engine::RenderWorld* world);

    engine::RenderWorld* _world;
    std::shared_ptr<engine::MultiMeshInstance> _inst;
    std::vector<Puff> _puffs;
    const Kind* _k;
    bool _gas;
    int _n;
    double _opacity_k;
};

}  // namespace zk
