/*
 * Hands out GLSL source as text and compiles nothing itself. Two kinds of text come from here:
 * pieces looked up by path through builtin_shader, and stage texts returned as C strings. The
 * preludes share COMMON, so both stages declare the same camera uniforms, and the material texts
 * build on names the preludes declare: a prelude has to stand before them. Variants are chosen by
 * preprocessor defines such as ZK_INSTANCED, ZK_LINEAR or ZK_SHADOW_PASS, which must come earlier
 * in the text than the code that tests them. The full-rect vertex stage and the post passes
 * declare their own inputs and do without the vertex prelude.
 */
#include "engine/gfx/builtin_shaders.h"

namespace zk::engine {

namespace {

// zk_shadow picks cascade 0 closer than the first split, else cascade 1 if it is drawn, and
// answers 1.0 (lit) outside the range or the map. The receiver is pushed along its normal before
// projection, 2.5 times as far in the second cascade. For a sun with angular size, four of the
// twelve taps look for casters first: a mean gap of 2 m, a tangent of 0.01 and 0.02 m per texel
// widen the disc by 2 * 0.01 / 0.02 = 1 texel, at most 6. With a maximum distance of 100, a fully
// shadowed point at 95 is faded to 0.5.
const char* LIGHTING = R"(// Lighting for lit shaders: sun with shadows, point lights, ambient and fog.
#ifdef ZK_FRAGMENT
uniform vec3 zk_sun_dir;        // direction the sunlight travels
uniform vec3 zk_sun_color;      // colour x energy
uniform int zk_light_mask;      // bit 0: the sun lights this object; bit 1 + i: directional light i
uniform int zk_layers;          // the object's render layers (point lights test their cull masks)
uniform int zk_shadow_on;       // cascades drawn: 0, 1 or 2
uniform sampler2DArray zk_shadow_map;
uniform mat4 zk_shadow_mat0;
uniform mat4 zk_shadow_mat1;
uniform vec4 zk_shadow_params;  // first split distance, max distance, bias, normal bias
uniform vec4 zk_shadow_soft;    // blur, tan of half the sun's angular size
uniform vec4 zk_shadow_scale;   // per cascade: metres per unit of depth, metres per texel
uniform vec3 zk_ambient;        // light from above: colour x energy
uniform vec3 zk_ambient_ground; // light from below: colour x energy
uniform int zk_point_count;
uniform vec4 zk_point_pos[32];  // position, range
uniform vec4 zk_point_col[32];  // colour x energy, attenuation exponent
uniform vec4 zk_point_mask[32]; // x: the light's cull mask (render layer bits)
uniform int zk_fog_on;
uniform vec3 zk_fog_color;      // colour x energy
uniform vec4 zk_fog_params;     // density, begin, end, curve
uniform int zk_dir_count;       // directional lights besides the sun (no shadows)
uniform vec4 zk_dir_dir[3];     // direction the light travels
uniform vec4 zk_dir_col[3];     // colour x energy

float zk_shadow(vec3 world_pos, vec3 n) {
#ifdef ZK_SHADOW_PASS
    return 1.0;
#else
    if (zk_shadow_on == 0) return 1.0;
    float d = length(world_pos - zk_camera_pos);
    if (d > zk_shadow_params.y) return 1.0;
    int layer = (d < zk_shadow_params.x || zk_shadow_on == 1) ? 0 : 1;
    vec3 p = world_pos + n * zk_shadow_params.w * (layer == 0 ? 1.0 : 2.5);
    vec4 lp = (layer == 0 ? zk_shadow_mat0 : zk_shadow_mat1) * vec4(p, 1.0);
    vec3 c = lp.xyz / lp.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(zk_shadow_map, 0).xy);
    float m_per_depth = layer == 0 ? zk_shadow_scale.x : zk_shadow_scale.z;
    float m_per_texel = max(layer == 0 ? zk_shadow_scale.y : zk_shadow_scale.w, 1e-4);
    // Twelve taps on a spiral; the disc widens with the blur and, for a sun of some angular size,
    // with the distance from the receiver to the casters in front of it.
    const vec2 taps[12] = vec2[12](vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457),
        vec2(-0.203, 0.621), vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767),
        vec2(0.185, -0.893), vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933),
        vec2(-0.792, -0.598));
    float ref = c.z - zk_shadow_params.z;
    float radius = 1.0 + zk_shadow_soft.x;
    if (zk_shadow_soft.y > 0.0) {
        float blockers = 0.0, nb = 0.0;
        for (int i = 0; i < 12; i += 3) {
            float z = texture(zk_shadow_map, vec3(c.xy + taps[i] * texel * 4.0, float(layer))).r;
            if (z < ref) { blockers += z; nb += 1.0; }
        }
        if (nb > 0.0) {
            float gap = (ref - blockers / nb) * m_per_depth;
            radius += clamp(gap * zk_shadow_soft.y / m_per_texel, 0.0, 6.0);
        }
    }
    float lit = 0.0;
    for (int i = 0; i < 12; i++) {
        float z = texture(zk_shadow_map, vec3(c.xy + taps[i] * texel * radius, float(layer))).r;
        lit += ref <= z ? 1.0 : 0.0;
    }
    lit /= 12.0;
    // Fade out over the last tenth of the range instead of ending on a hard line.
    float fade = clamp((zk_shadow_params.y - d) / (0.1 * zk_shadow_params.y), 0.0, 1.0);
    return mix(1.0, lit, fade);
#endif
}

vec3 zk_brdf(vec3 albedo, vec3 n, vec3 v, vec3 l, float roughness, float metallic) {
    float ndl = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float r = clamp(roughness, 0.04, 1.0);
    // Normalised Blinn-Phong highlight: the exponent from roughness, (s + 8) / 8pi keeps its energy.
    float s = 2.0 / (r * r * r * r) - 2.0;
    vec3 f0 = mix(vec3(0.04), albedo, metallic);
    vec3 highlight = f0 * pow(max(dot(n, h), 0.0), max(s, 1.0)) * (s + 8.0) / 25.13;
    return (albedo * (1.0 - metallic) + highlight) * ndl;
}

vec3 zk_light(vec3 albedo, vec3 n, vec3 world_pos, float roughness, float metallic) {
    vec3 v = normalize(zk_camera_pos - world_pos);
    vec3 col = mix(zk_ambient_ground, zk_ambient, n.y * 0.5 + 0.5) * albedo * (1.0 - 0.5 * metallic);
    if ((zk_light_mask & 1) != 0) {
        vec3 l = -zk_sun_dir;
        if (dot(n, l) > 0.0) col += zk_brdf(albedo, n, v, l, roughness, metallic) * zk_sun_color * zk_shadow(world_pos, n);
    }
    for (int i = 0; i < 3; i++) {
        if (i >= zk_dir_count) break;
        if ((zk_light_mask & (2 << i)) == 0) continue;
        vec3 l = -zk_dir_dir[i].xyz;
        if (dot(n, l) > 0.0) col += zk_brdf(albedo, n, v, l, roughness, metallic) * zk_dir_col[i].rgb;
    }
    for (int i = 0; i < 32; i++) {
        if (i >= zk_point_count) break;
        if ((int(zk_point_mask[i].x) & zk_layers) == 0) continue;
        vec3 d = zk_point_pos[i].xyz - world_pos;
        float dist = length(d);
        float range = max(zk_point_pos[i].w, 0.001);
        if (dist >= range) continue;
        float att = pow(max(1.0 - dist / range, 0.0), max(zk_point_col[i].w, 0.0001));
        col += zk_brdf(albedo, n, v, d / max(dist, 0.0001), roughness, metallic) * zk_point_col[i].rgb * att;
    }
    return col;
}

vec3 zk_fog(vec3 col, vec3 world_pos) {
    if (zk_fog_on == 0) return col;
    float d = length(world_pos - zk_camera_pos);
    float f = clamp((d - zk_fog_params.y) / max(zk_fog_params.z - zk_fog_params.y, 0.001), 0.0, 1.0);
    f = pow(f, max(zk_fog_params.w, 0.0001)) * clamp(zk_fog_params.x, 0.0, 1.0);
    return mix(col, zk_fog_color, f);
}

// The normal n bent by a tangent-space normal-map texel m (0..1 per component), along the
// tangent tg (w: the bitangent's handedness).
vec3 zk_bent_normal(vec3 n, vec4 tg, vec3 m) {
    vec3 t = normalize(tg.xyz - n * dot(n, tg.xyz));
    vec3 b = cross(n, t) * (tg.w < 0.0 ? -1.0 : 1.0);
    vec3 d = m * 2.0 - 1.0;
    return normalize(t * d.x + b * d.y + n * d.z);
}
#endif
)";

// Colours and textures are authored in sRGB; the full path lights in linear space.
const char* STANDARD = R"(#include "zk/lighting.glsl"
uniform vec4 albedo_color;
uniform sampler2D albedo_texture;
uniform int use_texture;
uniform int use_vertex_color;
uniform float roughness;
uniform float metallic;
uniform vec3 emission;
uniform float emission_energy;
uniform float alpha;
uniform int unshaded;

#ifdef ZK_VERTEX
out vec3 v_pos;
out vec3 v_nrm;
out vec2 v_uv;
out vec4 v_col;
void main() {
    gl_Position = zk_transform(a_position, a_normal, v_pos, v_nrm);
    v_uv = a_uv;
    v_col = a_color * zk_instance_color();
}
#endif

#ifdef ZK_FRAGMENT
in vec3 v_pos;
in vec3 v_nrm;
in vec2 v_uv;
in vec4 v_col;
void main() {
    vec4 base = albedo_color;
    if (use_vertex_color != 0) base *= vec4(zk_to_linear(v_col.rgb), v_col.a);
    if (use_texture != 0) {
        vec4 t = texture(albedo_texture, v_uv);
        base *= vec4(zk_to_linear(t.rgb), t.a);
    }
    vec3 n = normalize(v_nrm);
    if (!gl_FrontFacing) n = -n;
    vec3 c = unshaded != 0 ? base.rgb : zk_light(base.rgb, n, v_pos, roughness, metallic);
    c += emission * emission_energy;
    if (unshaded == 0) c = zk_fog(c, v_pos);
    zk_frag = vec4(c, base.a * alpha);
}
#endif
)";

// Colour x vertex colour x instance colour, without light or fog.
const char* UNSHADED = R"(uniform vec4 albedo_color;
#ifdef ZK_VERTEX
out vec4 v_col;
void main() {
    vec3 wp, wn;
    gl_Position = zk_transform(a_position, a_normal, wp, wn);
    v_col = a_color * zk_instance_color();
}
#endif
#ifdef ZK_FRAGMENT
in vec4 v_col;
void main() {
    zk_frag = albedo_color * vec4(zk_to_linear(v_col.rgb), v_col.a);
}
#endif
)";

// Stands in both stage preludes, so a uniform added here is visible to vertex and fragment code
// alike and must not be declared again by a shader. With ZK_LINEAR defined, zk_to_linear raises a
// colour to the power 2.2, so 0.5 becomes about 0.22; without it the colour passes through
// unchanged and the same material text works on the encoded values. Negative components are raised
// to 0 first, because pow is undefined for a negative base in GLSL.
const char* COMMON = R"(uniform mat4 zk_model;
uniform mat4 zk_view;
uniform mat4 zk_projection;
uniform vec3 zk_camera_pos;
uniform float zk_time;
uniform vec2 zk_viewport;
vec3 zk_to_linear(vec3 c) {
#ifdef ZK_LINEAR
    return pow(max(c, vec3(0.0)), vec3(2.2));
#else
    return c;
#endif
}
)";

}  // namespace

// The path is compared exactly, with no normalising of case, slashes or a leading "./". Each hit
// gives the caller its own string, which it may edit or expand freely. Core GLSL has no #include,
// so the include line at the head of the standard material has to be replaced by the text found
// under "zk/lighting.glsl" before compiling.
std::optional<std::string> builtin_shader(const std::string& path) {
    // This text has functions but no main, and everything in it sits under ZK_FRAGMENT, so
    // including it in a vertex stage adds nothing. zk_light sums ambient, sun, up to three more
    // directional lights and up to 32 point lights. Roughness 0.5 gives the highlight the exponent
    // 2 / 0.0625 - 2 = 30 and the factor 38 / 25.13, about 1.5. A point light of range 10 seen
    // from 5 away keeps 0.5 of its strength with exponent 1 and 0.25 with exponent 2.
    if (path == "zk/lighting.glsl") return std::string(LIGHTING);
    // Vertex colours and texels go through zk_to_linear, but albedo_color and emission are used as
    // given, so they must already be in the space the lighting works in. The normal is turned
    // round on back faces, so both sides of a thin surface are lit from their own side. Emission
    // is added after lighting and before fog, so glowing surfaces also fade with distance. With
    // unshaded set, light and fog are skipped but emission still counts.
    if (path == "zk/standard.glsl") return std::string(STANDARD);
    // The vertex and instance colours are multiplied in the vertex stage and converted per
    // fragment. albedo_color is again taken as given. zk_transform needs somewhere to write the
    // world position and normal, hence two locals that nothing reads.
    if (path == "zk/unshaded.glsl") return std::string(UNSHADED);
    // An unknown path is an ordinary answer, not an error, so the caller can go on to look
    // elsewhere.
    return std::nullopt;
}

// The vertex text has no #version line. GLSL wants that line before everything but comments and
// blank space, so it has to go in front of this prelude, followed by defines such as ZK_INSTANCED.
// Without ZK_INSTANCED the helpers still exist and give neutral values: the model matrix alone,
// white, and a zero custom vector, so one shader serves both kinds of draw.
const char* vertex_prelude() {
    // The attribute locations are a contract with the vertex buffers: 0 to 5 for the mesh, 6 to 10
    // for instances. GLSL matrices are built from columns, so the instance rows are transposed by
    // hand: rows (1,0,0,5), (0,1,0,6), (0,0,1,7) give the last column (5,6,7,1), a move by 5, 6,
    // 7. The instance transform applies before zk_model. Normals use the inverse transpose, which
    // keeps them perpendicular under uneven scale: with x scaled by 2, the normal (1,1,0) turns
    // towards (0.5,1,0).
    static const std::string s = std::string(R"(#define ZK_VERTEX 1
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in uint a_custom0;
layout(location = 5) in uint a_custom1;
#ifdef ZK_INSTANCED
layout(location = 6) in vec4 i_xform0;
layout(location = 7) in vec4 i_xform1;
layout(location = 8) in vec4 i_xform2;
layout(location = 9) in vec4 i_color;
layout(location = 10) in vec4 i_custom;
#endif
)") + COMMON + R"(
mat4 zk_world_matrix() {
#ifdef ZK_INSTANCED
    // Instance rows are the three rows of a 3x4 transform.
    mat4 inst = mat4(vec4(i_xform0.x, i_xform1.x, i_xform2.x, 0.0), vec4(i_xform0.y, i_xform1.y, i_xform2.y, 0.0),
                     vec4(i_xform0.z, i_xform1.z, i_xform2.z, 0.0), vec4(i_xform0.w, i_xform1.w, i_xform2.w, 1.0));
    return zk_model * inst;
#else
    return zk_model;
#endif
}
vec4 zk_instance_color() {
#ifdef ZK_INSTANCED
    return i_color;
#else
    return vec4(1.0);
#endif
}
vec4 zk_instance_custom() {
#ifdef ZK_INSTANCED
    return i_custom;
#else
    return vec4(0.0);
#endif
}
// Clip position of a model-space point; also gives its world position and normal.
vec4 zk_transform(vec3 pos, vec3 nrm, out vec3 world_pos, out vec3 world_nrm) {
    mat4 w = zk_world_matrix();
    vec4 wp = w * vec4(pos, 1.0);
    world_pos = wp.xyz;
    world_nrm = normalize(transpose(inverse(mat3(w))) * nrm);
    return zk_projection * (zk_view * wp);
}
)";
    // The pointer leads into a function-level static built on the first call, so it stays valid
    // between calls and the caller must not free it.
    return s.c_str();
}

// Shares COMMON with the vertex stage, so a uniform of the same name and type is one uniform in
// the linked program and is set once.
const char* fragment_prelude() {
    // ZK_FRAGMENT is defined first, since shader texts hold both stages and choose by it. The v_uv
    // input is declared only under ZK_FULL_RECT, where full_rect_vertex supplies it; a shader that
    // declares its own v_uv, as the standard material does, would clash with it and must be
    // compiled without that define.
    static const std::string s = std::string("#define ZK_FRAGMENT 1\nout vec4 zk_frag;\n") + COMMON +
                                 "#ifdef ZK_FULL_RECT\nin vec2 v_uv;\n#endif\n";
    return s.c_str();
}

// Takes a_position.xy as clip coordinates, so no matrix is involved and a mesh spanning -1 to 1
// covers the target. The corner (-1, -1) gets v_uv (0, 0) and (1, 1) gets (1, 1). It declares
// a_position itself, so vertex_prelude must not stand before it.
const char* full_rect_vertex() {
    return R"(layout(location = 0) in vec3 a_position;
out vec2 v_uv;
void main() {
    v_uv = a_position.xy * 0.5 + 0.5;
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
)";
}

// Both stages are in one text, so a program needs ZK_VERTEX or ZK_FRAGMENT per stage plus one
// POST_ define. The text declares a_position and zk_frag itself, so the preludes must not be
// added. Weights in the blur passes sum to one: 4 + 4 taps over 8 on the way down, 4 + 4 * 2 over
// 12 on the way up. In the bright pass, threshold 1 and growth 0.5 turn a peak of 3 into a factor
// of 2 * 0.5 / 3, a third of the colour, plus the p0.w share.
const char* post_shader() {
    // The final pass depends on its order: exposure, occlusion, tone mapping, encoding, glow,
    // adjustment. Screening 0.5 with 0.5 gives 0.75 where adding gives 1. Glow is squeezed by g /
    // (1 + g) first, so it stays below 1 however bright the source. The occlusion pass reads
    // depth: 1.0 is empty background and stays unoccluded. Its sample disc shrinks with distance,
    // so a radius of 0.5 m at 5 m, with inv_proj[1][1] at 1, reaches 0.05 of the picture's height.
    // Each pixel spins the samples by a hash, which the final pass smooths.
    return R"(#ifdef ZK_VERTEX
layout(location = 0) in vec3 a_position;
out vec2 v_uv;
void main() {
    v_uv = a_position.xy * 0.5 + 0.5;
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
#endif
#ifdef ZK_FRAGMENT
// One source, one program per pass: POST_BRIGHT, POST_DOWN, POST_UP, POST_SSAO, POST_FINAL.
uniform sampler2D scene;   // the pass's main input
uniform sampler2D extra;   // up: the level being added to; final: the glow
uniform sampler2D occl;    // final: the ambient occlusion
uniform vec2 texel;        // 1 / size of the main input
uniform vec4 p0;
uniform vec4 p1;
uniform mat4 inv_proj;     // ssao: clip to view space
uniform int tonemap;       // 0 none, 1 ACES, 2 AgX
uniform float exposure;
uniform float white;
uniform int encode_srgb;
in vec2 v_uv;
out vec4 zk_frag;

#ifdef POST_BRIGHT
// p0: exposure, threshold, growth above it, bloom share.
void main() {
    vec2 h = texel;
    vec3 c = (texture(scene, v_uv + vec2(-h.x, -h.y)).rgb + texture(scene, v_uv + vec2(h.x, -h.y)).rgb +
              texture(scene, v_uv + vec2(-h.x, h.y)).rgb + texture(scene, v_uv + vec2(h.x, h.y)).rgb) * 0.25;
    c = min(c * p0.x, vec3(64.0));
    float l = max(c.r, max(c.g, c.b));
    vec3 over = c * (max(l - p0.y, 0.0) * p0.z / max(l, 1e-4));
    zk_frag = vec4(over + c * p0.w, 1.0);
}
#endif

#ifdef POST_DOWN
void main() {
    vec2 h = texel;
    vec3 c = texture(scene, v_uv).rgb * 4.0;
    c += texture(scene, v_uv + vec2(-h.x, -h.y)).rgb + texture(scene, v_uv + vec2(h.x, -h.y)).rgb;
    c += texture(scene, v_uv + vec2(-h.x, h.y)).rgb + texture(scene, v_uv + vec2(h.x, h.y)).rgb;
    zk_frag = vec4(c / 8.0, 1.0);
}
#endif

#ifdef POST_UP
// The lower level (scene) spread with a tent and added to this level (extra) x p0.x; p0.y the
// lower level's weight, p0.z the spread.
void main() {
    vec2 h = texel * p0.z;
    vec3 c = texture(scene, v_uv + vec2(-2.0 * h.x, 0.0)).rgb + texture(scene, v_uv + vec2(2.0 * h.x, 0.0)).rgb;
    c += texture(scene, v_uv + vec2(0.0, -2.0 * h.y)).rgb + texture(scene, v_uv + vec2(0.0, 2.0 * h.y)).rgb;
    c += (texture(scene, v_uv + vec2(-h.x, -h.y)).rgb + texture(scene, v_uv + vec2(h.x, -h.y)).rgb) * 2.0;
    c += (texture(scene, v_uv + vec2(-h.x, h.y)).rgb + texture(scene, v_uv + vec2(h.x, h.y)).rgb) * 2.0;
    zk_frag = vec4(texture(extra, v_uv).rgb * p0.x + c / 12.0 * p0.y, 1.0);
}
#endif

#ifdef POST_SSAO
// p0: radius (m), intensity, power, detail. Depth in scene.
vec3 view_pos(vec2 uv) {
    float d = texture(scene, uv).r;
    vec4 v = inv_proj * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    return v.xyz / v.w;
}
float hash(vec2 p) {
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}
float occlusion(vec3 p, vec3 n, float radius, float spin) {
    // Pixels per metre at this depth, from the projection's vertical scale.
    float px = 0.5 / (texel.y * max(-p.z, 0.05)) / inv_proj[1][1];
    float r_uv = radius * px * texel.y;
    float sum = 0.0;
    for (int i = 0; i < 10; i++) {
        float t = (float(i) + 0.5) / 10.0;
        float a = float(i) * 2.39996 + spin;
        vec2 off = vec2(cos(a), sin(a)) * t * r_uv * vec2(texel.x / texel.y, 1.0);
        vec3 q = view_pos(v_uv + off);
        vec3 v = q - p;
        float vv = dot(v, v);
        float fall = max(0.0, 1.0 - vv / (radius * radius));
        sum += max(0.0, dot(v, n) - 0.02 * -p.z) / (vv + 0.01) * fall;
    }
    return sum / 10.0;
}
void main() {
    float d = texture(scene, v_uv).r;
    if (d >= 1.0) {
        zk_frag = vec4(1.0);
        return;
    }
    vec3 p = view_pos(v_uv);
    // The normal from the nearer neighbour on each axis, so edges do not smear across depth gaps.
    vec3 px0 = view_pos(v_uv - vec2(texel.x, 0.0)), px1 = view_pos(v_uv + vec2(texel.x, 0.0));
    vec3 py0 = view_pos(v_uv - vec2(0.0, texel.y)), py1 = view_pos(v_uv + vec2(0.0, texel.y));
    vec3 dx = abs(px1.z - p.z) < abs(p.z - px0.z) ? px1 - p : p - px0;
    vec3 dy = abs(py1.z - p.z) < abs(p.z - py0.z) ? py1 - p : p - py0;
    vec3 n = normalize(cross(dx, dy));
    float spin = hash(gl_FragCoord.xy) * 6.2831;
    float big = occlusion(p, n, p0.x, spin);
    float fine = occlusion(p, n, p0.x * 0.3, spin + 1.3);
    float ao = clamp(1.0 - p0.y * big, 0.0, 1.0) * mix(1.0, clamp(1.0 - p0.y * fine, 0.0, 1.0), p0.w);
    zk_frag = vec4(vec3(pow(ao, p0.z)), 1.0);
}
#endif

#ifdef POST_FINAL
// p0: glow on, glow intensity, blend (0 add, 1 screen, 2 soft light), occlusion on.
// p1: brightness, contrast, saturation, adjustment on.
vec3 aces(vec3 x) {
    return (x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14);
}

vec3 agx(vec3 c, float w) {
    const mat3 inset = mat3(0.842479062253094, 0.0423282422610123, 0.0423756549057051, 0.0784335999999992,
                            0.878468636469772, 0.0784336, 0.0792237451477643, 0.0791661274605434, 0.879142973793104);
    const mat3 outset = mat3(1.19687900512017, -0.0528968517574562, -0.0529716355144438, -0.0980208811401368,
                             1.15190312990417, -0.0980434501171241, -0.0990297440797205, -0.0989611768448433,
                             1.15107367264116);
    const float lo = -12.47393;
    float hi = log2(max(w, 1.001));
    c = inset * c;
    c = clamp(log2(max(c, vec3(1e-10))), lo, hi);
    c = (c - lo) / (hi - lo);
    vec3 x2 = c * c;
    vec3 x4 = x2 * x2;
    c = 15.5 * x4 * x2 - 40.14 * x4 * c + 31.96 * x4 - 6.868 * x2 * c + 0.4298 * x2 + 0.1191 * c - 0.00232;
    c = outset * c;
    return pow(max(c, vec3(0.0)), vec3(2.2));
}

vec3 tone(vec3 c) {
    if (tonemap == 1) c = aces(c) / aces(vec3(max(white, 0.001)));
    else if (tonemap == 2) c = agx(c, white);
    return clamp(c, 0.0, 1.0);
}

// Soft light with the glow moved to 0.5 + g / 2, so no glow leaves the picture as it is.
vec3 soft_light(vec3 b, vec3 g) {
    g = 0.5 + 0.5 * g;
    vec3 d = mix(((16.0 * b - 12.0) * b + 4.0) * b, sqrt(b), step(0.25, b));
    vec3 lo = b - (1.0 - 2.0 * g) * b * (1.0 - b);
    vec3 hi = b + (2.0 * g - 1.0) * (d - b);
    return mix(lo, hi, step(0.5, g));
}

void main() {
    vec4 s = texture(scene, v_uv);
    vec3 c = s.rgb * exposure;
    if (p0.w > 0.5) {
        // Four bilinear taps of the half-size occlusion smooth its noise.
        vec2 h = 1.0 / vec2(textureSize(occl, 0));
        float ao = texture(occl, v_uv + vec2(-h.x, -h.y)).r + texture(occl, v_uv + vec2(h.x, -h.y)).r +
                   texture(occl, v_uv + vec2(-h.x, h.y)).r + texture(occl, v_uv + vec2(h.x, h.y)).r;
        c *= ao * 0.25;
    }
    c = tone(c);
    // Glow and colour adjustment work on the picture as shown (display encoding).
    if (encode_srgb != 0) c = pow(c, vec3(1.0 / 2.2));
    if (p0.x > 0.5) {
        vec3 g = texture(extra, v_uv).rgb * p0.y;
        g = g / (1.0 + g);
        if (encode_srgb != 0) g = pow(g, vec3(1.0 / 2.2));
        if (p0.z > 1.5) c = soft_light(c, g);
        else if (p0.z > 0.5) c = 1.0 - (1.0 - c) * (1.0 - g);
        else c = min(c + g, vec3(1.0));
    }
    if (p1.w > 0.5) {
        c *= p1.x;
        c = (c - 0.5) * p1.y + 0.5;
        float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = clamp(mix(vec3(l), c, p1.z), 0.0, 1.0);
    }
    zk_frag = vec4(c, s.a);
}
#endif
#endif
)";
}

}  // namespace zk::engine
