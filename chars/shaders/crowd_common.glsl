// Shared body of the character shaders. Each instance carries its character's slot in its
// custom data; the slot's row of state_tex gives position, yaw, clip timing and scale, its row
// of inst_tex skin, tint colours, pattern layers and finishes. custom0 holds a vertex's bone
// (bits 0-7), material row (8-15), second bone (16-23) and that bone's weight (24-31, 0 = rigid).
// The shadow caster mesh (CROWD_SHADOW_MESH) holds all of a kind's piece rows at once: custom1
// gives a vertex's row (bits 0-7), whether the row is thrown (bit 8) and alpha tested (bit 9), and
// the slot's row of piece_mask the rows the character wears, one bit each.
#include "zk/lighting.glsl"

uniform sampler2D anim_tex;
uniform float anim_range;
uniform int srgb_albedo;
uniform vec4 mat_tab[144];
uniform sampler2D inst_tex;
uniform sampler2D state_tex;
uniform sampler2DArray albedo_arr;
uniform sampler2DArray skin_arr;
uniform sampler2DArray pattern_arr;
uniform sampler2DArray normal_arr;
uniform int use_normal_maps;
uniform int throwable_piece;
uniform int throw_row;
uniform vec2 throw_win;
uniform int glass_piece;
uniform float nearest_fps;
uniform float crowd_clock;
#ifdef CROWD_SHADOW_MESH
uniform sampler2D piece_mask;
#endif

#ifdef ZK_VERTEX
layout(location = 11) in vec4 a_tangent;
out vec3 v_pos;
out vec3 v_nrm;
out vec4 v_tan;
out vec2 v_uv;
flat out int v_mat;
flat out int v_slot;
#ifdef CROWD_SHADOW_MESH
flat out int v_alpha_tested;
#endif

// A float stored as the four bytes of a texel, least significant in red.
float state_at(int slot, int k) {
    uvec4 b = uvec4(texelFetch(state_tex, ivec2(k, slot), 0) * 255.0 + 0.5);
    return uintBitsToFloat(b.r | (b.g << 8) | (b.b << 16) | (b.a << 24));
}

vec2 fixed2(vec4 t) {
    vec4 b = floor(t * 255.0 + 0.5);
    return (vec2(b.r + b.g * 256.0, b.b + b.a * 256.0) / 65535.0 * 2.0 - 1.0) * anim_range;
}

void bone_at(int row, int bone, out vec4 q, out vec3 t) {
    vec2 a = fixed2(texelFetch(anim_tex, ivec2(bone * 4, row), 0));
    vec2 b = fixed2(texelFetch(anim_tex, ivec2(bone * 4 + 1, row), 0));
    vec2 c = fixed2(texelFetch(anim_tex, ivec2(bone * 4 + 2, row), 0));
    vec2 d = fixed2(texelFetch(anim_tex, ivec2(bone * 4 + 3, row), 0));
    q = vec4(a, b);
    t = vec3(c, d.x);
}

// The bone's pose in a clip (first row, frames negative for a one-shot, length) at time t.
void clip_pose(float row, float frames, float len, float t, int bone, out vec4 q, out vec3 tr) {
    int n = int(abs(frames) + 0.5);
    bool once = frames < 0.0;
    float f;
    if (len <= 0.0 || n <= 1) {
        f = 0.0;
    } else if (once) {
        f = clamp(t / len, 0.0, 1.0) * float(n - 1);
    } else {
        f = fract(t / len) * float(n);
    }
    int i0 = int(floor(f));
    float w = f - float(i0);
    int i1 = once ? min(i0 + 1, n - 1) : (i0 + 1) % n;
    i0 = clamp(i0, 0, n - 1);
    if (nearest_fps < 100.0) {
        // Low quality: whole frames only.
        i0 = w < 0.5 ? i0 : i1;
        w = 0.0;
    }
    vec4 q0, q1;
    vec3 t0, t1;
    bone_at(int(row + 0.5) + i0, bone, q0, t0);
    bone_at(int(row + 0.5) + i1, bone, q1, t1);
    if (dot(q0, q1) < 0.0) q1 = -q1;
    q = normalize(mix(q0, q1, w));
    tr = mix(t0, t1, w);
}

vec3 qrot(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }

// The bone's pose for the slot now: the current clip, cross-faded from the clip fading out.
void slot_bone(int slot, int bone, float clock, float t, out vec4 q, out vec3 tr) {
    clip_pose(state_at(slot, 4), state_at(slot, 5), state_at(slot, 6), t, bone, q, tr);
    float fade_len = state_at(slot, 13);
    if (fade_len > 0.0) {
        float w = (clock - state_at(slot, 12)) / fade_len;
        if (w < 1.0) {
            // The clip fading out holds its pose at the switch.
            vec4 qo;
            vec3 to;
            clip_pose(state_at(slot, 8), state_at(slot, 9), state_at(slot, 10), state_at(slot, 11), bone, qo, to);
            if (dot(qo, q) < 0.0) qo = -qo;
            float k = clamp(w, 0.0, 1.0);
            k = k * k * (3.0 - 2.0 * k);
            q = normalize(mix(qo, q, k));
            tr = mix(to, tr, k);
        }
    }
}

void main() {
    int slot = int(zk_instance_custom().x + 0.5);
    v_slot = slot;
    v_mat = int((a_custom0 >> 8u) & 255u);
    int bone = int(a_custom0 & 255u);
    int bone2 = int((a_custom0 >> 16u) & 255u);
    float w2 = float(a_custom0 >> 24u) / 255.0;
    vec3 pos = vec3(state_at(slot, 0), state_at(slot, 1), state_at(slot, 2));
    float yaw = state_at(slot, 3);
    float speed = state_at(slot, 14);
    float scale = state_at(slot, 15);

    float clock = crowd_clock;
    if (nearest_fps < 100.0) clock = floor(clock * nearest_fps) / nearest_fps;
    float t = (clock - state_at(slot, 7)) * speed;
    vec4 q;
    vec3 tr;
    slot_bone(slot, bone, clock, t, q, tr);
    vec3 p = qrot(q, a_position) + tr;
    vec3 n = qrot(q, a_normal);
    vec3 tg = qrot(q, a_tangent.xyz);
    if (w2 > 0.0) {
        // Smooth skin: blend with the second bone's placement.
        vec4 q2;
        vec3 tr2;
        slot_bone(slot, bone2, clock, t, q2, tr2);
        p = mix(p, qrot(q2, a_position) + tr2, w2);
        n = mix(n, qrot(q2, a_normal), w2);
        tg = mix(tg, qrot(q2, a_tangent.xyz), w2);
    }
#ifdef CROWD_SHADOW_MESH
    int prow = int(a_custom1 & 255u);
    uvec4 mb = uvec4(texelFetch(piece_mask, ivec2(prow / 32, slot), 0) * 255.0 + 0.5);
    uint worn = (mb.r | (mb.g << 8) | (mb.b << 16) | (mb.a << 24)) >> uint(prow % 32);
    v_alpha_tested = int((a_custom1 >> 9u) & 1u);
    bool thrown = (a_custom1 & 256u) != 0u;
#else
    bool thrown = throwable_piece != 0;
#endif
    if (thrown) {
        // A thrown thing is in the hand only between the pick and the release of the throw.
        bool held = throw_row >= 0 && int(state_at(slot, 4) + 0.5) == throw_row && t >= throw_win.x && t < throw_win.y;
        if (!held) p = vec3(0.0, -1000.0, 0.0);
    }
    float cy = cos(yaw), sy = sin(yaw);
    // Yaw turns the body's forward (+z) to (sin yaw, cos yaw).
    vec3 wp = vec3(p.x * cy + p.z * sy, p.y, -p.x * sy + p.z * cy) * scale + pos;
    vec3 wn = vec3(n.x * cy + n.z * sy, n.y, -n.x * sy + n.z * cy);
    vec3 wt = vec3(tg.x * cy + tg.z * sy, tg.y, -tg.x * sy + tg.z * cy);
    vec4 world = zk_world_matrix() * vec4(wp, 1.0);
    v_pos = world.xyz;
    v_nrm = normalize(mat3(zk_world_matrix()) * wn);
    v_tan = vec4(mat3(zk_world_matrix()) * wt, a_tangent.w);
    v_uv = a_uv;
    gl_Position = zk_projection * (zk_view * world);
#ifdef CROWD_SHADOW_MESH
    // A row the character does not wear collapses to a point outside the clip volume.
    if ((worn & 1u) == 0u) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
#endif
}
#endif

#ifdef ZK_FRAGMENT
in vec3 v_pos;
in vec3 v_nrm;
in vec4 v_tan;
in vec2 v_uv;
flat in int v_mat;
flat in int v_slot;
#ifdef CROWD_SHADOW_MESH
flat in int v_alpha_tested;
#endif

// The material's detail texel: its colour multiplies the base, its alpha cuts scissor pieces.
vec4 crowd_detail() { return texture(albedo_arr, vec3(v_uv, mat_tab[clamp(v_mat, 0, 47) * 3 + 2].x)); }

vec3 lin_of(vec3 c) { return srgb_albedo != 0 ? pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)) : c; }

// Colour, alpha, roughness and metalness of the fragment's material for its character.
vec4 crowd_surface(out float rough, out float metal, out float alpha) {
    int m = clamp(v_mat, 0, 47);
    vec4 t0 = mat_tab[m * 3], t1 = mat_tab[m * 3 + 1];
    vec4 look0 = texelFetch(inst_tex, ivec2(0, v_slot), 0);
    vec3 base = lin_of(t0.rgb);
    rough = t1.x;
    metal = t1.z;
    int col = int(t1.y + 0.5);
    if (t1.y > 0.5 && col >= 1 && col <= 15) {
        base = zk_to_linear(texelFetch(inst_tex, ivec2(col, v_slot), 0).rgb);
        vec4 fin = texelFetch(inst_tex, ivec2(16 + col, v_slot), 0);
        float layer = floor(fin.r * 255.0 + 0.5);
        if (layer > 0.5) base = zk_to_linear(texture(pattern_arr, vec3(v_uv * 2.0, layer)).rgb);
        if (fin.a > 0.5) {
            rough = fin.g;
            metal = fin.b;
        }
    }
    if (t1.w > 0.5) base = zk_to_linear(texture(skin_arr, vec3(v_uv, floor(look0.r * 255.0 + 0.5))).rgb);
    vec4 detail = crowd_detail();
    base *= zk_to_linear(detail.rgb);
    alpha = detail.a;
    if (glass_piece != 0) alpha = 0.2 + 0.45 * look0.a;
    return vec4(base, 1.0);
}

// The surface normal, bent by the material's normal-map layer (texel 2's second component).
vec3 crowd_normal() {
    vec3 n = normalize(v_nrm);
    if (!gl_FrontFacing) n = -n;
    float layer = mat_tab[clamp(v_mat, 0, 47) * 3 + 2].y;
    if (use_normal_maps == 0 || layer < 0.5 || dot(v_tan.xyz, v_tan.xyz) < 1e-8) return n;
    return zk_bent_normal(n, v_tan, texture(normal_arr, vec3(v_uv, floor(layer + 0.5))).xyz);
}

vec4 crowd_shade() {
    float rough, metal, alpha;
    vec3 base = crowd_surface(rough, metal, alpha).rgb;
    vec3 n = crowd_normal();
    vec3 c = zk_light(base, n, v_pos, rough, metal);
    return vec4(zk_fog(c, v_pos), alpha);
}
#endif
