#pragma once
// Fallback drawing of the tear-gas and smoke clouds until the effects layer exists: a low
// translucent dome per cloud at its present centre and radius, fading out in its last seconds.
#include <memory>
#include <vector>

#include "engine/scene/node.h"
#include "sim/cloud.h"

namespace zk::engine {
struct MeshInstance;
class RenderWorld;
class UnshadedMaterial;
}  // namespace zk::engine

namespace zk {

class StandInClouds : public engine::Node {
public:
    static constexpr int MAX_CLOUDS = 16;  // more at once are not drawn

    explicit StandInClouds(engine::RenderWorld* world = nullptr);
    ~StandInClouds() override;

    void update(const std::vector<Cloud>& clouds, double now);
    int shown() const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    engine::RenderWorld* _world;
    std::vector<std::shared_ptr<engine::MeshInstance>> _domes;
    std::vector<std::shared_ptr<engine::UnshadedMaterial>> _mats;
};

}  // namespace zk
