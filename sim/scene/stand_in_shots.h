#pragma once
// Fallback drawing of everything in flight until the effects layer exists: thrown rocks, bricks
// and bottles and the police canisters, one small instanced block each at its present place.
#include <memory>
#include <vector>

#include "engine/scene/node.h"
#include "sim/proj.h"

namespace zk::engine {
struct MultiMeshInstance;
class RenderWorld;
}  // namespace zk::engine

namespace zk {

class StandInShots : public engine::Node {
public:
    static constexpr int MAX_SHOTS = 256;  // more at once are not drawn

    explicit StandInShots(engine::RenderWorld* world = nullptr);
    ~StandInShots() override;

    void update(const std::vector<Proj>& projectiles);
    int shown() const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    engine::RenderWorld* _world;
    std::shared_ptr<engine::MultiMeshInstance> _mm;
};

}  // namespace zk
