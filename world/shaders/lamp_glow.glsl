// Street-lamp glows, one shader for four sets of unit quads: profile 0 the halo round the lamp
// head (a camera-facing billboard), 1 the light pool on the ground below it, 3 the light streak
// on wet road, 4 the patch at the lamp's foot. Instance data: strength, phase.
render_mode cull_none, blend_add, depth_write_off, unshaded, shadows_off;
uniform int billboard;
uniform int profile;
uniform float opacity;
uniform vec4 color;
uniform float halo_gamma;
uniform float wet_boost;

#ifdef ZK_VERTEX
out vec2 v_uv;
out float v_a;
void main() {
    mat4 w = zk_world_matrix();
    vec4 cu = zk_instance_custom();
    v_uv = a_position.xz + 0.5;
    v_a = cu.x;
    if (billboard != 0) {
        vec3 centre = (w * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
        float s = length(w[0].xyz);
        vec3 right = vec3(zk_view[0][0], zk_view[1][0], zk_view[2][0]);
        vec3 up = vec3(zk_view[0][1], zk_view[1][1], zk_view[2][1]);
        vec3 p = centre + (right * a_position.x - up * a_position.z) * s;
        gl_Position = zk_projection * (zk_view * vec4(p, 1.0));
    } else {
        vec3 wp;
        vec3 wn;
        gl_Position = zk_transform(a_position, vec3(0.0, 1.0, 0.0), wp, wn);
    }
}
#endif

#ifdef ZK_FRAGMENT
in vec2 v_uv;
in float v_a;
void main() {
    vec2 q = v_uv - 0.5;
    float d = min(1.0, length(q) * 2.0);
    float f;
    if (profile == 0) f = pow(1.0 - d, 2.0 * max(halo_gamma, 0.05));
    else if (profile == 1) f = (1.0 - d) * (1.0 - d) * (1.0 + wet_boost);
    else if (profile == 3) f = pow(1.0 - min(1.0, abs(q.x) * 2.0), 2.0) * (1.0 - v_uv.y) * smoothstep(0.0, 0.1, v_uv.y);
    else f = pow(1.0 - d, 1.5);
    float a = opacity * v_a * f;
    if (a < 0.002) discard;
    zk_frag = vec4(zk_to_linear(color.rgb) * a, a);
}
#endif
