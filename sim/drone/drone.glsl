// The drone's body: each vertex carries its part's material id in custom0; the paint takes the
// look's colour, finish and optional pattern, the rest fixed plastics, metal, glass and lights.
// Blades (and hubs) turn about their arm's hub by rotor_angle. Plastics and metal take the
// detail of their normal maps along the mesh's tangents.
#include "zk/lighting.glsl"
uniform vec3 paint_col;
uniform float paint_rough;
uniform float paint_metal;
uniform float use_pattern;
uniform sampler2D pattern_map;
uniform vec3 dark_col;
uniform vec3 led_l;
uniform vec3 led_r;
uniform float rotor_angle;
uniform sampler2D plastic_nrm;
uniform sampler2D metal_col;
uniform sampler2D metal_nrm;
uniform sampler2D carbon_w;

#ifdef ZK_VERTEX
layout(location = 11) in vec4 a_tangent;
out vec3 v_pos;
out vec3 v_nrm;
out vec4 v_tan;
out vec2 v_uv;
flat out int v_mat;
void main() {
    v_mat = int(a_custom0);
    vec3 p = a_position;
    vec3 n = a_normal;
    vec3 t = a_tangent.xyz;
    if (v_mat == 10) {
        vec3 hub = vec3(sign(p.x) * 0.31, 0.0, sign(p.z) * 0.3);
        // Neighbouring rotors turn opposite ways.
        float a = rotor_angle * sign(p.x) * sign(p.z);
        float c = cos(a), s = sin(a);
        vec3 d = p - hub;
        p = hub + vec3(d.x * c + d.z * s, d.y, -d.x * s + d.z * c);
        n = vec3(n.x * c + n.z * s, n.y, -n.x * s + n.z * c);
        t = vec3(t.x * c + t.z * s, t.y, -t.x * s + t.z * c);
    }
    gl_Position = zk_transform(p, n, v_pos, v_nrm);
    v_tan = vec4(normalize(mat3(zk_model) * t + vec3(1e-6)), a_tangent.w);
    v_uv = a_uv;
}
#endif

#ifdef ZK_FRAGMENT
in vec3 v_pos;
in vec3 v_nrm;
in vec4 v_tan;
in vec2 v_uv;
flat in int v_mat;
void main() {
    vec3 base = vec3(0.03);
    float rough = 0.6, metal = 0.0;
    vec3 glow = vec3(0.0);
    if (v_mat == 0) {
        base = zk_to_linear(use_pattern > 0.5 ? texture(pattern_map, v_uv * 2.0).rgb : paint_col);
        rough = paint_rough;
        metal = paint_metal;
    } else if (v_mat == 1) {
        base = zk_to_linear(dark_col) * (0.85 + 0.15 * texture(carbon_w, v_uv * 4.0).r);
        rough = 0.5;
    } else if (v_mat == 3) {
        base = vec3(0.12);
    } else if (v_mat == 4) {
        base = zk_to_linear(texture(metal_col, v_uv).rgb);
        rough = 0.35;
        metal = 0.9;
    } else if (v_mat == 5) {
        base = vec3(0.01, 0.015, 0.02);
        rough = 0.05;
    } else if (v_mat == 6) {
        glow = zk_to_linear(led_l) * 2.0;
    } else if (v_mat == 7) {
        glow = zk_to_linear(led_r) * 2.0;
    } else if (v_mat == 8) {
        glow = vec3(1.6);
    } else if (v_mat == 9) {
        glow = vec3(1.8, 0.2, 0.1);
    } else if (v_mat == 10) {
        base = vec3(0.02);
        rough = 0.4;
    }
    vec3 n = normalize(v_nrm);
    if (!gl_FrontFacing) n = -n;
    if (v_mat <= 3) n = zk_bent_normal(n, v_tan, texture(plastic_nrm, v_uv * 3.0).rgb);
    else if (v_mat == 4) n = zk_bent_normal(n, v_tan, texture(metal_nrm, v_uv).rgb);
    vec3 c = zk_light(base, n, v_pos, rough, metal) + glow;
    zk_frag = vec4(zk_fog(c, v_pos), 1.0);
}
#endif
