// Street sprites: trees, shrubs, litter and riot debris as alpha-tested picture quads, upright
// ones swaying with the wind. Instance data: atlas layer / 255, sway (0 rigid .. 1 free), 1 for
// flat sprites, height value / 16.
render_mode cull_none;
#include "zk/lighting.glsl"
uniform sampler2DArray sprite_tex;
uniform vec2 wind;
uniform float bright;
uniform float rain;

#ifdef ZK_VERTEX
out vec2 v_uv;
out vec3 v_pos;
out vec3 v_nrm;
flat out float v_layer;
void main() {
    vec4 d = zk_instance_custom();
    vec3 p = a_position;
    // Sway: the top of an upright sprite moves with the wind by its second value: 0 for rigid
    // debris (still), 0.5 for trees, 1 for grass and shrubs.
    float sway = (1.0 - d.z) * d.y;
    vec3 wp;
    vec3 wn;
    gl_Position = zk_transform(p, vec3(0.0, 0.0, 1.0), wp, wn);
    float k = sway * a_position.y * 0.04 * (1.0 + 0.3 * sin(zk_time * 1.7 + wp.x * 0.3 + wp.z * 0.2));
    wp.xz += wind * k;
    v_pos = wp;
    v_nrm = d.z > 0.5 ? vec3(0.0, 1.0, 0.0) : normalize(vec3(0.0, 0.6, 0.0) + wn);
    v_uv = vec2(a_position.x + 0.5, 1.0 - a_position.y);
    v_layer = floor(d.x * 255.0 + 0.5);
    gl_Position = zk_projection * (zk_view * vec4(wp, 1.0));
}
#endif

#ifdef ZK_FRAGMENT
in vec2 v_uv;
in vec3 v_pos;
in vec3 v_nrm;
flat in float v_layer;
void main() {
    vec4 t = texture(sprite_tex, vec3(v_uv, v_layer));
    if (t.a < 0.5) discard;
    vec3 albedo = zk_to_linear(t.rgb) * bright * (rain > 0.5 ? 0.8 : 1.0);
    vec3 c = zk_light(albedo, normalize(v_nrm), v_pos, 0.9, 0.0);
    zk_frag = vec4(zk_fog(c, v_pos), 1.0);
}
#endif
