/*
 * Keeps the set of living devices, the current-device pointer and the draw counters behind Device.
 * The constructor and destructor maintain the set, and alive() looks pointers up in it without
 * dereferencing them.
 */
#include "engine/gfx/device.h"

#include <mutex>
#include <set>

namespace zk::engine {

namespace {
Device* g_current = nullptr;
std::mutex g_live_mutex;
// Callers hold g_live_mutex for as long as they use the returned set.
std::set<const Device*>& live() {
    static std::set<const Device*> s;
    return s;
}
}  // namespace

Device::Device() {
    std::lock_guard<std::mutex> lock(g_live_mutex);
    live().insert(this);
}

Device::~Device() {
    std::lock_guard<std::mutex> lock(g_live_mutex);
    live().erase(this);
    if (g_current == this) g_current = nullptr;
}

bool Device::alive(const Device* d) {
    std::lock_guard<std::mutex> lock(g_live_mutex);
    return d && live().count(d) > 0;
}

Device* Device::current() { return g_current; }
void Device::set_current(Device* d) { g_current = d; }

void Device::count_draw(const DrawCall& c) {
    _stats.draw_calls++;
    const size_t pass = static_cast<size_t>(c.pass), tag = static_cast<size_t>(c.tag);
    if (pass < FrameStats::PASSES && tag < FrameStats::TAGS) _stats.calls[pass][tag]++;
    // 36 indices drawn as triangles with 10 instances add 12 * 10 = 120 primitives.
    int64_t per = c.primitive == Primitive::Triangles ? c.count / 3 : c.primitive == Primitive::Lines ? c.count / 2 : c.count;
    _stats.primitives += per * (c.instances > 0 ? c.instances : 1);
}

}  // namespace zk::engine
