#pragma once
// Whether the machine has a touchscreen: the platform reported a touch device, or a touch event
// arrived (some systems name their touch devices only once they are touched).
namespace zk::engine {

bool touchscreen_available();
// The platform layer's count of touch devices.
void note_touch_devices(int count);
// A touch event came in.
void note_touch_event();
// Forget both (tests).
void reset_touch_presence();

}  // namespace zk::engine
