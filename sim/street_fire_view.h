#pragma once
// The district's street-fire visuals, as the street-fire simulation drives them.
#include "sim/v3.h"

namespace zk {

class StreetFireView {
public:
    virtual ~StreetFireView() = default;
    virtual void extinguish(V3 pos, double r) = 0;
    virtual void start_fire(V3 pos) = 0;
};

}  // namespace zk
