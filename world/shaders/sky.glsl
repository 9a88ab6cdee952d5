// The battle's sky behind everything: a gradient from the horizon to the zenith, a warm band on
// the horizon, the ground colour below it and, by day, the sun's disc and glow. Drawn at the
// background energy, so after exposure it shows its own colours. With the room environment the
// street around (houses, shop fronts, at night their lit windows) stands in front of it.
#include "world/shaders/room_env.glsl"
uniform mat4 zk_inv_view_proj;
uniform vec3 top_color;
uniform vec3 bottom_color;
uniform vec3 ground_color;
uniform vec3 horizon_warm;
uniform vec3 sun_color;
uniform vec3 sun_dir;       // toward the sun
uniform float sun_glow;     // 0 at night
uniform float bg_scale;
uniform float windows_lit;  // how strongly the street's lights show, 0 by day

#ifdef ZK_FRAGMENT
void main() {
    vec2 ndc = v_uv * 2.0 - 1.0;
    vec4 a = zk_inv_view_proj * vec4(ndc, -1.0, 1.0);
    vec4 b = zk_inv_view_proj * vec4(ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float e = dir.y;
    vec3 sky = mix(bottom_color, top_color, pow(smoothstep(-0.02, 0.7, e), 0.7));
    sky = mix(sky, horizon_warm, 0.35 * exp(-abs(e) * 14.0));
    vec3 col = e >= 0.0 ? sky : mix(sky, ground_color, smoothstep(0.0, 0.08, -e));
    if (sun_glow > 0.0) {
        float s = max(dot(dir, normalize(sun_dir)), 0.0);
        col += sun_color * sun_glow * (pow(s, 900.0) * 6.0 + pow(s, 24.0) * 0.25) * step(-0.02, e);
    }
    if (has_room) {
        vec2 uv = room_dir_uv(dir);
        vec4 street = room_day(uv, vec2(0.0), vec2(0.0));
        col = mix(col, street.rgb, street.a) + room_night(uv, vec2(0.0), vec2(0.0)) * windows_lit * street.a;
    }
    zk_frag = vec4(zk_to_linear(col) * bg_scale, 1.0);
}
#endif
