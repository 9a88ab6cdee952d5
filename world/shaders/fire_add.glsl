render_mode cull_none, blend_add, depth_write_off, unshaded, shadows_off;
// Street-fire flames (mode 0) and embers (mode 1), added to the picture. Custom data: phase,
// strength, steam, scale / 4.
uniform int mode;
uniform vec2 wind;

#ifdef ZK_VERTEX
out vec2 v_uv;
out float v_a;
out float v_life;
void main() {
    mat4 w = zk_world_matrix();
    vec4 cu = zk_instance_custom();
    float phase = cu.x, strength = cu.y, scale = cu.w * 4.0;
    vec3 base = w[3].xyz;
    vec2 corner;
    v_life = 0.0;
    if (mode == 0) {
        // A flame 1.3 x 1.7 m standing on its origin, licking up and down.
        float flick = 0.78 + 0.22 * sin(zk_time * 9.0 + phase * 40.0) + 0.08 * sin(zk_time * 23.0 + phase * 7.0);
        float h = 1.7 * scale * flick * (0.35 + 0.65 * strength);
        corner = vec2(a_position.x * 1.3 * scale * (0.5 + 0.5 * strength), (a_position.y + 0.5) * h);
        base.xz += wind * 0.06 * (a_position.y + 0.5) * h;
        v_a = strength;
    } else {
        // An ember rising from the heap, drifting with the wind and dying out.
        float life = fract(phase + zk_time * 0.45);
        base += vec3(sin(phase * 31.0 + zk_time * 2.0) * 0.35, life * 3.2, cos(phase * 17.0 + zk_time * 1.7) * 0.35) * scale;
        base.xz += wind * life * 1.5;
        corner = a_position.xy * 0.07 * scale;
        v_life = life;
        v_a = strength * (1.0 - life);
    }
    vec4 vp = zk_view * vec4(base, 1.0);
    vp.xy += corner;
    gl_Position = zk_projection * vp;
    v_uv = a_uv;
}
#endif

#ifdef ZK_FRAGMENT
in vec2 v_uv;
in float v_a;
in float v_life;
void main() {
    if (v_a <= 0.001) discard;
    vec3 col;
    float a;
    if (mode == 0) {
        // Teardrop: wide at the base, a point at the top; yellow core, red tips.
        float y = 1.0 - v_uv.y;
        float half_w = 0.5 * (1.0 - y) * sqrt(max(0.0, y * 4.0)) ;
        float dx = abs(v_uv.x - 0.5);
        a = smoothstep(half_w, half_w * 0.4, dx) * smoothstep(1.0, 0.7, y);
        col = mix(vec3(1.0, 0.85, 0.35), vec3(0.9, 0.22, 0.04), y);
    } else {
        float d = length(v_uv - 0.5) * 2.0;
        a = 1.0 - smoothstep(0.3, 1.0, d);
        col = vec3(1.0, 0.55, 0.15);
    }
    a *= v_a;
    if (a < 0.003) discard;
    // Flame cores and embers burn well above white, so the glow pass spreads them.
    zk_frag = vec4(col * a * (mode == 0 ? 3.4 : 2.8), a);
}
#endif
