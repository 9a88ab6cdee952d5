render_mode cull_none, blend_alpha, depth_write_off, unshaded, shadows_off;
// Street-fire smoke (mode 2): dark puffs rising, growing and drifting with the wind, and white
// steam for a moment after the fire is put out. Custom data: phase, strength, steam, size / 4.
uniform int mode;
uniform vec2 wind;

#ifdef ZK_VERTEX
out vec2 v_uv;
out vec4 v_col;
void main() {
    mat4 w = zk_world_matrix();
    vec4 cu = zk_instance_custom();
    float phase = cu.x, strength = cu.y, steam = cu.z, size = cu.w * 4.0;
    float life = fract(phase + zk_time * 0.12);
    vec3 base = w[3].xyz + vec3(0.0, 0.6 + life * 6.0 * size, 0.0);
    base.xz += wind * life * 4.0 + vec2(sin(phase * 29.0), cos(phase * 13.0)) * 0.4 * life * size;
    float grow = (0.6 + 1.8 * life) * size;
    vec4 vp = zk_view * vec4(base, 1.0);
    vp.xy += a_position.xy * grow;
    gl_Position = zk_projection * vp;
    float env = smoothstep(0.0, 0.12, life) * (1.0 - life);
    vec3 smoke = vec3(0.16, 0.15, 0.14), white = vec3(0.85, 0.87, 0.9);
    float sa = 0.4 * strength, wa = 0.65 * steam;
    v_col = vec4(mix(smoke, white, wa / max(0.001, sa + wa)), min(0.8, (sa + wa) * env));
    v_uv = a_uv;
}
#endif

#ifdef ZK_FRAGMENT
in vec2 v_uv;
in vec4 v_col;
void main() {
    float d = length(v_uv - 0.5) * 2.0;
    float a = v_col.a * (1.0 - smoothstep(0.2, 1.0, d));
    if (a < 0.003) discard;
    zk_frag = vec4(zk_to_linear(v_col.rgb), a);
}
#endif
