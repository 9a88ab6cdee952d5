/*
 * Hands out one shared view, built on the first call.
 */
#include "engine/gfx/view_3d.h"

namespace zk::engine {

View3D& View3D::main() {
    static View3D v;
    return v;
}

}  // namespace zk::engine
