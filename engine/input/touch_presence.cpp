/*
 * Answers yes while either atomic flag is set: a zero device count clears only its own flag, so a
 * touch seen earlier still counts.
 */
#include "engine/input/touch_presence.h"

#include <atomic>

namespace zk::engine {

namespace {
std::atomic<bool> g_devices{false}, g_events{false};
}  // namespace

bool touchscreen_available() { return g_devices.load() || g_events.load(); }
void note_touch_devices(int count) { g_devices = count > 0; }
void note_touch_event() { g_events = true; }
void reset_touch_presence() {
    g_devices = false;
    g_events = false;
}

}  // namespace zk::engine
