// Set-up, spawning and removal of characters, timers and throttles, and the tick order.
#include "sim/game_sim.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "sim/char_renderer.h"
#include "sim/crowd_ctl.h"
#include "sim/district_view.h"
#include "sim/look_service.h"
#include "sim/ops_ctl.h"
#include "sim/police_ctl.h"
#include "sim/street_fire_sim.h"
#include "sim/water_cannon.h"

namespace zk {

namespace {
constexpr double HUD_TICK = 0.25;       // s between HUD ticks (remainder dropped)
constexpr size_t CROWD_HIST = 16;       // live-crowd counts kept for the trend
constexpr int INITIAL_CROWD = 24;
constexpr double BUILDING_AREA = 12.0;  // m², boxes above it get the building pad
constexpr double BUILDING_SIDE = 2.5;   // m, rectangles whose shorter side exceeds it too

bool finite(V2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(const GroundRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.z) && std::isfinite(r.w) && std::isfinite(r.d);
}
// A negative m shrinks the rectangle: -2 takes 2 off each side, so w and d both lose 4.
GroundRect grown(const GroundRect& r, double m) { return GroundRect{r.x - m, r.z - m, r.w + 2 * m, r.d + 2 * m}; }

// Item slot as the renderer names it; empty for slots the renderer has no pieces for.
Name renderer_slot(Name slot) {
    if (slot == nm::shield) return nm::held_shield;
    if (slot == nm::stick || slot == nm::canister || slot == nm::cuffs || slot == nm::megaphone) return Name();
    return slot;
}
}  // namespace

// Derives the wind vector from its default direction and speed, so it is usable before the first
// wind_step.
GameSim::GameSim() { wind_v = forward(wind_dir) * wind_speed; }
GameSim::~GameSim() = default;

// ------------------------------------------------------------------------- set-up

void GameSim::setup(DistrictView* district_, CharRenderer* renderer_, const SimStage& stage,
                    const ForceAllocation& loadout, bool quality_low, int max_crowd,
                    std::optional<uint64_t> seed) {
    // 1. Collaborators, generator, stage.
    district = district_;
    renderer = renderer_;
    // The generator must be set before spawn_initial, which draws looks, positions and animation
    // offsets from it. The same seed with the same inputs starts the same sequence of draws.
    if (seed) {
        rng.set_seed(*seed);
    } else {
        rng.randomize();
    }
    L = loadout;
    stage_id = stage.id;

    // 2. Rectangles.
    if (district && finite(district->bounds())) bounds = district->bounds();
    const std::optional<GroundRect> cam = district ? district->cam_limits() : std::nullopt;
    cam_rect = (cam && finite(*cam)) ? *cam : grown(bounds, 8.0);
    // The default rally area stays 2 inside the bounds. A rectangle from the district replaces it
    // only when it is finite and has neither side at zero.
    rally_rect = grown(bounds, -2.0);
    if (const std::optional<GroundRect> r = district ? district->rally() : std::nullopt;
        r && finite(*r) && r->w != 0.0 && r->d != 0.0)
        rally_rect = *r;

    // 3. Weather.
    rain = stage.weather == "rain";
    rain_kind = rain ? Name(stage.rain.empty() ? "drizzle" : stage.rain) : Name();

    // 4. Spatial structures.
    nav.setup(bounds);
    hash.setup(bounds, 2.0, 1024);

    // 5. Obstacles.
    if (district) {
        for (const GroundRect& o : district->obstacles()) {
            if (!finite(o)) continue;
            // Widths may be negative. The half sizes take the absolute value while the centre uses
            // the signed one: x = 10 with w = -4 gives centre 8 and half size 2, the same box as x
            // = 6 with w = 4.
            const double hx = std::abs(o.w) * 0.5, hz = std::abs(o.d) * 0.5;
            // Either test is enough. A 7 by 2 box passes on area (14), a 3 by 3 box has only 9 but
            // passes on its shorter side, and a 0.3 by 0.3 post passes neither.
            const bool building = 4.0 * hx * hz > BUILDING_AREA || std::min(hx, hz) * 2.0 > BUILDING_SIDE;
            nav.add_box(o.x + o.w * 0.5, o.z + o.d * 0.5, hx, hz, 0.0, building);
        }
        for (const std::vector<V2>& poly : district->obstacle_polys()) {
            // One bad point drops the whole polygon, since a box fitted around the remaining
            // points would have another shape.
            if (poly.size() < 3 || !std::all_of(poly.begin(), poly.end(), [](V2 p) { return finite(p); })) continue;
            add_polygon_box(poly);
        }
    }
    // The boxes must be in the grid before the default reinforcement points are snapped to free
    // ground further down.
    nav.refresh();

    // 6. Stage parameters.
    win_time = L.time * 60.0;
    HARD = L.hard;
    CROWD_BASE = static_cast<int>(std::lround(24.0 * HARD));
    // Difficulty counts half here: 1.0 gives 100 and 1.5 gives 125. At 2.0 the result of 150 is
    // cut to 140, or to 100 on low quality.
    CROWD_MAX = std::min(quality_low ? 100 : 140, static_cast<int>(std::lround(100.0 * (1.0 + (HARD - 1.0) * 0.5))));
    // max_crowd can only lower the cap; zero or a negative number means no extra limit.
    if (max_crowd > 0) CROWD_MAX = std::min(CROWD_MAX, max_crowd);

    // 7. Crowd entry points.
    spawns.clear();
    // Sources are tried in order: loadout, district, built-in defaults. The next one is used when
    // the list is still empty after filtering, so a loadout with only non-finite points falls
    // through to the district.
    if (L.spawns && !L.spawns->empty()) {
        for (V2 p : *L.spawns)
            if (finite(p)) spawns.push_back(p);
    }
    if (spawns.empty() && district) {
        for (const V3& p : district->spawns())
            if (std::isfinite(p.x) && std::isfinite(p.z)) spawns.emplace_back(p.x, p.z);
    }
    if (spawns.empty()) spawns.assign(GC::DEFAULT_SPAWNS.begin(), GC::DEFAULT_SPAWNS.end());

    // 8. Reinforcement entry points.
    reinforce_pts.clear();
    if (district) {
        for (const V3& p : district->reinforce())
            if (std::isfinite(p.x) && std::isfinite(p.z)) reinforce_pts.emplace_back(p.x, p.z);
    }
    if (reinforce_pts.empty()) {
        // Three defaults near the low-z edge, in the middle and 12 to each side. Bounds starting
        // at x = -44, z = -56 with width 88 give (0, -46), (-12, -36) and (12, -36) before
        // snapping. Points supplied by the district are not snapped.
        const double cx = bounds.x + bounds.w * 0.5, z0 = bounds.z;
        for (V2 p : {V2(cx, z0 + 10.0), V2(cx - 12.0, z0 + 20.0), V2(cx + 12.0, z0 + 20.0)})
            reinforce_pts.push_back(nav.snap_free(p));
    }

    // 9. Sites.
    const std::vector<DistrictSite> dsites = district ? district->sites() : std::vector<DistrictSite>{};
    sites.clear();
    // There are three entries whatever the district returns: further district sites are ignored
    // and missing ones take the standard position. Code may rely on the index matching
    // GC::OBJECTIVES.
    for (int i = 0; i < 3; ++i) {
        const Objective& o = GC::OBJECTIVES[static_cast<size_t>(i)];
        const DistrictSite* d = i < static_cast<int>(dsites.size()) ? &dsites[static_cast<size_t>(i)] : nullptr;
        Site s;
        s.id = o.id;
        s.p = (d && std::isfinite(d->pos.x) && std::isfinite(d->pos.z)) ? V2(d->pos.x, d->pos.z) : V2(o.x, o.z);
        // The loadout's name wins, then the district's if not empty, then the standard one. A null
        // entry in siteNames falls through like a missing one.
        if (L.siteNames && i < static_cast<int>(L.siteNames->size()) && (*L.siteNames)[static_cast<size_t>(i)]) {
            s.name = *(*L.siteNames)[static_cast<size_t>(i)];
        } else if (d && !d->name_fa.empty()) {
            s.name = d->name_fa;
        } else {
            s.name = o.name;
        }
        s.name_en = d ? d->name_en : std::string();
        // A site is off when its index is beyond the loadout's count, or when the district lists
        // some sites but not this one. With two district sites and a count of three, the third is
        // off; with an empty district list it stays in play at its standard place.
        s.off = i >= L.sites || (i >= static_cast<int>(dsites.size()) && !dsites.empty());
        // An unused site is marked lost too, so scans that skip lost sites, such as the one in
        // _rally, pass over it without testing off.
        s.lost = s.off;
        sites.push_back(std::move(s));
    }

    // 10. Controllers, in this order.
    pol = std::make_unique<PoliceCtl>(*this);
    cro = std::make_unique<CrowdCtl>(*this);
    ops = std::make_unique<OpsCtl>(*this);
    wc = std::make_unique<WaterCannon>(*this);
    fires = std::make_unique<StreetFireSim>(*this);
    fires->setup(district);
    // 11. The audio service is handed in by the scene root (sfx), which looks for it every frame.
}

// Rotated box around a polygon: its first edge gives the rotation.
void GameSim::add_polygon_box(const std::vector<V2>& poly) {
    // The points are turned so the first edge lies along x, measured for their extent, and the
    // middle of that extent is turned back. The box is exact for a rectangle and larger than the
    // shape otherwise. For an 8 by 6 rectangle at 0.5 rad the half sizes are 4 and 3, and the area
    // of 48 makes it a building. If the first two points coincide, the angle is 0.
    const double th = std::atan2(poly[1].y - poly[0].y, poly[1].x - poly[0].x);
    double lo_x = INF, lo_z = INF, hi_x = -INF, hi_z = -INF;
    for (V2 p : poly) {
        const V2 r = rotate(p, -th);
        lo_x = std::min(lo_x, r.x);
        hi_x = std::max(hi_x, r.x);
        lo_z = std::min(lo_z, r.y);
        hi_z = std::max(hi_z, r.y);
    }
    const V2 c = rotate(V2((lo_x + hi_x) * 0.5, (lo_z + hi_z) * 0.5), th);
    const double hx = (hi_x - lo_x) * 0.5, hz = (hi_z - lo_z) * 0.5;
    nav.add_box(c.x, c.y, hx, hz, -th, 4.0 * hx * hz > BUILDING_AREA);
}

// ------------------------------------------------------------------------- initial spawn

void GameSim::spawn_initial() {
    // Runs once, and only after setup has created the controllers; other calls do nothing.
    if (started || !pol) return;
    // 1. Squads: rows 0 and 1 in lines near the centre, row 2 in a block of three by two.
    for (int row = 0; row < 3; ++row) {
        // The loop ends at three rows, so a larger squad count in the loadout adds nothing here.
        if (row >= L.squads) continue;
        Squad* sq = make_squad();
        sq->id = row + 1;
        sq->formation = row == 0 ? nm::line : nm::rank2;
        sq->name_fa = std::string(GC::sq_name(sq->id));
        sq->c_fire = L.fire;
        sq->c_gas = L.teargas;
        sq->c_smoke = L.smoke;
        sq->c_bang = L.bang.value_or(3);
        for (int i = 0; i < 6; ++i) {
            V2 p;
            if (row < 2) {
                // Six places centred on x = 0, from -1.8 to 1.8. The second row stands 0.95
                // further back and is shifted by 0.36, half the spacing, so its officers look
                // through the gaps of the first.
                p = V2((i - 2.5) * 0.72 + (row == 1 ? 0.36 : 0.0), -1.2 - 0.95 * row);
            } else {
                // Column is i % 3 and row is i / 3: officer 4 stands at x = -2.2, z = -20.95.
                p = V2(-3.0 + (i % 3) * 0.8, -20.0 - 0.95 * (i / 3));
            }
            Agent* o = spawn_agent(true, p, yaw_to(p, V2(0.0, 10.0)));
            o->squad = sq;
            o->row = row;
            o->stance = row == 0 ? nm::brace : nm::idle;
            // The random offset keeps officers with the same clip from moving in unison.
            start_anim(o, o->stance, rng.randf_range(0.0, 3.0));
            o->home = o->leash = p;
            sq->units.push_back(o);
        }
        // Taken from the first officer, which exists because the loop above has just added six.
        sq->stance = sq->units.front()->stance;
        sq->face = sq->units.front()->yaw;
        squads.push_back(sq);
    }

    // 2. Crowd: a loose ellipse north of the police, facing them.
    static const Name HELD[3] = {nm::sign, nm::flag, nm::sign};
    V2 sum(0.0, 0.0);
    for (int n = 0; n < INITIAL_CROWD; ++n) {
        const double a = rng.randf_range(0.0, TAU);
        // The square root spreads people evenly over the disc; a plain random radius would crowd
        // them at the centre. The ellipse reaches 3.4 * 1.4 = 4.76 in x but is clamped to 3.1, and
        // spans z from 7.28 to 12.72.
        const double r = 3.4 * std::sqrt(rng.randf());
        const double t = rng.randf_range(-1.5, 1.5);
        const V2 p(std::clamp(std::cos(a) * r * 1.4, -3.1, 3.1), 10.0 + std::sin(a) * r * 0.8);
        Agent* c = spawn_agent(false, p, yaw_to(p, V2(t, -1.2)));
        // About three in ten are given an item here, replacing one their look may already have
        // set. HELD lists the sign twice, so it comes up twice as often as the flag.
        if (rng.randf() < 0.3) {
            c->held = HELD[rng.randi_range(0, 2)];
            set_item(c, nm::held_item, c->held);
        }
        start_anim(c, rng.randf() < 0.6 ? nm::chant : nm::idle, rng.randf_range(0.0, 3.0));
        sum += p;
    }

    // 3. Rally point and the crowd's own set-up.
    cro->cs_rally = sum / std::max<double>(1.0, static_cast<double>(crowd.size()));
    // The rally point is set to the crowd's mean position first, so it already holds its starting
    // value when each protester is initialised.
    for (Agent* c : crowd) cro->init_protester(c, false);

    // 4. The clock starts.
    now = t0 = last_act = 0.0;
    started = true;
    // spawn_agent does not insert into the hash, so without this the first neighbour searches
    // could miss the agents just created.
    rebuild_hash();
    ambience_start();
}

// ------------------------------------------------------------------------- agents

Agent* GameSim::spawn_agent(bool is_police, V2 p, double yaw, Name kind) {
    // The object comes from _agent_store, while agents, the side lists and the squads hold plain
    // pointers to it. Adding to a squad and to the hash is left to the caller.
    Agent* c = _agent_store.make();
    c->police = is_police;
    // 1. Kind.
    if (!kind.empty()) {
        // With an explicit kind no sex is drawn, so female keeps its default and the generator
        // gives one number fewer.
        c->kind = kind;
    } else if (is_police) {
        c->kind = nm::police;
    } else {
        c->female = rng.randf() < 0.35;
        c->kind = c->female ? nm::protester_female : nm::protester_male;
    }
    // 2. Pose and size.
    c->pos = c->prev = c->safe = p;
    // The previous pose starts equal to the current one, so a new agent shows no movement from
    // elsewhere.
    c->yaw = c->prev_yaw = yaw;
    c->scale = is_police ? rng.randf_range(0.96, 1.05) : rng.randf_range(0.93, 1.05);
    // 3. Look and renderer slot.
    if (renderer) {
        // Stands in when there is no look service, so the renderer still receives a JSON object.
        static const engine::Json empty = engine::Json::object();
        engine::Json look = is_police ? renderer->police_look(looks ? looks->data() : empty, rng)
                                      : renderer->random_protester_look(c->kind, rng);
        if (look.is_object()) {
            const auto slots = look.find("slots");
            if (slots != look.end() && slots->is_object()) {
                const auto sh = slots->find("held_shield");
                if (is_police && sh != slots->end() && sh->is_string() && sh->get<std::string>() == "none")
                    c->has_shield = false;
                // A look that already shows a sign or flag hands it to the protester, so that
                // drop_held clears it like one the sim gave.
                const auto held = slots->find("held_item");
                if (!is_police && held != slots->end() && held->is_string()) {
                    const std::string h = held->get<std::string>();
                    if (h == "sign" || h == "flag") c->held = Name(h);
                }
            }
            // Overwrites a scale the look may carry, so the drawn size matches the simulated one.
            look["scale"] = c->scale;
        }
        // This must come before the set_item calls below, which do nothing while rid is negative.
        c->rid = renderer->spawn(c->kind, look);
    }
    // 4. Missile or weapon, and the side's list.
    if (is_police) {
        set_item(c, nm::weapon, nm::baton);
        police.push_back(c);
    } else {
        static const Name THROWABLES[4] = {nm::rock, nm::rock, nm::brick, nm::bottle};
        // Half of the protesters get a rock, a quarter a brick and a quarter a bottle.
        c->throwable = THROWABLES[rng.randi_range(0, 3)];
        set_item(c, nm::throwable, c->throwable);
        crowd.push_back(c);
    }
    // 5. Index.
    c->idx = static_cast<int>(agents.size());
    // idx must equal the agent's place in agents, because the hash stores idx and its users look
    // the agent up by it. compact renumbers when agents leave.
    agents.push_back(c);
    return c;
}

// Only marks the agent, so pointers and indices held during the tick stay valid; compact takes it
// out of the lists at the end. A second call has no effect.
void GameSim::despawn(Agent* c) {
    if (!c || c->gone) return;
    c->gone = true;
    _any_gone = true;
}

void GameSim::set_item(Agent* c, Name slot, Name option) {
    // The simulation also runs without a renderer, so callers need not check for one. An empty
    // option is passed on as none, which clears the slot.
    if (!renderer || !c || c->rid < 0) return;
    const Name to = renderer_slot(slot);
    if (to.empty()) return;
    renderer->set_item(c->rid, to, option.empty() ? nm::none : option);
}

void GameSim::drop_held(Agent* c) {
    if (!c || c->held.empty()) return;
    c->held = Name();
    set_item(c, nm::held_item, nm::none);
}

Squad* GameSim::make_squad() { return _squad_store.make(); }
LootItem* GameSim::make_loot() { return _loot_store.make(); }

// ------------------------------------------------------------------------- timers and throttles

void GameSim::later(double delay, std::function<void()> action) {
    if (!action) return;
    // A NaN delay counts as zero. Stored as it is, it would never compare as due and the entry
    // would stay in the list for good. A negative delay is due at the next run.
    _timer_at.push_back(now + (std::isnan(delay) ? 0.0 : delay));
    _timer_fn.push_back(std::move(action));
}

void GameSim::run_timers() {
    // Due entries run in list order; entries added meanwhile are appended and run in this same
    // walk when they are already due. Survivors are packed toward the front as we go.
    size_t w = 0;
    // The size is read afresh on each pass so that entries added by a callback are seen. A
    // callback that keeps adding itself with no delay would therefore stop the walk from ending.
    for (size_t i = 0; i < _timer_at.size(); ++i) {
        if (_timer_at[i] <= now) {
            // Moved out before the call because the callback may use later(), which can reallocate
            // the vector that holds it.
            std::function<void()> fn = std::move(_timer_fn[i]);
            _timer_fn[i] = nullptr;
            fn();
        } else {
            // With now = 3 and times 1, 5, 2, the first and third run, the 5 moves to slot 0 and
            // both vectors shrink to one. They must stay the same length, as an entry is matched
            // by index.
            if (w != i) {
                _timer_at[w] = _timer_at[i];
                _timer_fn[w] = std::move(_timer_fn[i]);
            }
            ++w;
        }
    }
    _timer_at.resize(w);
    _timer_fn.resize(w);
}

// The first call for a key passes and starts the gap; refused calls do not extend it. A pass at 10
// with gap 2 blocks the key until 12, and a call at exactly 12 passes.
bool GameSim::due(Name key, double gap) {
    const auto it = _throttle.find(key);
    if (it != _throttle.end() && now < it->second) return false;
    _throttle[key] = now + gap;
    return true;
}

// ------------------------------------------------------------------------- small services

Agent* GameSim::nearest_live(const std::vector<Agent*>& list, V2 p, double max_d, const Agent* ignore) const {
    Agent* best = nullptr;
    double best_d = max_d * max_d;
    // Written as a negated test so that NaN is refused along with zero and negative ranges.
    if (!(max_d > 0.0)) return nullptr;
    for (Agent* a : list) {
        if (a == ignore || !a->live()) continue;
        const double d = distance_sq(a->pos, p);
        // The strict comparison leaves out an agent exactly at max_d, and among equals keeps the
        // first in the list.
        if (d < best_d) {
            best_d = d;
            best = a;
        }
    }
    return best;
}

V2 GameSim::centroid(const std::vector<Agent*>& list) const {
    // An empty list gives the origin, which callers cannot tell from a real mean there.
    if (list.empty()) return V2(0.0, 0.0);
    V2 s(0.0, 0.0);
    for (const Agent* a : list) s += a->pos;
    return s / static_cast<double>(list.size());
}

// k is the share of the remaining difference to close, not a speed: 0.25 takes a quarter of it,
// and 1 or more lands on the target without overshooting.
void GameSim::turn(Agent* c, double yaw, double k) { c->yaw += GC::wrapa(yaw - c->yaw) * std::min(1.0, k); }

void GameSim::face_point(Agent* c, V2 p, double k) {
    const V2 d = p - c->pos;
    // A target closer than 0.001 gives no dependable direction, so the yaw is kept.
    if (d.x * d.x + d.y * d.y > 0.001 * 0.001) turn(c, GC::yaw_to(d.x, d.y), k);
}

double GameSim::time_left() const { return std::max(0.0, win_time - (now - t0)); }

// ------------------------------------------------------------------------- the tick

void GameSim::step(double dt) {
    // started is set by spawn_initial, after setup has made the controllers, so the calls below
    // can use them without null checks.
    if (!started) return;
    // 1. Wall-clock start.
    const auto wall0 = std::chrono::steady_clock::now();
    // 2. Previous poses.
    save_prev_poses();
    // 3. Sim time.
    now += dt;
    ++tick;
    // 4. Navigation grid, when obstacles changed.
    nav.refresh();
    // 5. Wind.
    wind_step(dt);
    // 6. Animation clocks and clip events.
    anim_step(dt);
    // 7. Director: timers, projectiles, clouds, fallen officers' gear, flight, separation.
    run_timers();
    projectiles_step(dt);
    clouds_step(dt);
    gear_step(dt);
    flight_step(dt);
    // Runs on even ticks only, as does the keep-off further down, which halves their cost.
    if (tick % 2 == 0) separation();
    // 8. Water cannon, street fires.
    wc->update(dt);
    fires->update(dt);
    // 9. Budgets and live lists.
    nav_budget = 6;
    // Built after timers, projectiles and fires have acted, so agents who stopped being live in
    // those steps are already left out when the controllers read the lists.
    rebuild_live_lists();
    // 10. Protester path budget.
    set_path_budget();
    // 11. Selection.
    prune_selection();
    // 12. Controllers.
    pol->update(dt);
    cro->update(dt);
    pol->update_arrests(dt);
    ops->update(dt);
    // 13. Crowd keep-off.
    if (tick % 2 == 0) cro->keep_off();
    // 14. Sites.
    sites_step(dt);
    // 15. HUD tick: trend, time-out, mood beds, stats_tick.
    hud_tick(dt);
    // 16. Momentum limit.
    momentum_limit(dt);
    // 17. Radio chatter and loop fades.
    chatter_step(dt);
    loop_fades(dt);
    // 18. Removal of gone agents.
    compact();
    // 19. Timing.
    timing_us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wall0).count();
}

// Must run before anything moves in the tick, or the stored pose would already contain part of
// this tick's movement.
void GameSim::save_prev_poses() {
    for (Agent* a : agents) {
        a->prev = a->pos;
        a->prev_yaw = a->yaw;
    }
}

void GameSim::wind_step(double dt) {
    // A random walk scaled by dt: at dt = 0.1 the direction shifts by at most 0.015 and the speed
    // by at most 0.03, with the speed held between 0.5 and 3.0.
    wind_dir += rng.randf_range(-1.0, 1.0) * dt * 0.15;
    wind_speed = std::clamp(wind_speed + rng.randf_range(-1.0, 1.0) * dt * 0.3, 0.5, 3.0);
    wind_v = forward(wind_dir) * wind_speed;
}

void GameSim::rebuild_live_lists() {
    live_police.clear();
    live_crowd.clear();
    for (Agent* a : police) {
        // Visibility is refreshed for agents that are not live too, since they stay in the side
        // lists until removed.
        a->vis = view_rect.has_point(a->pos);
        if (a->live()) live_police.push_back(a);
    }
    for (Agent* a : crowd) {
        a->vis = view_rect.has_point(a->pos);
        if (a->live()) live_crowd.push_back(a);
    }
}

void GameSim::set_path_budget() {
    const size_t n = live_crowd.size();
    if (mobile) {
        path_budget = n > 80 ? 1 : 2;
    } else {
        // Fewer protesters get more searches: 80 or fewer allow 30, 81 to 150 allow 4, and above
        // that 1. The count comes from live_crowd, so the lists must be rebuilt first.
        path_budget = n > 150 ? 1 : (n > 80 ? 4 : 30);
    }
}

void GameSim::hud_tick(double dt) {
    _hud_t -= dt;
    if (_hud_t > 0.0) return;
    _hud_t = HUD_TICK;
    // The trend compares the newest count with the oldest of up to 16, which are at least 15 *
    // 0.25 = 3.75 s apart once the list is full. A change of one counts as steady; 40 to 42 gives
    // 1.
    _crowd_hist.push_back(static_cast<int>(live_crowd.size()));
    if (_crowd_hist.size() > CROWD_HIST) _crowd_hist.erase(_crowd_hist.begin());
    const int diff = _crowd_hist.back() - _crowd_hist.front();
    crowd_trend = diff > 1 ? 1 : (diff < -1 ? -1 : 0);
    // The time limit is tested only on a HUD tick, so the end can come slightly after the clock
    // reaches zero. It precedes the emit, so listeners are told after the game has ended.
    if (!over && time_left() <= 0.0) end_game(true, nullptr);
    mood_beds();
    stats_tick.emit();
}

// ------------------------------------------------------------------------- removal

void GameSim::compact() {
    if (!_any_gone) return;
    _any_gone = false;
    // Survivors slide forward in their old order, and each gets its new index as it moves.
    size_t w = 0;
    for (Agent* a : agents) {
        if (a->gone) {
            if (a->rid >= 0) {
                if (renderer) renderer->despawn(a->rid);
                // Cleared so that a later set_item on a pointer still held somewhere does not
                // reach a released renderer slot.
                a->rid = -1;
            }
            continue;
        }
        a->idx = static_cast<int>(w);
        agents[w++] = a;
    }
    agents.resize(w);
    auto drop_gone = [](std::vector<Agent*>& v) { std::erase_if(v, [](const Agent* a) { return a->gone; }); };
    drop_gone(crowd);
    drop_gone(police);
    // The live lists are read by commands and the HUD between ticks: keep them free of removed
    // agents rather than waiting for the next rebuild.
    drop_gone(live_police);
    drop_gone(live_crowd);
    for (Squad* sq : squads) drop_gone(sq->units);
    // The hash stores indices, and these have just changed; old entries could now lead to a
    // different agent or past the end.
    rebuild_hash();
}

void GameSim::rebuild_hash() {
    hash.clear();
    hash.reserve(static_cast<int>(agents.size()) + 64);
    // Agents not standing are left out, so hash searches do not find them even though they remain
    // in agents.
    for (const Agent* a : agents)
        if (a->standing()) hash.insert(a->idx, a->pos.x, a->pos.y);
}

}  // namespace zk
