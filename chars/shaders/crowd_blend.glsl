render_mode cull_back, blend_alpha, depth_write_off;
#include "chars/shaders/crowd_common.glsl"
#ifdef ZK_FRAGMENT
void main() {
    vec4 c = crowd_shade();
    // Visors and glass shields stay see-through; glass opacity comes from the look.
    zk_frag = vec4(c.rgb, glass_piece != 0 ? c.a : 0.85);
}
#endif
