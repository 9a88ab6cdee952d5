// Light thrown from lit windows onto the pavement: a flat patch that fades away from the facade
// and toward its sides, brighter at night and on wet ground. Instance data: intensity, warmth,
// level strength.
render_mode cull_none, depth_write_off, blend_add, unshaded, shadows_off;
uniform float night;
uniform float rain_k;
uniform vec2 fog_range;
uniform float gain;

#ifdef ZK_VERTEX
out vec2 v_local;
out vec4 v_data;
out vec3 v_pos;
void main() {
    vec3 wn;
    gl_Position = zk_transform(a_position, vec3(0.0, 1.0, 0.0), v_pos, wn);
    v_local = a_position.xz;
    v_data = zk_instance_custom();
}
#endif

#ifdef ZK_FRAGMENT
in vec2 v_local;
in vec4 v_data;
in vec3 v_pos;
void main() {
    float along = 1.0 - smoothstep(0.0, 1.0, v_local.y);
    float across = 1.0 - smoothstep(0.25, 0.5, abs(v_local.x));
    vec3 warm = mix(vec3(0.75, 0.82, 1.0), vec3(1.0, 0.7, 0.4), v_data.y);
    float d = length(v_pos - zk_camera_pos);
    float fog = 1.0 - clamp((d - fog_range.x) / max(fog_range.y - fog_range.x, 0.001), 0.0, 1.0);
    float k = v_data.x * v_data.z * along * along * across * night * gain * (1.0 + 0.6 * rain_k) * fog;
    zk_frag = vec4(zk_to_linear(warm) * k, 1.0);
}
#endif
