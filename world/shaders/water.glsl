// The harbour's sea: waves from two scrolling samples of the noise image, the sky mirrored by
// the Fresnel term, the sun's glint on the wave crests and a dark sea colour seen straight down.
#include "zk/lighting.glsl"
uniform sampler2D noise_tex;
uniform vec3 sky_tint;      // the sky the water mirrors
uniform vec3 sun_dir;       // toward the sun
uniform vec3 sun_col;
uniform float rain;

#ifdef ZK_VERTEX
out vec3 v_pos;
void main() {
    vec3 n;
    gl_Position = zk_transform(a_position, a_normal, v_pos, n);
}
#endif

#ifdef ZK_FRAGMENT
in vec3 v_pos;

vec2 slope(vec2 p, float t) {
    // The noise's grain channel as a height field, two layers drifting apart.
    vec2 e = vec2(1.0 / 256.0, 0.0);
    vec2 a = p / 24.0 + vec2(t * 0.011, t * 0.007);
    vec2 b = p / 9.0 - vec2(t * 0.017, -t * 0.013);
    float ha = texture(noise_tex, a).a, hb = texture(noise_tex, b).a;
    vec2 ga = vec2(texture(noise_tex, a + e.xy).a - ha, texture(noise_tex, a + e.yx).a - ha);
    vec2 gb = vec2(texture(noise_tex, b + e.xy).a - hb, texture(noise_tex, b + e.yx).a - hb);
    return ga * 6.0 + gb * (3.0 + 3.0 * rain);
}

void main() {
    vec3 v = normalize(zk_camera_pos - v_pos);
    float dist = length(zk_camera_pos - v_pos);
    // Waves flatten with distance, so far water does not shimmer.
    vec2 s = slope(v_pos.xz, zk_time) * (1.0 / (1.0 + dist * 0.01));
    vec3 n = normalize(vec3(-s.x, 1.0, -s.y));
    float fres = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
    vec3 sky = zk_to_linear(sky_tint);
    vec3 deep = zk_to_linear(vec3(0.05, 0.13, 0.16));
    // The body of the water takes the ambient light; the surface mirrors the sky.
    vec3 body = zk_light(deep, vec3(0.0, 1.0, 0.0), v_pos, 1.0, 0.0) * 0.8;
    vec3 col = mix(body, sky * 1.2, fres);
    vec3 r = reflect(-v, n);
    float g = pow(max(dot(r, normalize(sun_dir)), 0.0), 180.0);
    col += zk_to_linear(sun_col) * g * 3.0;
    zk_frag = vec4(zk_fog(col, v_pos), 1.0);
}
#endif
