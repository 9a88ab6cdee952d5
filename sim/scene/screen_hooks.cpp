/*
 * One hook table for the whole process, created on first use.
 */
#include "sim/scene/screen_hooks.h"

namespace zk {

ScreenHooks& ScreenHooks::get() {
    static ScreenHooks hooks;
    return hooks;
}

}  // namespace zk
