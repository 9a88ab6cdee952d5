// City geometry: every vertex carries its material word (c0: texture layer, roughness,
// metalness, surface kind) and building word (c1: building id, tone). The class variants are
// assembled at run time from a render-mode line, defines and this file:
//   CITY_CUT (alpha-tested foliage), CITY_BLEND (paint and decals), CITY_GLASS (windows),
//   CITY_LOW_WET, NO_NRM, INT_FLAT, VFOG.
#include "zk/lighting.glsl"

uniform ivec4 cut_a;        // building ids hidden by the cutaway, -1 for an empty slot
uniform ivec4 cut_b;
uniform float tint_gamma;   // 2.2: vertex colours are sRGB; 1.0 on the reduced renderer
uniform float rain;         // the ground is wet
uniform float rain_time;
uniform float lamp_on;
uniform float int_night;    // how strongly lit interiors show
uniform vec3 puddle_sky;
uniform float realism;
uniform float wet;          // strength of the wet look by tier
uniform float fog_max;
uniform sampler2DArray albedo_tex;  // detail layers around mid grey, by the material word's layer
uniform sampler2DArray nrm_tex;     // tangent-space normals of the same layers
uniform bool use_nrm;
uniform float tex_k;                // 1 with the texture arrays, 0 for the plain grain
uniform sampler2D rooms_tex;        // glass: 4 x 2 rooms in one-point perspective
uniform sampler2D shops_tex;        // glass: 4 x 2 shops, for the ground floor
uniform float int_k;                // 1 with the interior pictures
#ifdef CITY_GLASS
#include "world/shaders/room_env.glsl"
#endif

// Wetness: timed splash patches (x, z, radius, life left 0..1), the water cannon's wet grid
// (1 m cells over cannon_rect: origin x, z, cells across, cells deep), the baked puddle
// texture (red road puddles, green sidewalk puddles, blue damp spots over pud_rect: x, z,
// 1 / width, 1 / depth) and the noise image that it comes from, tiled every 64 m.
uniform vec4 patches[16];
uniform sampler2D cannon_tex;
uniform vec4 cannon_rect;
uniform float cannon_on;
uniform sampler2D pud_tex;
uniform vec4 pud_rect;
uniform sampler2D noise_tex;

#ifdef ZK_VERTEX
out vec3 v_pos;
out vec3 v_nrm;
out vec2 v_uv;
out vec4 v_col;
flat out uint v_c0;
flat out uint v_c1;
void main() {
    gl_Position = zk_transform(a_position, a_normal, v_pos, v_nrm);
    v_uv = a_uv;
    v_col = a_color;
    v_c0 = a_custom0;
    v_c1 = a_custom1;
}
#endif

#ifdef ZK_FRAGMENT
in vec3 v_pos;
in vec3 v_nrm;
in vec2 v_uv;
in vec4 v_col;
flat in uint v_c0;
flat in uint v_c1;

const int K_WALL = 1, K_ROAD = 2, K_WALK = 3, K_LAMP = 5, K_PAINT = 6, K_WATER = 8, K_OFFICE = 9,
          K_FOLIAGE = 10, K_GLOW = 11, K_BOX = 12;

float hash12(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

float noise2(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash12(i), hash12(i + vec2(1, 0)), u.x), mix(hash12(i + vec2(0, 1)), hash12(i + vec2(1, 1)), u.x), u.y);
}

// The surface's texture layer: scales the tinted albedo (0.5 in the layer keeps the tint) and
// tilts the normal by the layer's normal map in a frame made from the surface's own uvs.
void city_surface(int layer, inout vec3 albedo, inout vec3 n) {
    vec3 lay = vec3(v_uv, float(layer));
    albedo *= texture(albedo_tex, lay).rgb * 2.0;
#ifndef NO_NRM
    if (use_nrm) {
        vec3 dp1 = dFdx(v_pos), dp2 = dFdy(v_pos);
        vec2 du1 = dFdx(v_uv), du2 = dFdy(v_uv);
        vec3 t = dp2 * du1.y - dp1 * du2.y;  // solved tangent, up to scale
        vec3 b = dp1 * du2.x - dp2 * du1.x;
        float det = du1.x * du2.y - du1.y * du2.x;
        if (abs(det) > 1e-10 && dot(t, t) > 1e-12 && dot(b, b) > 1e-12) {
            t = normalize(t - n * dot(n, t)) * sign(det);
            b = normalize(b - n * dot(n, b)) * sign(det);
            vec3 tn = texture(nrm_tex, lay).xyz * 2.0 - 1.0;
            n = normalize(t * tn.x - b * tn.y + n * max(tn.z, 0.2));
        }
    }
#endif
}

#if defined(CITY_GLASS) && !defined(INT_FLAT)
// The room behind a window cell, seen along the view ray: the ray enters a box one cell deep
// behind the glass and the point it reaches is looked up in the cell's pre-projected picture.
vec3 city_interior(vec3 n, float seed) {
    vec3 t = normalize(cross(vec3(0.0, 1.0, 0.0), n));
    if (dot(t, t) < 0.5) return vec3(0.0);
    vec2 f = vec2(dot(v_pos, t), v_pos.y) / vec2(3.6, 3.1);
    vec2 cell = floor(f), p = fract(f) - 0.5;              // -0.5..0.5 across the window
    vec3 d = v_pos - zk_camera_pos;
    vec3 r = vec3(dot(d, t) / 3.6, d.y / 3.1, -dot(d, n) / 3.6);  // into the room along +z
    r.z = max(r.z, 1e-3);
    // Distance to the side, floor/ceiling and back planes of a box [-0.5, 0.5]^2 x [0, 1].
    vec2 side = (sign(r.xy) * 0.5 - p) / r.xy;
    float k = min(min(side.x, side.y), 1.0 / r.z);
    vec3 h = vec3(p, 0.0) + r * k;
    vec2 uv = 0.5 + h.xy / (1.0 + h.z);                     // perspective onto the picture
    float room = floor(hash12(cell + seed) * 8.0);
    vec2 at = (vec2(mod(room, 4.0), floor(room / 4.0)) + vec2(uv.x, 1.0 - uv.y)) / vec2(4.0, 2.0);
    vec3 c = cell.y < 1.0 ? texture(shops_tex, at).rgb : texture(rooms_tex, at).rgb;
    return pow(c, vec3(2.2));
}
#endif

// How wet the ground is here: x damp (darker, glossier), y standing water (mirrors the sky).
vec2 city_wetness(vec3 p, int kind) {
    float damp = 0.0, pool = 0.0;
    // The water cannon's soaking: damp above 0.06, standing water above 0.22.
    if (cannon_on > 0.5) {
        vec2 g = (p.xz - cannon_rect.xy) / max(cannon_rect.zw, vec2(1.0));
        if (all(greaterThanEqual(g, vec2(0.0))) && all(lessThan(g, vec2(1.0)))) {
            float c = texture(cannon_tex, g).r;
            damp = max(damp, smoothstep(0.03, 0.08, c));
            pool = max(pool, smoothstep(0.16, 0.26, c));
        }
    }
#ifndef CITY_LOW_WET
    // Splashes: standing water for the first 45 % of their life, damp for the rest.
    for (int i = 0; i < 16; i++) {
        vec4 q = patches[i];
        if (q.z <= 0.0 || q.w <= 0.0) continue;
        float d = length(p.xz - q.xy) / q.z;
        float inside = 1.0 - smoothstep(0.75, 1.0, d);
        damp = max(damp, inside);
        pool = max(pool, inside * smoothstep(0.5, 0.6, q.w) * (1.0 - smoothstep(0.5, 0.9, d)));
    }
    // Puddles of the bake (the noise outside its rectangle), on roads or sidewalks by kind.
    vec2 pu = (p.xz - pud_rect.xy) * pud_rect.zw;
    vec3 m;
    if (pud_rect.z > 0.0 && all(greaterThanEqual(pu, vec2(0.0))) && all(lessThan(pu, vec2(1.0))))
        m = texture(pud_tex, pu).rgb;
    else
        m = step(vec3(0.545, 0.615, 0.7), texture(noise_tex, p.xz / 64.0).rgb);
    float puddle = kind == K_ROAD ? m.r : (kind == K_WALK ? m.g : max(m.r, m.g) * 0.6);
    if (rain > 0.5) {
        // Under rain no ground is dry.
        damp = max(damp, 0.75);
        pool = max(pool, puddle);
    } else if (wet >= 0.5) {
        damp = max(damp, m.b * 0.7);
    }
#else
    if (rain > 0.5) damp = max(damp, 0.6);
#endif
    return vec2(damp, pool);
}

void main() {
    int bid = int((v_c1 & 255u) | (((v_c1 >> 24u) & 63u) << 8u));
    if (bid > 0 && (any(equal(ivec4(bid), cut_a)) || any(equal(ivec4(bid), cut_b)))) discard;

    int kind = int((v_c0 >> 24u) & 15u);
    float rough = float((v_c0 >> 8u) & 255u) / 255.0;
    float metal = float((v_c0 >> 16u) & 255u) / 255.0;
    float tone = float((v_c1 >> 8u) & 255u);
    int layer = int(v_c0 & 255u);

    vec3 albedo = pow(max(v_col.rgb, vec3(0.0)), vec3(tint_gamma));
    float alpha = v_col.a;
    vec3 n = normalize(v_nrm);
    if (!gl_FrontFacing) n = -n;

    if (tex_k > 0.5) {
        city_surface(layer, albedo, n);
    } else {
        // Without the texture arrays: a little grain per layer.
        float g = noise2(v_pos.xz * 1.7 + v_pos.y * 0.9 + float(layer) * 13.0);
        albedo *= 0.9 + 0.2 * g;
    }
    if (kind == K_WALL || kind == K_BOX) {
        albedo *= 0.88 + 0.06 * tone;  // the building's own tone
        // Storey lines.
        float band = smoothstep(0.0, 0.06, abs(fract(v_pos.y / 3.1) - 0.02));
        albedo *= mix(0.85, 1.0, band);
    }

    vec3 emit = vec3(0.0);
#ifdef CITY_CUT
    if (noise2(v_pos.xz * 3.0 + v_pos.y * 2.0) < 0.22) discard;
#endif
#ifdef CITY_BLEND
    alpha *= 0.85;
#endif
#ifdef CITY_GLASS
    // Windows: sky reflection by day, a share of lit rooms by night.
    vec3 v = normalize(zk_camera_pos - v_pos);
    float fres = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 mirror = puddle_sky * 1.6 + vec3(0.1);
    vec3 side = cross(vec3(0.0, 1.0, 0.0), n);
    if (has_room && dot(side, side) > 0.25) {
        // The house fronts across the street, 20 m away, mirrored with their parallax: by day
        // the houses, at night their lit windows. The view comes from above, where a true mirror
        // would show only asphalt; the ray is taken nearly level so the glass shows the houses.
        side = normalize(side);
        vec3 rd = reflect(-v, n);
        float run = 20.0 / max(dot(rd, n), 0.25);
        vec2 uv = room_front_uv(dot(v_pos, side) + dot(rd, side) * run, v_pos.y + (rd.y * 0.3 + 0.12) * run);
        vec2 gx = dFdx(uv), gy = dFdy(uv);
        vec4 street = room_day(uv, gx, gy);
        mirror = mix(mirror, zk_to_linear(street.rgb), street.a);
        emit += zk_to_linear(room_night(uv, gx, gy)) * int_night * street.a * (0.2 + 0.5 * fres);
    }
    albedo = mix(albedo * 0.5, mirror, 0.35 + 0.5 * fres);
    rough = 0.15;
    vec2 cell = floor(vec2(v_pos.x + v_pos.z, v_pos.y) / vec2(3.6, 3.1));
    float lit = step(hash12(cell + float(bid) * 7.0), 0.25 + 0.45 * int_night);
#ifdef INT_FLAT
    emit += vec3(1.0, 0.6, 0.28) * lit * int_night * 0.8;
#else
    if (int_k > 0.5) {
        // Lit rooms glow warm; unlit ones still show a dim interior by day through the glass.
        vec3 room = city_interior(n, float(bid) * 7.0);
        emit += room * (lit * int_night * 1.6 + 0.15 * (1.0 - int_night)) * vec3(1.0, 0.85, 0.65);
        albedo *= 0.8;
    } else {
        emit += vec3(1.0, 0.58, 0.26) * lit * int_night * (0.7 + 0.5 * hash12(cell * 1.3));
    }
#endif
    if (kind == K_OFFICE) emit *= 1.5;
#endif
    if (kind == K_LAMP) emit += albedo * 4.0 * lamp_on;
    if (kind == K_GLOW) emit += albedo * 2.0;
    if (kind == K_WATER) {
        albedo = mix(albedo, puddle_sky, 0.5);
        rough = 0.05;
    }

    // Wet ground: darker and glossier; standing water mirrors the sky and shows rain rings.
    if (n.y > 0.7 && (kind == K_ROAD || kind == K_WALK || kind == K_PAINT)) {
        vec2 wt = city_wetness(v_pos, kind) * vec2(1.0, max(wet, 0.35));
        albedo *= mix(1.0, 0.55, wt.x);
        rough = mix(rough, 0.3, wt.x);
#ifndef CITY_LOW_WET
        if (wt.y > 0.01) {
            vec3 v = normalize(zk_camera_pos - v_pos);
            float fres = 0.1 + 0.9 * pow(1.0 - max(v.y, 0.0), 4.0);
            float ring = rain > 0.5 ? texture(noise_tex, v_pos.xz / 3.0 + vec2(rain_time * 0.37, 0.0)).a : 0.5;
            albedo = mix(albedo, albedo * 0.35, wt.y);
            rough = mix(rough, 0.04, wt.y);
            emit += zk_to_linear(puddle_sky) * (0.6 + 0.5 * ring) * fres * wt.y;
        }
#endif
    } else if (rain > 0.5 && kind == K_WALL) {
        albedo *= 0.85;  // rain-darkened walls
    }

    vec3 c = zk_light(albedo, n, v_pos, rough, metal) + emit;
    c = zk_fog(c, v_pos);
    zk_frag = vec4(c, alpha);
}
#endif
