#pragma once
// A police squad, including the water-cannon truck's squad (vehicle, no units).
#include <string>
#include <vector>

#include "sim/agent.h"
#include "sim/name.h"
#include "sim/names.h"

namespace zk {

struct Squad {
    int id = 1;
    std::vector<Agent*> units;  // fallen and arrested officers stay; removed ones are filtered out
    Name formation = nm::rank2;
    Name stance = nm::idle;
    double face = 0.0;
    int c_fire = 3;
    int c_gas = 2;
    int c_smoke = 2;
    int c_bang = 3;
    double fire_cool = 0.0;
    double bang_cool = 0.0;
    bool vehicle = false;
    std::string name_fa;

    // Clears out, appends every live unit in order and returns out.
    std::vector<Agent*>& live_units(std::vector<Agent*>& out) const {
        out.clear();
        for (Agent* a : units)
            if (a->live()) out.push_back(a);
        return out;
    }
    int live_count() const {
        int n = 0;
        for (const Agent* a : units)
            if (a->live()) ++n;
        return n;
    }
    // Charges left for "fire", "teargas", "smoke", "bang"; 0 for anything else.
    int charge(Name kind) const {
        if (const int* c = counter(kind)) return *c;
        return 0;
    }
    // Lowers the matching count by one; callers test charge first. Other kinds change nothing.
    void use_charge(Name kind) {
        if (int* c = const_cast<int*>(counter(kind))) --*c;
    }

private:
    const int* counter(Name kind) const {
        if (kind == nm::fire) return &c_fire;
        if (kind == nm::teargas) return &c_gas;
        if (kind == nm::smoke) return &c_smoke;
        if (kind == nm::bang) return &c_bang;
        return nullptr;
    }
};

}  // namespace zk
