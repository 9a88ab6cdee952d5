// Falling rain: one thin camera-facing streak per instance, falling through a 30 m box that the
// district keeps over the view point; instance data x and y are the drop's phase and speed.
render_mode cull_none, depth_write_off, blend_alpha, unshaded, shadows_off;
uniform vec4 color;
uniform float opacity;
uniform float len;
uniform vec2 wind;
uniform float time;

#ifdef ZK_VERTEX
out float v_fade;
out float v_along;
void main() {
    mat4 w = zk_world_matrix();
    vec3 centre = (w * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    float scale = length(w[0].xyz);
    vec4 d = zk_instance_custom();
    float speed = 9.0 + 5.0 * d.y;
    float h = mod(30.0 - time * speed - d.x * 30.0, 30.0) * scale;
    // Drops lean with the wind.
    vec3 fall = normalize(vec3(wind.x * 0.08, -1.0, wind.y * 0.08));
    vec3 p = centre + vec3(0.0, h, 0.0) - fall * (h * 0.05);
    vec3 to_cam = normalize(zk_camera_pos - p);
    vec3 side = normalize(cross(fall, to_cam)) * 0.015 * scale;
    p += side * a_position.x * 2.0 - fall * a_position.y * len * scale;
    v_along = a_position.y;
    // Fade at the top and bottom of the box.
    v_fade = smoothstep(0.0, 2.0, h) * (1.0 - smoothstep(26.0 * scale, 30.0 * scale, h));
    gl_Position = zk_projection * (zk_view * vec4(p, 1.0));
}
#endif

#ifdef ZK_FRAGMENT
in float v_fade;
in float v_along;
void main() {
    float a = opacity * v_fade * (1.0 - abs(v_along - 0.5) * 1.6);
    zk_frag = vec4(zk_to_linear(color.rgb), a);
}
#endif
