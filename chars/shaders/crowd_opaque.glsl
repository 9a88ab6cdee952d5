render_mode cull_back;
#include "chars/shaders/crowd_common.glsl"
#ifdef ZK_FRAGMENT
void main() { zk_frag = vec4(crowd_shade().rgb, 1.0); }
#endif
