render_mode cull_back, blend_alpha, depth_write_off, unshaded, shadows_off;
// A soft dark disc on the ground under each character.
uniform sampler2D state_tex;

#ifdef ZK_VERTEX
out vec2 v_uv;
float state_at(int slot, int k) {
    uvec4 b = uvec4(texelFetch(state_tex, ivec2(k, slot), 0) * 255.0 + 0.5);
    return uintBitsToFloat(b.r | (b.g << 8) | (b.b << 16) | (b.a << 24));
}
void main() {
    int slot = int(zk_instance_custom().x + 0.5);
    vec3 pos = vec3(state_at(slot, 0), state_at(slot, 1), state_at(slot, 2));
    float scale = state_at(slot, 15);
    v_uv = a_uv;
    vec4 world = zk_world_matrix() * vec4(a_position * scale + pos + vec3(0.0, 0.02, 0.0), 1.0);
    gl_Position = zk_projection * (zk_view * world);
}
#endif

#ifdef ZK_FRAGMENT
in vec2 v_uv;
void main() {
    float d = length(v_uv - 0.5) * 2.0;
    zk_frag = vec4(0.0, 0.0, 0.0, 0.45 * (1.0 - smoothstep(0.45, 1.0, d)));
}
#endif
