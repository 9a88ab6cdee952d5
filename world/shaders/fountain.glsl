// The city square's fountain: particles on looping arcs from the centre jet and the rim,
// animated here. Instance data: group / 4, then three random numbers per particle.
render_mode cull_none, depth_write_off, blend_alpha, unshaded, shadows_off;

#ifdef ZK_VERTEX
out vec2 v_q;
out float v_a;
void main() {
    mat4 w = zk_world_matrix();
    vec3 base = (w * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    vec4 d = zk_instance_custom();
    int group = int(d.x * 4.0 + 0.5);
    float life = group == 0 ? 1.4 : group == 1 ? 1.1 : group == 2 ? 0.9 : 2.0;
    float t = fract(zk_time / life + d.y);
    float ang = d.z * 6.2831853;
    vec3 dir = vec3(cos(ang), 0.0, sin(ang));
    // Group 0: the tall centre jet; 1 and 2: arcs toward the basin; 3: spray near the water.
    float up = group == 0 ? 6.5 : group == 1 ? 3.8 : group == 2 ? 2.6 : 0.8;
    float out_v = group == 0 ? 0.3 : group == 1 ? 1.3 : group == 2 ? 1.9 : 0.6;
    float r0 = group == 3 ? 1.2 + 0.6 * d.w : 0.1;
    float tt = t * life;
    vec3 p = base + dir * (r0 + out_v * tt) + vec3(0.0, 1.5 + up * tt - 4.9 * tt * tt, 0.0);
    p.y = max(p.y, base.y + 0.45);
    vec3 right = vec3(zk_view[0][0], zk_view[1][0], zk_view[2][0]);
    vec3 upv = vec3(zk_view[0][1], zk_view[1][1], zk_view[2][1]);
    float size = 0.06 + 0.05 * d.w;
    p += (right * a_position.x + upv * a_position.y) * size;
    v_q = a_position.xy * 2.0;
    v_a = (1.0 - t) * 0.55;
    gl_Position = zk_projection * (zk_view * vec4(p, 1.0));
}
#endif

#ifdef ZK_FRAGMENT
in vec2 v_q;
in float v_a;
void main() {
    float a = v_a * (1.0 - clamp(dot(v_q, v_q), 0.0, 1.0));
    if (a < 0.01) discard;
    zk_frag = vec4(zk_to_linear(vec3(0.82, 0.9, 0.97)), a);
}
#endif
