// Stand-in bodies of the battle steps still to be built. Each group moves to its own source
// (game_sim_anim.cpp, game_sim_moods.cpp, ...) as it is written; delete it here then.
#include "sim/game_sim.h"

namespace zk {

// ------------------------------------------------------------------------- animation clock and clip events
void GameSim::set_anim(Agent* c, Name a, double phase) {
    if (!c) return;
    if (c->anim != a) c->at = 0.0;
    c->anim = a;
    if (phase >= 0.0) c->at = phase;
}
double GameSim::clip_len(Name /*kind*/, Name a) { return GC::clip_len(a); }
const engine::Json& GameSim::ev_times(Name /*kind*/, Name /*a*/) {
    static const engine::Json empty = engine::Json::object();
    return empty;
}
void GameSim::anim_step(double /*dt*/) {}

// ------------------------------------------------------------------------- moods, events and flight
int GameSim::phase() const { return anger < 35.0 ? 0 : (anger < 65.0 ? 1 : 2); }
void GameSim::bump(double /*v*/) {}
void GameSim::frighten(double /*v*/) {}
void GameSim::outraged(double /*v*/) {}
void GameSim::hook(Name /*type*/, const HookInfo& /*d*/) {}
void GameSim::megaphone_call() {}
void GameSim::flee(Agent* /*c*/, V2 /*src*/, bool /*far*/, bool /*gas*/, bool /*knees*/, double /*left_override*/,
                   double /*speed_mul*/) {}
void GameSim::scare(V2 /*src*/, double /*share*/, double /*radius*/) {}
void GameSim::flight_step(double /*dt*/) {}

// ------------------------------------------------------------------------- close combat, injuries, gear
void GameSim::fall(Agent* /*c*/, V2 /*from*/) {}
void GameSim::flinch(Agent* /*c*/, double /*amt*/) {}
void GameSim::cough(Agent* /*c*/, double /*length*/, bool /*knees*/) {}
bool GameSim::wear(Agent* /*c*/, double /*dmg*/) { return false; }
bool GameSim::shielded(const Agent* /*c*/) const { return false; }
void GameSim::knock_down(Agent* /*c*/, bool /*mob*/) {}
void GameSim::shoot(Agent* /*o*/) {}
void GameSim::baton_hit(Agent* /*o*/) {}
void GameSim::mob_hit(Agent* /*p*/) {}
void GameSim::drop_gear(Agent* /*c*/) {}
void GameSim::pick_up(Agent* /*p*/, LootItem* /*it*/) {}
void GameSim::gear_step(double /*dt*/) {}

// ------------------------------------------------------------------------- projectiles and clouds
void GameSim::release_throw(Agent* /*p*/) {}
void GameSim::missile_hit(Proj& /*pr*/) {}
void GameSim::toss(Agent* /*c*/) {}
void GameSim::gas_land(V2 /*at*/, Name /*kind*/) {}
bool GameSim::any_smoke() const { return false; }
bool GameSim::in_smoke(V2 /*p*/) const { return false; }
void GameSim::projectiles_step(double /*dt*/) {}
void GameSim::clouds_step(double /*dt*/) {}

// ------------------------------------------------------------------------- battle audio
void GameSim::snd(std::string_view /*name*/, double /*vol*/, double /*pitch*/, std::optional<V2> /*at*/,
                  bool /*cull*/) {}
void GameSim::snd_later(double /*delay*/, std::string_view /*name*/, double /*vol*/, double /*pitch*/) {}
void GameSim::loop_to(std::string_view /*name*/, double /*vol*/, double /*fade*/) {}
void GameSim::stop_all_loops() {}
void GameSim::duck(double /*depth*/, double /*hold*/, double /*back*/) {}
double GameSim::cough_gain() const { return 1.0; }
void GameSim::cough_sound(Agent* /*c*/, double /*vol*/) {}
void GameSim::ambience_start() {}
void GameSim::mood_beds() {}
void GameSim::chatter_step(double /*dt*/) {}
void GameSim::loop_fades(double /*dt*/) {}

}  // namespace zk
