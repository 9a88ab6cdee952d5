render_mode cull_none;
#include "chars/shaders/crowd_common.glsl"
#ifdef ZK_FRAGMENT
void main() {
    vec4 c = crowd_shade();
    if (c.a < 0.5) discard;
    zk_frag = vec4(c.rgb, 1.0);
}
#endif
