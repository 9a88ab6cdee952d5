/*
 * Keeps the campaign's state and drives the moves between battle and home. The constructor builds
 * the stage list from static tables, and init() replaces the default progress with the saved one,
 * so it has to run before progress is read or changed. set_current(), finish() and reset() change
 * _st and then call save_progress(), which stores the record and emits changed. Stars, points to
 * rank and national meters are worked out on request from the stored results and tables.
 */
#include "services/campaign.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "services/save.h"
#include "services/service_lookup.h"

namespace zk {

namespace {

int clamp_id(int id) {
    return std::clamp(id, 1, Campaign::STAGE_COUNT);
}

TextPair pair(const TextRow& r) {
    return TextPair{std::string(r.fa), std::string(r.en)};
}

// Scene paths name registered scenes by their last part ("scenes/game" is "game").
std::string scene_name(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The sum is formed in 64 bits and capped, so 2147483600 + 200 gives 2147483647 and not a negative
// total.
int add_points(int have, int more) {
    const long long sum = static_cast<long long>(have) + more;
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

}  // namespace

Campaign::Campaign() : engine::Node("Campaign") {
    set_process_mode(engine::ProcessMode::Always);
    for (int i = 0; i < STAGE_COUNT; ++i) {
        const StageDef& d = MetaData::STAGES[static_cast<size_t>(i)];
        Stage& s = _stages[static_cast<size_t>(i)];
        s.id = d.id;
        s.city = pair(d.city);
        s.x = d.x;
        s.y = d.y;
        s.diff = d.diff;
        s.crowd = d.crowd;
        s.time = d.time;
        // Without a positive count in the table, sites stays unset and loadout() picks the number
        // from the stage id.
        if (d.sites > 0) s.sites = d.sites;
        s.brief = pair(d.brief);
        // Stage 1 has its own look and picture; the others wear the look their pick names.
        s.look =
            d.id == 1 ? WorldData::STAGE01_LOOK : WorldData::look(MetaData::PICK[static_cast<size_t>(i)]);
        s.thumb = d.id == 1 ? "assets/gen/meta/stage/stage01_header.webp"
                            : "assets/gen/meta/stage/" + s.look.file + ".webp";
    }
}

void Campaign::init() {
    const Save* s = save();
    // Without a save service from_json() gets a default Json and returns a fresh record, so the
    // campaign still works in memory.
    _st = Progress::from_json(s ? s->getv("campaign") : engine::Json());
}

Save* Campaign::save() const {
    return find_service<Save>(get_tree(), "Save");
}

void Campaign::save_progress() {
    // The signal below fires even when no save service is found, because the progress in memory
    // has changed all the same.
    if (Save* s = save()) s->setv("campaign", _st.to_json());
    changed.emit();
}

// ---------------------------------------------------------------------------------------------
// Stages and allocations

const Stage& Campaign::stage(int id) const {
    // Stages are found by position and not by searching for their id, so the table must list ids
    // 1, 2, 3 and so on in order. An id of 0 gives the first stage, 99 the last.
    return _stages[static_cast<size_t>(clamp_id(id) - 1)];
}

ForceAlloc Campaign::loadout(int id) const {
    const Stage& s = stage(id);
    ForceAlloc a;
    a.time = s.time;
    // A count fixed by the stage wins; otherwise stages 1 and 2 get two sites and later ones
    // three.
    a.sites = s.sites ? *s.sites : (s.id <= 2 ? 2 : 3);
    // The look's names come before the stage's own. If both are empty the optional stays unset,
    // which ForceAlloc::to_json() writes as null. The spawns below follow the same rule.
    if (!s.look.site_names.empty())
        a.site_names = s.look.site_names;
    else if (!s.site_names.empty())
        a.site_names = s.site_names;
    if (!s.look.spawns.empty())
        a.spawns = s.look.spawns;
    else if (!s.spawns.empty())
        a.spawns = s.spawns;
    a.squads = s.id == 1 ? 2 : 3;
    a.officers = s.id == 1 ? 12 : 18;
    a.reinforce = 1;
    a.fire = s.diff <= 3 ? 3 : 2;
    a.teargas = s.diff <= 4 ? 2 : 1;
    a.smoke = s.diff <= 3 ? 2 : 1;
    a.water_cannon = s.id >= 3 ? 1 : 0;
    a.drone = s.id >= 2 ? 1 : 0;
    // The crowd scale grows by 0.08 per stage, from 1.0 at stage 1 to 2.04 at stage 14.
    a.hard = 1.0 + (s.id - 1) * 0.08;
    return a;
}

// ---------------------------------------------------------------------------------------------
// Progress

bool Campaign::is_done(int id) const {
    return std::find(_st.done.begin(), _st.done.end(), id) != _st.done.end();
}

bool Campaign::is_open(int id) const {
    // While ALL_OPEN is true the range test alone decides, so stages 1 and 2 are open. The check
    // on the previous stage takes effect once ALL_OPEN is false.
    return id >= 1 && id <= BUILT_UP_TO && (ALL_OPEN || id == 1 || is_done(id - 1));
}

int Campaign::next() const {
    // Picks the first playable stage that is not yet won and whose predecessor is, regardless of
    // ALL_OPEN. When all playable stages are won, the last of them is returned.
    for (const Stage& s : _stages)
        if (s.id <= BUILT_UP_TO && !is_done(s.id) && (s.id == 1 || is_done(s.id - 1))) return s.id;
    return _stages[static_cast<size_t>(std::min(BUILT_UP_TO, STAGE_COUNT) - 1)].id;
}

StageResult Campaign::best(int id) const {
    auto it = _st.best.find(id);
    return it == _st.best.end() ? StageResult{} : it->second;
}

bool Campaign::has_best(int id) const {
    return _st.best.contains(id);
}

int Campaign::stars(int id) const {
    if (!has_best(id)) return 0;
    const StageResult b = best(id);
    // One star each for keeping all sites in play, for winning and for a calm win. With two sites
    // in play, a best of sites 2, hold 1, calm 0 earns two.
    return (b.sites >= loadout(id).sites ? 1 : 0) + b.hold + b.calm;
}

int Campaign::total_stars() const {
    int n = 0;
    for (const Stage& s : _stages) n += stars(s.id);
    return n;
}

void Campaign::set_current(int id) {
    _st.current = clamp_id(id);
    save_progress();
}

void Campaign::finish(int id, const StageResult& result) {
    // Ids and fields are brought into range, so the stored progress always reads back.
    id = clamp_id(id);
    // The trip through JSON borrows from_json()'s clamping, so sites ends in 0..3 and the two
    // flags in 0..1.
    const StageResult r = StageResult::from_json(result.to_json());
    const StageResult b = best(id);
    // Each field keeps its own maximum, so the best record may combine several battles: {3, 0, 0}
    // followed by {1, 1, 1} gives {3, 1, 1}.
    _st.best[id] =
        StageResult{std::max(b.sites, r.sites), std::max(b.hold, r.hold), std::max(b.calm, r.calm)};
    if (r.hold != 0 && !is_done(id)) _st.done.push_back(id);
    // A calm win with three sites earns 200 + 150 + 100 = 450 points, a loss with two sites 40.
    // Each call adds points, also for a stage already won.
    const int gained = r.hold != 0 ? 200 + 50 * r.sites + 100 * r.calm : 20 * r.sites;
    _st.points = add_points(_st.points, gained);
    save_progress();
}

void Campaign::reset() {
    // The player's own reset may leave a backup that holds less.
    if (Save* s = save()) s->allow_shrink();
    // The fresh record also drops the unknown keys that were carried along in extra.
    _st = Progress{};
    save_progress();
}

// ---------------------------------------------------------------------------------------------
// Rank and national meters

int Campaign::rank_index(int points) {
    int idx = 0;
    // The last rank whose threshold is reached wins, so the table must be sorted by rising
    // threshold. Points below all thresholds give rank 0.
    for (size_t i = 0; i < RANKS.size(); ++i)
        if (RANKS[i].threshold <= points) idx = static_cast<int>(i);
    return idx;
}

TextPair Campaign::rank_of(int points) {
    return pair(RANKS[static_cast<size_t>(rank_index(points))].title);
}

Campaign::Nation Campaign::nation() const {
    double trust = MetaData::meter("trust")->start;
    double control = MetaData::meter("control")->start;
    const Save* s = save();
    const engine::Json choice = s ? s->getv("intro_choice") : engine::Json();
    // Without a stored choice, or with an id the table does not know, the meters keep their start
    // values.
    if (choice.is_string())
        if (const IntroChoice* c = MetaData::choice(choice.get<std::string>()))
            for (const MeterDelta& d : c->delta) {
                if (d.k == "trust") trust += d.d;
                if (d.k == "control") control += d.d;
            }
    for (const Stage& st : _stages) {
        if (!has_best(st.id)) continue;
        const StageResult b = best(st.id);
        trust += b.calm == 1 ? 4 : -3;
        // Three sites add 4.5, two add 1.5, one takes off 1.5 and none takes off 4.5. Clamping
        // waits until all stages are summed, so the order of the stages does not matter.
        control += (b.sites - 1.5) * 3;
    }
    // std::round rounds half away from zero.
    return Nation{static_cast<int>(std::round(std::clamp(trust, 0.0, 100.0))),
                  static_cast<int>(std::round(std::clamp(control, 0.0, 100.0)))};
}

// ---------------------------------------------------------------------------------------------
// Scene changes

bool Campaign::start_stage(int id) {
    // The stage is stored before the scene is checked, so it stays current even when this returns
    // false.
    set_current(id);
    engine::SceneTree* tree = get_tree();
    if (!tree || !engine::SceneTree::has_scene(scene_name(GAME_SCENE))) return false;
    if (_splash) {
        // A factory that returns null falls through to the direct switch. The loading screen gets
        // the full scene path, while change_scene() takes the short registered name.
        if (auto splash = _splash("deploy", GAME_SCENE)) {
            tree->root()->add_child(std::move(splash));
            return true;
        }
    }
    // Without a loading screen the game scene is switched to directly.
    return tree->change_scene(scene_name(GAME_SCENE));
}

void Campaign::go_home() {
    engine::SceneTree* tree = get_tree();
    if (!tree) return;
    // The pause belongs to the tree and not to the scene, so it is lifted before the switch;
    // otherwise home would open paused.
    tree->set_paused(false);
    if (!tree->change_scene(scene_name(HOME_SCENE)))
        engine::log_line("GAMELOG", "campaign=go_home scene=missing");
}

void Campaign::restart_stage() {
    if (engine::SceneTree* tree = get_tree()) tree->set_paused(false);
    if (!start_stage(_st.current)) go_home();
}

}  // namespace zk
