// Whole battles on the generated districts: the water-cannon truck's visit from summons to
// removal, every special operation used once, and road closures laid across real streets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "sim/game_sim.h"
#include "sim/crowd_ctl.h"
#include "sim/gc.h"
#include "sim/ops_ctl.h"
#include "sim/scene/world_district_source.h"
#include "sim/street_fire_sim.h"
#include "sim/water_cannon.h"

namespace zk {
namespace {

const Name deploy{"deploy"};

struct DistrictBattle {
    std::unique_ptr<WorldDistrictSource> district;
    GameSim sim;
    explicit DistrictBattle(int stage, uint64_t seed) : district(WorldDistrictSource::for_stage(stage)) {
        SimStage st;
        st.id = stage;
        ForceAllocation L = GC::fallback_loadout(stage);
        L.waterCannon = 1;
        L.bang = 3;
        sim.setup(district.get(), nullptr, st, L, false, 0, seed);
        sim.ops->apply_stage(L);
        sim.spawn_initial();
    }
    void step() {
        sim.step(GC::DT);
        district->update(GC::DT);
    }
    bool finite_state() const {
        for (const Agent* a : sim.agents)
            if (!std::isfinite(a->pos.x) || !std::isfinite(a->pos.y) || !std::isfinite(a->yaw)) return false;
        for (const Drone& d : sim.ops->drones)
            if (!std::isfinite(d.pos.x) || !std::isfinite(d.pos.y) || !std::isfinite(d.pos.z)) return false;
        const WaterCannon& wc = *sim.wc;
        return std::isfinite(wc.pos.x) && std::isfinite(wc.pos.y) && std::isfinite(wc.yaw) &&
               std::isfinite(wc.pitch) && std::isfinite(wc.head_yaw) && std::isfinite(sim.anger) &&
               std::isfinite(sim.fear) && std::isfinite(sim.outrage);
    }
};

// A road-closure layout the crowd's rally point allows, searched outward from it
bool closure_near(OpsCtl& ops, V2 c) {
    for (int r = 0; r <= 12; ++r)
        for (int i = 0; i < 8; ++i) {
            const double a = TAU * i / 8.0;
            ops.layout_placing(c + 2.0 * r * V2(std::cos(a), std::sin(a)));
            if (ops.place_ok) return true;
        }
    return false;
}

TEST(OpsBattle, TheTruckArrivesDeploysSpraysLeavesAndGoes) {
    for (int stage : {3, 2}) {
        DistrictBattle b(stage, 11);
        const WaterCannon& wc = *b.sim.wc;
        while (b.sim.now < 5.0) b.step();
        // The police line and the side the crowd stands on, as the summons sees them
        std::vector<Agent*> front;
        for (Agent* o : b.sim.live_police)
            if (o->row != 2) front.push_back(o);
        const V2 pc = b.sim.centroid(front);
        const double side = b.sim.centroid(b.sim.live_crowd).y >= pc.y ? 1.0 : -1.0;
        ASSERT_TRUE(b.sim.ops->use_op(nm::water_cannon)) << stage;
        const double summoned = b.sim.now;
        bool sprayed = false;
        V2 deployed_at = unset_v2();
        while (b.sim.now < summoned + 200.0 && (wc.active() || wc.t_removed < 0.0)) {
            b.step();
            sprayed = sprayed || wc.firing;
            if (is_unset(deployed_at) && wc.phase == deploy) deployed_at = wc.pos;
            ASSERT_TRUE(b.finite_state()) << stage << " at " << b.sim.now;
        }
        EXPECT_GT(wc.t_arrived, summoned) << stage;
        EXPECT_GE(wc.deploys, 1) << stage;
        // It stands behind the police line, away from the crowd
        ASSERT_FALSE(is_unset(deployed_at)) << stage;
        EXPECT_LT((deployed_at.y - pc.y) * side, 0.0) << stage;
        EXPECT_TRUE(sprayed) << stage;
        EXPECT_NEAR(wc.t_left, summoned + WaterCannon::STAY, 0.05) << stage;
        EXPECT_GT(wc.t_removed, wc.t_left) << stage;
        EXPECT_FALSE(wc.active()) << stage;
        EXPECT_FALSE(wc.ever_overlapped) << stage;
        for (const Squad* sq : b.sim.squads) EXPECT_FALSE(sq->vehicle) << stage;
    }
}

TEST(OpsBattle, EveryOperationOnceInOneBattle) {
    // The emergency district has street fires for the jet
    DistrictBattle b(13, 5);
    OpsCtl& ops = *b.sim.ops;
    double next = 3.0;
    size_t k = 0;
    while (b.sim.now < 240.0 && !b.sim.over) {
        b.step();
        ASSERT_TRUE(b.finite_state()) << b.sim.now;
        if (k >= OpsCtl::OPS.size() || b.sim.now < next) continue;
        const Name id = OpsCtl::OPS[k].id;
        if (id == nm::road_closed) {
            ASSERT_TRUE(ops.use_op(id));
            ASSERT_TRUE(ops.placing);
            ASSERT_TRUE(closure_near(ops, b.sim.cro->cs_rally));
            ops.commit_placing();
            EXPECT_FALSE(ops.placing);
        } else {
            EXPECT_TRUE(ops.use_op(id)) << id.str();
        }
        ++k;
        next = b.sim.now + 4.0;
    }
    for (size_t i = 0; i < OpsCtl::OPS.size(); ++i) EXPECT_EQ(ops.uses[i], 1) << OpsCtl::OPS[i].id.str();
    EXPECT_FALSE(ops.placing);
    EXPECT_TRUE(ops.props.empty());  // every prop went with its operation
}

// Closures across the generated streets: at each point of a coarse lattice whose narrower free
// run is that of a street 9 to 11 m wide, count the good spots of the layout.
TEST(OpsBattle, ClosuresAcrossTenMetreStreetsOfTheGeneratedDistricts) {
    // Every such point can be closed, but only some with all five barriers, and most closures
    // leave a gap at a wall that a body can pass (the barriers are 1.5 m long either side of
    // spots 2.2 m apart, and the outer spots fall inside the walls' clearance).
    struct Expect {
        int stage, streets, five, gaps;
    };
    for (const Expect& e : {Expect{1, 234, 36, 193}, Expect{2, 330, 85, 285}, Expect{13, 655, 118, 522}}) {
        const int stage = e.stage;
        DistrictBattle b(stage, 1);
        OpsCtl& ops = *b.sim.ops;
        const GroundRect r = b.sim.bounds;
        int streets = 0, ok = 0, five = 0, gaps = 0;
        for (double x = r.x + 2; x < r.x + r.w - 2; x += 1.0)
            for (double z = r.z + 2; z < r.z + r.d - 2; z += 1.0) {
                if (b.sim.nav.blocked(x, z, 0.5)) continue;
                ops.layout_placing(V2(x, z));
                // Across the street: the spots' axis; the wall-to-wall width is the free run
                const V2 side = ops.place_yaw == 0.0 ? V2(1, 0) : V2(0, 1);
                double w = 0.0, run[2] = {0.0, 0.0};
                for (int sgn : {-1, 1}) {
                    double d = 0.0;
                    while (d < 12.0 && !b.sim.nav.blocked(x + sgn * side.x * (d + 0.5), z + sgn * side.y * (d + 0.5), 0.35)) d += 0.5;
                    run[sgn > 0 ? 1 : 0] = d;
                    w += d;
                }
                if (w < 8.3 || w > 10.3) continue;  // 9 to 11 m between walls, less the run's clearance
                ++streets;
                int good = 0;
                for (const PlaceSpot& sp : ops.place_pts) good += sp.flag;
                ok += ops.place_ok ? 1 : 0;
                five += good == 5 ? 1 : 0;
                // A closure that can be built but leaves room for a body between its end barriers
                // and a wall (each barrier reaches 1.5 m from its spot along the line)
                if (ops.place_ok) {
                    double lo = INF, hi = -INF;
                    for (int i = 0; i < OpsCtl::PLACE_SPOTS; ++i) {
                        if (!ops.place_pts[static_cast<size_t>(i)].flag) continue;
                        lo = std::min(lo, (i - 2) * 2.2 - 1.5);
                        hi = std::max(hi, (i - 2) * 2.2 + 1.5);
                    }
                    const double room = 2.0 * GC::BODY_R;
                    gaps += (-run[0] - 0.35 < lo - room || run[1] + 0.35 > hi + room) ? 1 : 0;
                }
            }
        EXPECT_EQ(streets, e.streets) << stage;
        EXPECT_EQ(ok, streets) << stage;
        EXPECT_EQ(five, e.five) << stage;
        EXPECT_EQ(gaps, e.gaps) << stage;
    }
}

}  // namespace
}  // namespace zk
