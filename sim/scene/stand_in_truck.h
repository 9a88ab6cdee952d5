#pragma once
// Fallback drawing of the water-cannon truck until its model exists: a lit cab-and-tank body
// with a turret that turns with the jet, placed at the truck's pose while it is on the field.
#include <memory>

#include "engine/scene/node.h"

namespace zk::engine {
struct MeshInstance;
class RenderWorld;
}  // namespace zk::engine

namespace zk {

class WaterCannon;

class StandInTruck : public engine::Node {
public:
    explicit StandInTruck(engine::RenderWorld* world = nullptr);
    ~StandInTruck() override;

    // Follows the truck; hidden while it is off the field. y is the ground height under it.
    void update(const WaterCannon& wc, double y);
    bool shown() const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    engine::RenderWorld* _world;
    std::shared_ptr<engine::MeshInstance> _body, _turret;
};

}  // namespace zk
