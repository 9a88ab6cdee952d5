#pragma once
// The interned names the battle exchanges, as constants so hot code never interns at run time.
// Each constant holds exactly its text; a C++ keyword gets a trailing underscore (throw_).
// Use them only after static initialisation (not from other globals' initialisers).
#include "sim/name.h"

namespace zk::nm {

// Character kinds
inline const Name police{"police"};
inline const Name protester_male{"protester_male"};
inline const Name protester_female{"protester_female"};
inline const Name truck{"truck"};

// Animations (the battle's vocabulary)
inline const Name idle{"idle"};
inline const Name walk{"walk"};
inline const Name run{"run"};
inline const Name brace{"brace"};
inline const Name bang{"bang"};
inline const Name strike{"strike"};
inline const Name aim{"aim"};
inline const Name shoot{"shoot"};
inline const Name toss{"toss"};
inline const Name chant{"chant"};
inline const Name throw_{"throw"};
inline const Name fall{"fall"};
inline const Name lie{"lie"};
inline const Name kneel{"kneel"};
inline const Name cuffed_walk{"cuffed_walk"};
inline const Name cuffed_idle{"cuffed_idle"};
inline const Name flinch{"flinch"};
inline const Name cough{"cough"};
inline const Name cough_knees{"cough_knees"};
inline const Name stagger{"stagger"};

// Stances, formations and abilities
inline const Name baton{"baton"};
inline const Name arrest{"arrest"};
inline const Name line{"line"};
inline const Name rank2{"rank2"};
inline const Name wedge{"wedge"};
inline const Name column{"column"};
inline const Name box{"box"};
inline const Name fire{"fire"};
inline const Name teargas{"teargas"};
inline const Name smoke{"smoke"};

// Weapons, missiles, hand-held items and gear
inline const Name shotgun{"shotgun"};
inline const Name rock{"rock"};
inline const Name brick{"brick"};
inline const Name bottle{"bottle"};
inline const Name sign{"sign"};
inline const Name flag{"flag"};
inline const Name branch{"branch"};
inline const Name batten{"batten"};
inline const Name pipe{"pipe"};
inline const Name shield{"shield"};
inline const Name helmet{"helmet"};
inline const Name water{"water"};

// Item slots (as called by the sim, and as sent to the renderer)
inline const Name held_item{"held_item"};
inline const Name throwable{"throwable"};
inline const Name weapon{"weapon"};
inline const Name held_shield{"held_shield"};
inline const Name gear_shield{"gear_shield"};
inline const Name gear_baton{"gear_baton"};
inline const Name gear_helmet{"gear_helmet"};
inline const Name gear_gun{"gear_gun"};
inline const Name stick{"stick"};
inline const Name canister{"canister"};
inline const Name cuffs{"cuffs"};
inline const Name megaphone{"megaphone"};
inline const Name none{"none"};

// Arrest phases
inline const Name go{"go"};
inline const Name turn{"turn"};
inline const Name cuff{"cuff"};
inline const Name lead{"lead"};
inline const Name hold{"hold"};

// Police events and grouped notes
inline const Name shot{"shot"};
inline const Name shotHit{"shotHit"};
inline const Name gas{"gas"};
inline const Name policeDown{"policeDown"};
inline const Name loot{"loot"};

// Effects
inline const Name tracer{"tracer"};
inline const Name puff{"puff"};
inline const Name litter{"litter"};
inline const Name glass{"glass"};
inline const Name cloud{"cloud"};

// Operations and their states
inline const Name curfew{"curfew"};
inline const Name checkpoint{"checkpoint"};
inline const Name road_closed{"road_closed"};
inline const Name reinforce{"reinforce"};
inline const Name warning{"warning"};
inline const Name negotiate{"negotiate"};
inline const Name aid_route{"aid_route"};
inline const Name drone{"drone"};
inline const Name water_cannon{"water_cannon"};
inline const Name net_off{"net_off"};
inline const Name ready{"ready"};
inline const Name active{"active"};
inline const Name cool{"cool"};
inline const Name locked{"locked"};

}  // namespace zk::nm
