render_mode cull_none;
#define CROWD_SHADOW_MESH 1
#include "chars/shaders/crowd_common.glsl"
#ifdef ZK_FRAGMENT
// Depth only: alpha-tested rows cut as the scissor pieces do, the others keep only the faces
// that back-face culling keeps.
void main() {
    if (v_alpha_tested != 0 ? crowd_detail().a < 0.5 : !gl_FrontFacing) discard;
    zk_frag = vec4(0.0, 0.0, 0.0, 1.0);
}
#endif
