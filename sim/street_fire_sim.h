#pragma once
// Street fires that the water jet douses and that relight after a while.

namespace zk {

class GameSim;
class DistrictView;

class StreetFireSim {
public:
    explicit StreetFireSim(GameSim& sim) : s(sim) {}
    StreetFireSim(const StreetFireSim&) = delete;
    StreetFireSim& operator=(const StreetFireSim&) = delete;

    void setup(DistrictView* district);  // right after creation; nothing without a district
    void update(double dt);              // every tick, after the water cannon

    GameSim& s;
};

}  // namespace zk
