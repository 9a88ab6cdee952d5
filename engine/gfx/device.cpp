#include "engine/gfx/device.h"

namespace zk::engine {

namespace {
Device* g_current = nullptr;
}

Device* Device::current() { return g_current; }
void Device::set_current(Device* d) { g_current = d; }

void Device::count_draw(const DrawCall& c) {
    _stats.draw_calls++;
    int64_t per = c.primitive == Primitive::Triangles ? c.count / 3 : c.primitive == Primitive::Lines ? c.count / 2 : c.count;
    _stats.primitives += per * (c.instances > 0 ? c.instances : 1);
}

}  // namespace zk::engine
