#pragma once
// Fallback character renderer: plain instanced bodies, one multi-mesh per kind (officers blue
// with a shield in front, protesters coloured by what they are doing, downed ones lying flat).
// It stands in until the instanced character renderer with baked kinds exists; it gives no
// looks and no clip data, so the sim uses its own clip lengths.
#include <array>
#include <memory>
#include <vector>

#include "engine/scene/node.h"
#include "sim/scene/crowd_view.h"

namespace zk::engine {
struct MultiMeshInstance;
class RenderWorld;
}  // namespace zk::engine

namespace zk {

class StandInCrowd : public engine::Node, public CrowdView {
public:
    static constexpr int MAX_SLOTS = 2048;

    // Instances join this world while the node is in the tree (the main 3D view's by default).
    explicit StandInCrowd(engine::RenderWorld* world = nullptr);
    ~StandInCrowd() override;

    // CharRenderer
    engine::Json police_look(const engine::Json& look_record, engine::Rng& rng) override;
    engine::Json random_protester_look(Name kind, engine::Rng& rng) override;
    int spawn(Name kind, const engine::Json& look) override;
    void despawn(int slot) override;
    void set_item(int /*slot*/, Name /*item_slot*/, Name /*option*/) override {}

    // CrowdView
    void setup(const engine::Camera3D* /*camera*/) override {}
    void set_xform(int slot, V3 pos, double yaw) override;
    void set_anim(int slot, Name anim, double t) override;

    // Officers of the selected squads are drawn in the selection's green.
    void set_marked(int slot, bool on);

    int live_slots() const { return _live; }
    // Writes every used slot into its kind's instances; runs each frame after the root's step.
    void flush();

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double /*dt*/) override { flush(); }

private:
    enum Group { POLICE, MALE, FEMALE, GROUPS };
    struct Slot {
        bool used = false;
        int group = MALE;
        V3 pos{0.0};
        double yaw = 0.0;
        Name anim;
        bool marked = false;
    };
    static int group_of(Name kind);

    engine::RenderWorld* _world;
    std::vector<Slot> _slots;
    std::vector<int> _free;
    int _live = 0;
    std::array<std::shared_ptr<engine::MultiMeshInstance>, GROUPS> _mm;
};

}  // namespace zk
