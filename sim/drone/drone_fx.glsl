render_mode cull_none, blend_alpha, depth_write_off, unshaded, shadows_off;
// The drone's light strips and rotor blur discs, from the atlas with their vertex alpha.
uniform sampler2D atlas;

#ifdef ZK_VERTEX
out vec2 v_uv;
out float v_alpha;
void main() {
    vec3 wp, wn;
    gl_Position = zk_transform(a_position, a_normal, wp, wn);
    v_uv = a_uv;
    v_alpha = a_color.a;
}
#endif

#ifdef ZK_FRAGMENT
in vec2 v_uv;
in float v_alpha;
void main() {
    vec4 t = texture(atlas, v_uv);
    zk_frag = vec4(zk_to_linear(t.rgb), t.a * v_alpha);
}
#endif
