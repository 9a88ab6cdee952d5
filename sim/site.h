#pragma once
// Site record: one of the three key sites, in the order A, B, C.
#include <string>

#include "engine/core/ground.h"

namespace zk {

struct Site {
    std::string id;       // "A", "B" or "C"
    std::string name;     // Persian name shown to the player
    std::string name_en;  // English name; may be empty (the HUD then translates name)
    V2 p{0.0, 0.0};       // centre
    double prog = 0.0;    // capture progress 0..1; at 1 the site is lost
    bool lost = false;    // taken by the crowd, or not in play
    bool off = false;     // not in play in this stage (starts lost; never drawn)
    int n = 0;            // protesters counted on the site at the last tick
    double hot = 0.0;     // smoothed pressure 0..1, for drawing
};

}  // namespace zk
