render_mode cull_none, blend_add, depth_write_off, unshaded, shadows_off;
// A soft warm disc on the ground. profile 2: a squared fall-off to the rim. Custom data:
// strength, phase.
uniform int profile;
uniform float opacity;
uniform vec4 color;
uniform vec2 wind;

#ifdef ZK_VERTEX
out vec2 v_uv;
out float v_a;
void main() {
    vec3 wp;
    vec3 wn;
    gl_Position = zk_transform(a_position, a_normal, wp, wn);
    vec4 cu = zk_instance_custom();
    v_a = cu.x * (0.85 + 0.15 * sin(zk_time * 7.0 + cu.y * 40.0));
    v_uv = a_uv;
}
#endif

#ifdef ZK_FRAGMENT
in vec2 v_uv;
in float v_a;
void main() {
    float d = min(1.0, length(v_uv - 0.5) * 2.0);
    float f = profile == 2 ? (1.0 - d) * (1.0 - d) : 1.0 - d;
    float a = opacity * v_a * f;
    if (a < 0.002) discard;
    // The fire's ground glow is bright enough near its heart for the glow pass to pick up.
    vec3 c = zk_to_linear(vec3(1.0, 0.5, 0.2) * color.rgb) * 2.4;
    zk_frag = vec4(c * a, a);
}
#endif
