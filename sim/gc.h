#pragma once
// Game constants and a few pure functions of the battle. A class with no instances.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ground.h"
#include "sim/force_allocation.h"
#include "sim/name.h"

namespace zk {

// One formation slot: offsets along the squad's lateral axis and its forward, and a facing offset.
struct FormationSlot {
    double lateral = 0, depth = 0, facing = 0;
};

struct Objective {
    const char* id;
    const char* name;     // Persian
    const char* name_en;  // English
    double x, z;
};

class GC {
public:
    GC() = delete;

    static constexpr int TICK_HZ = 30;
    static constexpr double DT = 1.0 / 30.0;
    static constexpr double WALK = 1.15;       // m/s, officer under a move order or back to a leash
    static constexpr double RUN = 3.0;         // m/s, officer to a slot more than 7 m away
    static constexpr double CHASE = 1.7;       // m/s, baton chase walk
    static constexpr double CHASE_RUN = 3.4;   // m/s, chase of a protester more than 2.2 m away
    static constexpr double P_WALK = 1.25;     // m/s, protester walk (also when leaving)
    static constexpr double P_RUN = 2.7;       // m/s, protester run
    static constexpr double SHOOT_DUR = 1.5;   // s, the discharge happens when the clock passes it
    static constexpr double THROW_RANGE = 22;  // m, longest canister throw
    static constexpr double KEEP = 3.2;        // m, keep-off radius around an officer
    static constexpr double SITE_R = 6;        // m, radius of a key site
    static constexpr int RIOT_N = 50;          // a cluster of more than this riots
    static constexpr double BODY_R = 0.28;     // m, body radius against obstacles
    static constexpr double SEP_D = 0.58;      // m, closest two bodies may stand

    // Persian squad name by id; ids not in the table take entry 4.
    static std::string_view sq_name(int id);
    static std::string_view sq_name_en(int id);
    static constexpr std::string_view WC_NAME = "آب‌پاش زرهی";  // armoured water cannon
    static constexpr std::string_view WC_NAME_EN = "Armoured water cannon";

    static const std::array<V2, 6> DEFAULT_SPAWNS;
    static const std::array<Objective, 3> OBJECTIVES;
    // [difficulty, hold minutes] per stage id 1..14.
    static const std::array<std::array<int, 2>, 14> STAGE_TABLE;

    // Fallback clip length in seconds; names outside the battle's twenty give 1.0.
    static double clip_len(Name anim);
    // Fallback footstep times within a clip (empty for clips without steps).
    static const std::vector<double>& step_times(Name anim);

    static double wrapa(double a);                      // into (-PI, PI], as atan2(sin a, cos a)
    static double yaw_to(double dx, double dz);         // atan2(dx, dz)
    static V2 fwd(double yaw);                          // (sin yaw, cos yaw)
    static double smooth01(double t);                   // clamped smoothstep
    static double formation_width(Name type, int n);    // frontage in metres
    static std::vector<FormationSlot> formation_slots(Name type, int n);
    // Fills out with the n slots; out is cleared first (for callers that reuse a list).
    static void formation_slots(Name type, int n, std::vector<FormationSlot>& out);
    // Force allocation used when the campaign service is absent.
    static ForceAllocation fallback_loadout(int id);
};

}  // namespace zk
