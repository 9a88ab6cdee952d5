#pragma once
// Campaign: the global service that owns the campaign of 14 stages: the stage list with each
// stage's look, the force allocation handed to each battle, the player's progress (stages done,
// best results, points, current stage), the figures derived from it (stars, rank, national
// meters) and the scene changes into a stage, back home and into a restart.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "meta/data/meta_data.h"
#include "services/campaign_records.h"

namespace zk {

class Save;

class Campaign : public engine::Node {
  public:
    static constexpr const char* GAME_SCENE = "scenes/game";
    static constexpr const char* HOME_SCENE = "scenes/home";
    static constexpr int BUILT_UP_TO = 2;   // highest playable stage
    static constexpr bool ALL_OPEN = true;  // playable stages open without their predecessor
    static constexpr int STAGE_COUNT = MetaData::STAGE_COUNT;

    // Makes the loading screen that deploys into target (a scene path); set by the front end.
    using SplashFactory =
        std::function<std::unique_ptr<engine::Node>(const std::string& mode, const std::string& target)>;

    Campaign();  // builds the stage list

    // Loads the progress from the save store.
    void init();

    const std::array<Stage, STAGE_COUNT>& STAGES() const { return _stages; }
    static constexpr const auto& ROUTE = MetaData::ROUTE;
    static constexpr const auto& OBJECTIVES = MetaData::OBJECTIVES;
    static constexpr const auto& RANKS = MetaData::RANKS;

    int current() const { return _st.current; }
    const Progress& st() const { return _st; }

    // The record of id clamped to 1..14, the stored one (read only).
    const Stage& stage(int id) const;
    ForceAlloc loadout(int id) const;
    bool is_done(int id) const;
    bool is_open(int id) const;
    int next() const;
    StageResult best(int id) const;
    bool has_best(int id) const;
    int stars(int id) const;
    int total_stars() const;
    int points() const { return _st.points; }
    int done_count() const { return static_cast<int>(_st.done.size()); }
    void set_current(int id);
    void finish(int id, const StageResult& r);
    static TextPair rank_of(int points);
    static int rank_index(int points);
    struct Nation {
        int trust = 0, control = 0;
    };
    Nation nation() const;

    // Goes into a battle: false (with the current stage stored) when the game scene is missing.
    bool start_stage(int id);
    void go_home();
    void restart_stage();
    void reset();

    void set_splash_factory(SplashFactory f) { _splash = std::move(f); }
    const SplashFactory& splash_factory() const { return _splash; }

    engine::Signal<> changed;

  private:
    void save_progress();
    Save* save() const;

    std::array<Stage, STAGE_COUNT> _stages;
    Progress _st;
    SplashFactory _splash;
};

}  // namespace zk
