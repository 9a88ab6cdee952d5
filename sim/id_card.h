#pragma once
// Identity card of a protester identified by the drone operation.
#include <string>

namespace zk {

struct Agent;

struct IdCard {
    std::string first, first_en;
    std::string last, last_en;
    std::string area, area_en;
    std::string phone;
    int match = 0;               // 72..98
    Agent* agent = nullptr;
    int count = 0;               // position in the current surveillance, from 1
};

}  // namespace zk
