/*
 * Builds the police and protester crowd characters from tubes, ellipsoids and boxes, and lists
 * their options as JSON. Shape helpers return a Part, Builder appends it to a mesh with material
 * and bone weights packed per vertex, and add_piece reruns the drawing function for each detail
 * level and files the results in CrowdKindData. Tint keys must be filled first, then materials,
 * then pieces, because each stage looks names up in the one before. Coordinates are the rest pose:
 * floor at y 0, face toward +z, the character's left at +x. Option names and default colours are
 * repeated in manifest(), so both places change together.
 */
#include "tools/chars/body.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/primitive_mesh.h"
#include "tools/art/srgb.h"
#include "tools/chars/rig.h"

namespace zk::chars_gen {

using engine::Json;
using engine::MeshData;

// A tone is known by its position here, skin_0 to skin_7, so inserting or reordering entries
// changes what an existing name stands for; append new tones at the end.
const std::vector<glm::vec3> SKIN_TONES = {
    {0.80f, 0.60f, 0.47f}, {0.94f, 0.78f, 0.66f}, {0.87f, 0.67f, 0.52f}, {0.72f, 0.51f, 0.37f},
    {0.62f, 0.42f, 0.29f}, {0.90f, 0.72f, 0.58f}, {0.50f, 0.33f, 0.23f}, {0.36f, 0.24f, 0.17f},
};

// The names come from the length of SKIN_TONES, so a tone added there appears in both the kinds'
// skin list and the manifest without further edits.
std::vector<std::string> skin_names() {
    std::vector<std::string> out;
    for (size_t i = 0; i < SKIN_TONES.size(); i++) out.push_back("skin_" + std::to_string(i));
    return out;
}

// Maps a point relative to the head's centre to the head texture. Dividing by HEAD_R turns the
// ellipsoid into a unit sphere, so the distance from the centre drops out. The middle of the face
// (+z) gives (0.5, 0.5), the character's left side (+x) gives (0.75, 0.5), the crown has v 0, and
// the u seam runs down the back of the head. The lower bound on the length keeps a zero vector
// from dividing by zero; it lands on (0.5, 0.5).
glm::vec2 head_uv(const glm::vec3& d) {
    const glm::vec3 n = d / HEAD_R;
    const float u = 0.5f + std::atan2(n.x, n.z) / (2.0f * PI);
    const float v = std::acos(std::clamp(n.y / std::max(1e-6f, glm::length(n)), -1.0f, 1.0f)) / PI;
    return {u, v};
}

// The inverse of head_uv for points on the surface: (0.75, 0.5) gives th = ph = PI/2 and so
// (HEAD_R.x, 0, 0). ellipsoid() uses the same angles when head_map is set, so a change to one
// formula has to be made in all three places or painted features slide off the geometry.
glm::vec3 head_point(const glm::vec2& uv) {
    const float th = uv.y * PI, ph = (uv.x - 0.5f) * 2.0f * PI;
    return glm::vec3(std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph)) * HEAD_R;
}

namespace {

// The winding the engine treats as front facing, read off its own sphere once.
float front_sign() {
    // The static is filled on the first call and then reused. It is +1 when the cross product of a
    // front-facing triangle's edges points outward and -1 when it points inward.
    static const float s = [] {
        const MeshData m = engine::PrimitiveMesh::sphere(1.0f, 8, 6);
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                            c = m.positions[m.indices[t + 2]];
            // The sphere sits about the origin, so a + b + c points outward and its dot product
            // with the edge normal tells the winding. Triangles collapsed at a pole have almost no
            // area and no usable normal, so they are passed over.
            const glm::vec3 n = glm::cross(b - a, c - a);
            if (glm::length(n) > 1e-6f) return glm::dot(n, a + b + c) > 0.0f ? 1.0f : -1.0f;
        }
        return 1.0f;
    }();
    return s;
}

// One surface under construction: vertices in the rest pose with their own bone candidates.
struct Part {
    // Positions, normals and uvs grow together through vert(), while box() replaces the whole
    // mesh. Bones and materials are not known here; Builder::add supplies them.
    MeshData m;
    // Callers may pass the corners in either order: the triangle is turned until its front agrees
    // with the sum of its vertex normals. The three vertices must therefore have their outward
    // normals before this runs, and a later change to a normal does not turn the triangle again.
    void tri(uint32_t a, uint32_t b, uint32_t c) {
        const glm::vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
        const glm::vec3 out = m.normals[a] + m.normals[b] + m.normals[c];
        const bool flip = glm::dot(glm::cross(pb - pa, pc - pa), out) * front_sign() < 0.0f;
        m.indices.insert(m.indices.end(), {a, flip ? c : b, flip ? b : c});
    }
    // Takes a normal of any length except zero, which cannot be normalised. The returned index is
    // local to this part until Builder::add shifts it.
    uint32_t vert(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        m.positions.push_back(p);
        m.normals.push_back(glm::normalize(n));
        m.uvs.push_back(uv);
        return uint32_t(m.positions.size() - 1);
    }
};

// A ring lies flat in the xz plane whichever way the tube runs, with rx and rz as its half widths.
// A slanting tube is therefore sheared rather than tilted, and a tube that should point forward is
// built upright and rotated afterwards.
struct Ring {
    glm::vec3 c;  // centre
    float rx, rz;
};

// A closed tube through rings stacked along a limb or the trunk, capped at both ends.
Part tube(const std::vector<Ring>& rings, int sides, float v_scale = 3.0f) {
    // Needs at least two rings, because the caps read the neighbour of each end ring. The two
    // centres at either end must differ and the radii must not be zero, or the normals cannot be
    // normalised.
    Part p;
    float v = 0.0f;
    for (size_t i = 0; i < rings.size(); i++) {
        // Texture v follows the length of the tube and not the ring number, so unevenly spaced
        // rings do not stretch the cloth pattern: centres 0.1 apart add 0.3 to v at the default
        // scale.
        if (i > 0) v += glm::length(rings[i].c - rings[i - 1].c) * v_scale;
        // Runs to sides inclusive: the last vertex repeats the position of the first but carries u
        // = 1, so the texture can close without running backwards across the final strip.
        for (int j = 0; j <= sides; j++) {
            const float a = 2.0f * PI * float(j) / float(sides);
            const float sx = std::sin(a), cz = std::cos(a);
            const Ring& r = rings[i];
            // The normal divides by the radii where the position multiplies by them, which is the
            // true perpendicular of an ellipse; using the position's direction would shade flat
            // shapes such as the trunk wrongly.
            p.vert(r.c + glm::vec3(sx * r.rx, 0.0f, cz * r.rz), {sx / r.rx, 0.0f, cz / r.rz}, {float(j) / sides, v});
        }
    }
    // Vertices per row, one more than the sides because of the repeated seam vertex. Rows follow
    // each other, so vertex j of ring i is i * w + j.
    const int w = sides + 1;
    for (size_t i = 0; i + 1 < rings.size(); i++)
        for (int j = 0; j < sides; j++) {
            const uint32_t a = uint32_t(i * w + j), b = a + 1, c = a + w, d = c + 1;
            p.tri(a, c, d);
            p.tri(a, d, b);
        }
    for (int end = 0; end < 2; end++) {
        const Ring& r = end == 0 ? rings.front() : rings.back();
        // The cap faces away from the next ring inward. Its centre is pushed out by 0.3 of the
        // smaller radius, so the end is a shallow dome; a ring of radius 0.33 bulges by about 0.1.
        const glm::vec3 dir = glm::normalize(end == 0 ? rings.front().c - rings[1].c : rings.back().c - rings[rings.size() - 2].c);
        const uint32_t mid = p.vert(r.c + dir * 0.3f * std::min(r.rx, r.rz), dir, {0.5f, 0.0f});
        const uint32_t row = uint32_t(end == 0 ? 0 : (rings.size() - 1) * w);
        for (int j = 0; j < sides; j++) {
            const uint32_t a = row + j, b = a + 1;
            // The rim vertices are shared with the side wall, so leaning their normals toward the
            // cap makes the edge shade as rounded. This comes before tri() because the winding is
            // read from these normals.
            p.m.normals[a] = glm::normalize(p.m.normals[a] + dir * 0.6f);
            p.m.normals[b] = glm::normalize(p.m.normals[b] + dir * 0.6f);
            p.tri(mid, a, b);
        }
    }
    return p;
}

// An ellipsoid; keep(uv) may drop triangles (a hair cap leaves the face open).
Part ellipsoid(const glm::vec3& c, const glm::vec3& r, int rings, int sides,
               const std::function<bool(const glm::vec2&)>& keep = nullptr, bool head_map = false) {
    // Row 0 is the top pole and the last row the bottom pole, with u = 0.5 facing +z. With
    // head_map the uv matches head_uv, so the head's paint fits; without it v is halved for
    // ordinary cloth.
    Part p;
    for (int i = 0; i <= rings; i++) {
        for (int j = 0; j <= sides; j++) {
            const glm::vec2 uv(float(j) / sides, float(i) / rings);
            const float th = uv.y * PI, ph = (uv.x - 0.5f) * 2.0f * PI;
            const glm::vec3 d(std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph));
            p.vert(c + d * r, d / r, head_map ? uv : glm::vec2(uv.x, uv.y * 0.5f));
        }
    }
    const int w = sides + 1;
    for (int i = 0; i < rings; i++)
        for (int j = 0; j < sides; j++) {
            const uint32_t a = uint32_t(i * w + j), b = a + 1, cc = a + w, d = cc + 1;
            // The test sees the centre of the cell in full 0..1 coordinates, even where the stored
            // v was halved, and drops both triangles of the cell at once. Cut edges therefore
            // follow the grid and shift with the detail level. Vertices are kept even when nothing
            // uses them.
            if (keep && !keep({(float(j) + 0.5f) / sides, (float(i) + 0.5f) / rings})) continue;
            // In the first row a and b are the same pole point, and in the last row cc and d are,
            // so one triangle of the cell would have no area there. With 4 rings and 6 sides this
            // leaves 6 + 12 + 12 + 6 = 36 triangles.
            if (i > 0) p.tri(a, cc, b);
            if (i + 1 < rings) p.tri(b, cc, d);
        }
    return p;
}

// Takes full edge lengths, unlike ellipsoid, which takes half widths. The engine's box is built
// about the origin and then moved to c.
Part box(const glm::vec3& c, const glm::vec3& size) {
    Part p;
    MeshData b = engine::PrimitiveMesh::box(size);
    for (auto& v : b.positions) v += c;
    p.m = std::move(b);
    // Later code wants one uv per vertex, so a box whose uv count does not match gets the middle
    // of the texture throughout.
    if (p.m.uvs.size() != p.m.positions.size()) p.m.uvs.assign(p.m.positions.size(), glm::vec2(0.5f));
    return p;
}

// The row number goes into each vertex, so the material table must be complete before pieces are
// drawn. A name that is not in the table falls back to row 0, which is "skin" in both kinds: a
// misspelt material shows up as skin colour and not as an error.
int mat_row(const CrowdKindData& k, const std::string& name) {
    auto it = std::find(k.mat_names.begin(), k.mat_names.end(), name);
    return it == k.mat_names.end() ? 0 : int(it - k.mat_names.begin());
}

// Distance to the bone as a segment rather than an endless line: clamping t makes points beyond an
// end measure to that end. The lower bound on the divisor lets a bone of zero length act as a
// point.
float seg_dist(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(1e-8f, glm::dot(ab, ab)), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Collects the parts of one piece at one detail level into a mesh whose custom0 word holds
// bone | material << 8 | second bone << 16 | second bone's weight (0..255) << 24.
struct Builder {
    // Held by reference for its material names, so the kind must outlive the builder; add_piece
    // makes a fresh builder for each level.
    const CrowdKindData& k;
    int level;
    MeshData out;

    // Level 2 is the closest view and 0 the farthest. A near count of 14 becomes 14, 9 and 7; a
    // near count of 6 becomes 6, 5 and 4, where the lower limits keep thin tubes from collapsing
    // into flat shapes.
    int sides(int near) const { return level == 2 ? near : level == 1 ? std::max(5, near * 2 / 3) : std::max(4, near / 2); }

    // The bone list holds the candidates for the whole part and must not be empty; each vertex
    // then picks its nearest two. Leaving a bone out is how a part is kept from following it, such
    // as a sleeve from the trunk.
    void add(Part part, const std::vector<int>& bones, const std::string& mat, const glm::mat4& xf = glm::mat4(1.0f)) {
        const uint32_t m = uint32_t(mat_row(k, mat));
        const bool plain = mat == "skin_plain";
        const uint32_t base = uint32_t(out.positions.size());
        // The inverse transpose keeps normals perpendicular under uneven scaling, so xf must be
        // invertible.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(xf)));
        for (size_t i = 0; i < part.m.positions.size(); i++) {
            const glm::vec3 p = glm::vec3(xf * glm::vec4(part.m.positions[i], 1.0f));
            const glm::vec3 n = i < part.m.normals.size() ? part.m.normals[i] : glm::vec3(0, 1, 0);
            out.positions.push_back(p);
            out.normals.push_back(glm::normalize(nm * n));
            // Bare skin away from the face reads the skin layer at a plain spot behind the head.
            out.uvs.push_back(plain ? glm::vec2(0.02f, 0.97f) : i < part.m.uvs.size() ? part.m.uvs[i] : glm::vec2(0.5f));
            // Weights fall off with the fourth power of the distance to each bone's segment.
            int b0 = bones[0], b1 = bones[0];
            // The first candidate beats zero and becomes b0, and the second either takes over or
            // fills b1, so two distinct bones are known once two have been seen. Equal scores
            // leave the bone listed earlier in front.
            float s0 = 0.0f, s1 = 0.0f;
            for (int b : bones) {
                const float d = seg_dist(p, PIVOT[b], TIP[b]);
                // The small addend caps the score for a vertex lying right on the bone. For bones
                // at distances 0.1 and 0.2 the scores are about 9803 and 622, so the farther one
                // gets lround(255 * 622 / 10425) = 15.
                const float s = 1.0f / std::pow(d * d + 1e-4f, 2.0f);
                if (s > s0) {
                    b1 = b0, s1 = s0;
                    b0 = b, s0 = s;
                } else if (s > s1) {
                    b1 = b, s1 = s;
                }
            }
            // As s1 is at most s0, the second weight does not pass 128, reached on a tie; the
            // first bone's share is not stored. When the weight rounds to 0, the second bone is
            // written as 0 as well.
            const uint32_t w1 = bones.size() < 2 ? 0u : uint32_t(std::lround(255.0f * s1 / (s0 + s1)));
            // Each field has 8 bits, so bone and material numbers must stay below 256 or they
            // spill into the next field. Bone 3, material 2, second bone 5 and weight 15 pack to
            // 0x0F050203.
            out.custom0.push_back(uint32_t(b0) | m << 8 | uint32_t(w1 ? b1 : 0) << 16 | w1 << 24);
        }
        // Part indices start at 0, so they are shifted past the vertices that were already in the
        // mesh when this part came in.
        for (uint32_t i : part.m.indices) out.indices.push_back(base + i);
    }
    // For hard things such as plates, helmets and held items: with a single candidate the second
    // weight is 0, so the shape moves with the bone without bending.
    void rigid(Part part, int bone, const std::string& mat, const glm::mat4& xf = glm::mat4(1.0f)) {
        add(std::move(part), {bone}, mat, xf);
    }
};

using PieceFn = std::function<void(Builder&)>;

// Registers one piece and draws it at each level. fn runs several times in a row before this
// returns, so it must not use up what it captures, though it may capture the caller's locals by
// reference.
void add_piece(CrowdKindData& k, const std::string& variant, const std::string& slot, const PieceFn& fn,
               const std::string& key = "") {
    // Taken before the push, so it is the new piece's own position. Option and base indices point
    // at these positions, which makes the order of add_piece calls part of the data.
    const int index = int(k.pieces.size());
    k.pieces.push_back({variant, slot});
    for (int level = 0; level < CrowdKindData::LEVELS; level++) {
        Builder b{k, level, {}};
        fn(b);
        // A level that draws nothing still takes an empty entry. That keeps LEVELS entries per
        // piece, so the meshes of piece i start at i * LEVELS.
        k.meshes.emplace_back(b.out.positions.empty() ? std::nullopt : std::optional(std::move(b.out)));
    }
    // Pieces without a key are reached by other means: the bodies through base_index and the
    // close-up extras through detail_piece.
    if (!key.empty()) k.option_index[key] = index;
}

// ---------------------------------------------------------------------------------------------
// Materials

struct Mat {
    // Colours are written in sRGB, as picked on screen, and turned into linear light when the
    // table is packed.
    const char* name;
    glm::vec3 srgb;
    const char* tint;  // tint key or nullptr
    float rough, metal;
    int albedo = AL_PLAIN, normal = NL_FLAT;
    bool skin = false;
};

constexpr auto lin = art::srgb_to_linear;

// Material texels: base colour; roughness, tint column, metalness, skin flag; albedo layer,
// normal-map layer.
void set_materials(CrowdKindData& k, const std::vector<Mat>& mats) {
    // Needs tint_keys filled beforehand, since the tint columns are looked up from it here.
    k.mat_rows = int(mats.size());
    for (const Mat& m : mats) {
        k.mat_names.emplace_back(m.name);
        int col = 0;
        // Column 0 means no tint, so keys count from 1: for the police "uniform" is 1 and "armor"
        // is 3. A key that is not in the list also gives 0 and leaves the material untinted.
        if (m.tint) {
            auto it = std::find(k.tint_keys.begin(), k.tint_keys.end(), m.tint);
            col = it == k.tint_keys.end() ? 0 : int(it - k.tint_keys.begin()) + 1;
        }
        // Three texels are written per material, so row r starts at texel 3 * r; the police
        // "armor" in row 4 starts at 12. The order of the fields must match whatever reads the
        // table.
        k.mat_texels.emplace_back(lin(m.srgb.r), lin(m.srgb.g), lin(m.srgb.b), 1.0f);
        k.mat_texels.emplace_back(m.rough, float(col), m.metal, m.skin ? 1.0f : 0.0f);
        k.mat_texels.emplace_back(float(m.albedo), float(m.normal), 0.0f, 0.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Bodies

struct Build {
    // Multipliers on the base figure, with 1 leaving it unchanged, followed by the material name
    // for each part of the body. The names have no defaults, so a build has to set all six before
    // body() uses it.
    float shoulder = 1.0f, hips = 1.0f, chest = 1.0f, waist = 1.0f, limb = 1.0f;
    std::string top, sleeve, forearm, legs, feet, hands;
    bool long_coat = false;  // the top reaches the knees
    bool hood = false;
    bool collar = false;
};

// Where held things are centred in the rest pose. They nearly match the hand centres that arm()
// computes, (±0.229, 0.8, 0.008), and since no build changes the wrist's position, one set of
// shields and weapons fits all bodies.
const glm::vec3 HAND_POS_R{-0.228f, 0.8f, 0.01f}, HAND_POS_L{0.228f, 0.8f, 0.01f};

void head(Builder& b, bool face_detail) {
    // The near head has 14 sides and 10 rings, the far one 7 sides and 5 rings. hair() uses the
    // same counts for its cap, so both surfaces have matching facets and the skull does not poke
    // through.
    const int s = b.sides(14);
    b.add(ellipsoid(HEAD_C, HEAD_R, std::max(5, s * 2 / 3 + 1), s, nullptr, true), {HEAD, NECK}, "skin");
    if (b.level == 0 || !face_detail) return;
    // Nose and ears give the face its profile.
    b.rigid(ellipsoid(HEAD_C + glm::vec3(0.0f, -0.012f, HEAD_R.z - 0.006f), {0.014f, 0.024f, 0.02f}, 4, 6), HEAD, "skin_plain");
    for (float x : {HEAD_R.x - 0.004f, -HEAD_R.x + 0.004f})
        b.rigid(ellipsoid(HEAD_C + glm::vec3(x, 0.0f, -0.01f), {0.012f, 0.028f, 0.018f}, 4, 6), HEAD, "skin_plain");
}

void arm(Builder& b, const Build& s, bool left) {
    const float sx = left ? 1.0f : -1.0f;
    // The shoulder follows the build fully, the elbow by 40 percent and the wrist not at all, so a
    // narrow figure's hands still meet HAND_POS. With shoulder 0.88 the three x values are 0.176,
    // about 0.205 and 0.225.
    const float x0 = 0.2f * s.shoulder * sx, x1 = 0.215f * sx * (0.6f + 0.4f * s.shoulder), x2 = 0.225f * sx;
    const int n = b.sides(9);
    const float L = s.limb;
    // Both halves list the upper arm and the forearm, so around the elbow they get similar weights
    // and bend together.
    const std::vector<int> upper = {left ? CLAV_L : CLAV_R, left ? UARM_L : UARM_R, left ? FARM_L : FARM_R};
    const std::vector<int> lower = {left ? UARM_L : UARM_R, left ? FARM_L : FARM_R, left ? HAND_L : HAND_R};
    b.add(tube({{{x0 * 0.9f, 1.46f, 0.0f}, 0.045f * L, 0.05f * L},
                {{x0, 1.39f, 0.0f}, 0.056f * L, 0.058f * L},
                {{(x0 + x1) * 0.5f, 1.27f, 0.0f}, 0.05f * L, 0.052f * L},
                {{x1, 1.13f, 0.0f}, 0.044f * L, 0.045f * L}},
               n),
          upper, s.sleeve);
    // Starts at y 1.15 while the sleeve ends at 1.13; the overlap keeps the elbow closed when it
    // bends and where a short sleeve changes to skin.
    b.add(tube({{{x1, 1.15f, 0.0f}, 0.043f * L, 0.044f * L},
                {{x1, 1.05f, 0.005f}, 0.042f * L, 0.04f * L},
                {{x2, 0.93f, 0.005f}, 0.034f * L, 0.03f * L},
                {{x2, 0.87f, 0.0f}, 0.03f * L, 0.026f * L}},
               n),
          lower, s.forearm);
    // A hand: palm and fingers in one mitten, and a thumb.
    const int hb = left ? HAND_L : HAND_R;
    const glm::vec3 hc(x2 + 0.004f * sx, 0.8f, 0.008f);
    b.add(ellipsoid(hc, {0.026f, 0.058f, 0.044f}, b.level == 0 ? 3 : 5, b.sides(8)), {hb, left ? FARM_L : FARM_R}, s.hands);
    // The thumb sits toward the body and forward, which -sx mirrors for the two hands. It is left
    // out at the farthest level.
    if (b.level > 0)
        b.rigid(ellipsoid(hc + glm::vec3(-0.016f * sx, 0.02f, 0.03f), {0.012f, 0.03f, 0.012f}, 3, 5), hb, s.hands);
}

// Only the two upper rings widen with the hips, so wide hips do not thicken the knees. The leg
// starts at y 0.98, inside the trunk, which hides its open joint when the thigh swings.
void leg(Builder& b, const Build& s, bool left) {
    const float x = 0.095f * (left ? 1.0f : -1.0f) * s.hips;
    const int n = b.sides(10);
    const std::vector<int> bones = {HIPS, left ? THIGH_L : THIGH_R, left ? SHIN_L : SHIN_R, left ? FOOT_L : FOOT_R};
    const float L = s.limb;
    b.add(tube({{{x * 0.9f, 0.98f, 0.0f}, 0.09f * L * s.hips, 0.095f * L},
                {{x, 0.86f, 0.005f}, 0.082f * L * s.hips, 0.085f * L},
                {{x, 0.68f, 0.01f}, 0.066f * L, 0.07f * L},
                {{x, 0.5f, 0.01f}, 0.052f * L, 0.056f * L},
                {{x, 0.38f, 0.0f}, 0.054f * L, 0.06f * L},
                {{x, 0.2f, 0.0f}, 0.042f * L, 0.045f * L},
                {{x, 0.1f, 0.0f}, 0.04f * L, 0.042f * L}},
               n),
          bones, s.legs);
    // A shoe: heel to toe.
    const int fb = left ? FOOT_L : FOOT_R;
    // The lower part of the ellipsoid is cut away, and the sole box below closes the gap with a
    // flat base.
    b.add(ellipsoid({x, 0.055f, 0.045f}, {0.048f, 0.055f, 0.13f}, b.level == 0 ? 3 : 5, b.sides(9),
                    [](const glm::vec2& uv) { return uv.y < 0.62f; }),
          {fb, left ? SHIN_L : SHIN_R}, s.feet);
    // Centred at 0.012 with a height of 0.024, so its underside is exactly at y 0, the floor.
    b.rigid(box({x, 0.012f, 0.045f}, {0.095f, 0.024f, 0.26f}), fb, s.feet);
}

void trunk(Builder& b, const Build& s) {
    const float sh = s.shoulder, hp = s.hips, ch = s.chest, wa = s.waist;
    const int n = b.sides(14);
    std::vector<Ring> rings = {{{0, 0.84f, 0.0f}, 0.15f * hp, 0.1f},
                               {{0, 0.93f, 0.0f}, 0.17f * hp, 0.11f},
                               {{0, 1.05f, 0.0f}, 0.145f * wa, 0.1f * wa},
                               {{0, 1.2f, 0.01f}, 0.165f * ch, 0.115f * ch},
                               {{0, 1.32f, 0.005f}, 0.185f * sh, 0.115f * ch},
                               {{0, 1.42f, -0.005f}, 0.19f * sh, 0.095f},
                               {{0, 1.47f, 0.0f}, 0.08f, 0.06f}};
    // The farthest level leaves out the ring at y 1.2. The entries are picked by index, so a ring
    // added to the list above means revising these numbers.
    if (b.level == 0) rings = {rings[0], rings[1], rings[2], rings[4], rings[5], rings[6]};
    const std::vector<int> bones = {HIPS, SPINE, CHEST, CLAV_L, CLAV_R};
    // The trunk's upper part wears the top, its hips the trousers.
    b.add(tube({rings.begin(), rings.begin() + 2}, n), {HIPS, THIGH_L, THIGH_R}, s.legs);
    // The top begins at the same ring where the hips end. Widening it by 2 and 3 percent puts the
    // hem just outside the trousers, as two surfaces on one circle would flicker.
    std::vector<Ring> upper(rings.begin() + 1, rings.end());
    upper.front().rx *= 1.02f;
    upper.front().rz *= 1.03f;
    if (s.long_coat) {
        // A coat's skirt over the thighs.
        b.add(tube({{{0, 0.55f, 0.0f}, 0.2f * hp, 0.14f}, {{0, 0.8f, 0.0f}, 0.19f * hp, 0.13f},
                    {{0, 0.95f, 0.0f}, 0.18f * hp, 0.12f}},
                   n),
              {HIPS, THIGH_L, THIGH_R}, s.top);
    }
    b.add(tube(upper, n), bones, s.top);
    // Neck.
    b.add(tube({{{0, 1.44f, 0.0f}, 0.05f, 0.05f}, {{0, 1.52f, 0.01f}, 0.045f, 0.047f}, {{0, 1.58f, 0.015f}, 0.043f, 0.045f}},
               b.sides(8)),
          {CHEST, NECK, HEAD}, "skin_plain");
    // The collar and the hood sit above the top's last ring and are dropped at the farthest level,
    // where they would cost triangles without being noticed.
    if (s.collar && b.level > 0)
        b.add(tube({{{0, 1.43f, 0.0f}, 0.085f, 0.07f}, {{0, 1.49f, -0.005f}, 0.065f, 0.06f}}, b.sides(10)), {CHEST, NECK},
              s.top);
    if (s.hood && b.level > 0)
        b.add(ellipsoid({0.0f, 1.45f, -0.08f}, {0.12f, 0.06f, 0.06f}, 4, b.sides(10)), {CHEST, NECK}, s.top);
}

// Draws the complete figure, head included, so each base option is a whole body and the other
// slots are layers over it. A layer must be larger than the part it covers, or the body shows
// through.
void body(Builder& b, const Build& s) {
    trunk(b, s);
    arm(b, s, true);
    arm(b, s, false);
    leg(b, s, true);
    leg(b, s, false);
    head(b, true);
}

// Hair: a cap over the skull leaving the face open, and the style's extra volume.
void hair(Builder& b, const std::string& style) {
    const int s = b.sides(14);
    // The height of the hairline on the forehead as texture v, where 0 is the crown and 0.5 the
    // middle of the head.
    const float line = style == "curly" ? 0.36f : 0.33f;
    // grow scales the cap clear of the skull, and nape sets how far the hair reaches at the sides
    // and back.
    auto cap = [&](float grow, float nape) {
        b.add(ellipsoid(HEAD_C + glm::vec3(0, 0.004f, -0.004f), HEAD_R * grow, std::max(5, s * 2 / 3 + 1), s,
                        [&](const glm::vec2& uv) {
                            const float front = std::cos((uv.x - 0.5f) * 2.0f * PI);  // 1 at the face
                            // Within about 70 degrees of the face the hair stops at the hairline.
                            // Elsewhere it drops lower toward the back: the "short" cap reaches v
                            // 0.62 at the side (front 0) and 0.74 at the back (front -1).
                            const float limit = front > 0.35f ? line : nape;
                            return uv.y < limit + (front > 0.35f ? 0.0f : 0.12f * (1.0f - front));
                        }, true),
              {HEAD}, "hair");
    };
    // The styles are matched by name, and a name that fits none of these lines draws nothing,
    // leaving an empty piece.
    if (style == "short") cap(1.06f, 0.5f);
    if (style == "curly") cap(1.14f, 0.55f);
    if (style == "long" || style == "bun" || style == "ponytail") cap(1.07f, 0.58f);
    if (style == "long") {
        b.add(tube({{{0, 1.66f, -0.05f}, 0.1f, 0.07f}, {{0, 1.5f, -0.07f}, 0.1f, 0.05f}, {{0, 1.33f, -0.085f}, 0.11f, 0.035f}},
                   b.sides(9)),
              {HEAD, NECK, CHEST}, "hair");
    }
    if (style == "bun") b.rigid(ellipsoid(HEAD_C + glm::vec3(0, 0.06f, -0.1f), glm::vec3(0.045f), 4, b.sides(8)), HEAD, "hair");
    if (style == "ponytail")
        b.add(tube({{{0, 1.66f, -0.1f}, 0.03f, 0.03f}, {{0, 1.52f, -0.12f}, 0.028f, 0.026f}, {{0, 1.4f, -0.11f}, 0.015f, 0.015f}},
                   b.sides(6)),
              {HEAD, NECK}, "hair");
}

// Facial hair: a full beard along the jaw and under the lip, or a moustache over the mouth.
void beard(Builder& b, const std::string& style) {
    // The shell uses as many rings as sides, more than the head, because the moustache is a band
    // just 0.025 of v high. At 14 rings a single row, centred at 9.5 / 14 = 0.679, falls inside
    // it, so the ring count and the band limits belong together.
    const int s = b.sides(14);
    const bool full = style == "beard";
    b.add(ellipsoid(HEAD_C + glm::vec3(0, -0.002f, 0.002f), HEAD_R * glm::vec3(1.05f, 1.04f, 1.07f), std::max(6, s), s,
                    [&](const glm::vec2& uv) {
                        const float front = std::cos((uv.x - 0.5f) * 2.0f * PI);
                        if (!full) return front > 0.9f && uv.y > 0.655f && uv.y < 0.68f;
                        // Below v 0.71 the beard covers the whole front of the jaw. Between 0.55
                        // and 0.71 it grows only where front is under 0.8, so the cheeks are
                        // covered and the mouth stays free.
                        return front > 0.3f && uv.y < 0.93f && (uv.y > 0.71f || (uv.y > 0.55f && front < 0.8f));
                    }, true),
          {HEAD}, "hair");
}

// Bone names are copied in BONE_NAMES order, which must agree with the bone numbers packed into
// the vertices. Both kinds share the same three texture pictures, so a layer number means the same
// in either table.
void common(CrowdKindData& k, const std::string& name) {
    k.kind = name;
    for (const char* b : BONE_NAMES) k.bone_names.emplace_back(b);
    k.skins = skin_names();
    k.albedo_path = "assets/gen/chars/albedo.png";
    k.skin_path = "assets/gen/chars/skin.png";
    k.normal_path = "assets/gen/chars/normal.png";
}

// A riot helmet's shell down to the ears.
void helmet_shell(Builder& b, const char* mat) {
    b.rigid(ellipsoid(HEAD_C + glm::vec3(0, 0.018f, -0.005f), HEAD_R * glm::vec3(1.3f, 1.12f, 1.25f), b.sides(8), b.sides(14),
                      [](const glm::vec2& uv) { return uv.y < 0.56f; }),
            HEAD, mat);
}

// The position passed in is the fist. The barrel reaches from 0.11 behind it to 0.51 ahead and the
// stock ends 0.21 behind, all on the hand bone so that the gun stays in one piece.
void shotgun(Builder& b, int hand, const glm::vec3& at) {
    b.rigid(box(at + glm::vec3(0.0f, 0.02f, 0.2f), {0.04f, 0.05f, 0.62f}), hand, "gunmetal");
    b.rigid(box(at + glm::vec3(0.0f, 0.0f, 0.3f), {0.045f, 0.04f, 0.18f}), hand, "walnut");
    b.rigid(box(at + glm::vec3(0.0f, -0.03f, -0.1f), {0.045f, 0.09f, 0.22f}), hand, "walnut");
}

void baton(Builder& b, int hand, const glm::vec3& at) {
    // Matrices apply from right to left: the tube is moved so that the fist is at the origin,
    // turned, and moved back. The quarter turn sends +y to +z, leaving 0.04 of handle behind the
    // fist and 0.55 in front.
    const int n = b.sides(6);
    // The tube runs along y; lay it forward along z about the fist.
    const glm::mat4 lay = glm::translate(glm::mat4(1.0f), at) * glm::rotate(glm::mat4(1.0f), PI * 0.5f, glm::vec3(1, 0, 0)) *
                          glm::translate(glm::mat4(1.0f), -at);
    Part straight = tube({{at + glm::vec3(0, -0.04f, 0), 0.016f, 0.016f}, {at + glm::vec3(0, 0.55f, 0), 0.015f, 0.015f}}, n);
    b.rigid(std::move(straight), hand, "baton", lay);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Kinds

CrowdKindData police_kind() {
    CrowdKindData k;
    common(k, "police");
    // The order sets the tint column numbers in the material table, so it has to stand before
    // set_materials.
    k.tint_keys = {"uniform", "pants", "armor", "helmet", "accent", "gloves", "balaclava", "shield", "boots"};
    // "skin" must stay in row 0, where unknown material names end up. "skin" carries the face's
    // normal map, while "skin_plain" is for the neck, nose and ears.
    set_materials(k, {
                         {"skin", {0.85f, 0.65f, 0.5f}, nullptr, 0.6f, 0.0f, AL_PLAIN, NL_FACE, true},
                         {"skin_plain", {0.85f, 0.65f, 0.5f}, nullptr, 0.65f, 0.0f, AL_PLAIN, NL_FLAT, true},
                         {"uniform", {0.12f, 0.16f, 0.25f}, "uniform", 0.85f, 0.0f, AL_FABRIC, NL_WEAVE},
                         {"pants", {0.12f, 0.16f, 0.25f}, "pants", 0.85f, 0.0f, AL_FABRIC, NL_WEAVE},
                         {"armor", {0.09f, 0.1f, 0.11f}, "armor", 0.45f, 0.0f, AL_ARMOUR, NL_PLATES},
                         {"helmet", {0.08f, 0.09f, 0.1f}, "helmet", 0.3f, 0.0f, AL_PLAIN, NL_FLAT},
                         {"visor", {0.05f, 0.06f, 0.07f}, nullptr, 0.08f, 0.0f},
                         {"accent", {0.18f, 0.77f, 0.71f}, "accent", 0.5f, 0.0f},
                         {"gloves", {0.05f, 0.05f, 0.05f}, "gloves", 0.7f, 0.0f, AL_LEATHER, NL_FLAT},
                         {"balaclava", {0.04f, 0.04f, 0.05f}, "balaclava", 0.9f, 0.0f, AL_BALACLAVA, NL_KNIT},
                         {"shield", {0.11f, 0.12f, 0.13f}, "shield", 0.4f, 0.0f, AL_PLAIN, NL_PLATES},
                         {"boots", {0.04f, 0.04f, 0.04f}, "boots", 0.5f, 0.0f, AL_LEATHER, NL_FLAT},
                         {"belt", {0.05f, 0.05f, 0.05f}, nullptr, 0.5f, 0.0f, AL_LEATHER, NL_FLAT},
                         {"gunmetal", {0.16f, 0.17f, 0.18f}, nullptr, 0.35f, 0.8f},
                         {"walnut", {0.36f, 0.22f, 0.12f}, nullptr, 0.55f, 0.0f},
                         {"baton", {0.06f, 0.06f, 0.06f}, nullptr, 0.45f, 0.1f},
                         {"badge", {0.85f, 0.75f, 0.4f}, nullptr, 0.3f, 0.9f},
                         {"hair", {0.08f, 0.06f, 0.05f}, nullptr, 0.75f, 0.0f, AL_HAIR, NL_HAIR},
                     });
    Build s;
    s.shoulder = 1.1f;
    s.chest = 1.08f;
    s.hips = 1.04f;
    s.top = s.sleeve = s.forearm = "uniform";
    s.legs = "pants";
    s.feet = "boots";
    s.hands = "gloves";
    s.collar = true;
    // Added after the body into the same mesh. The plates are plain numbers that do not follow the
    // build, so they must clear the police trunk by hand: at y 1.2 the chest is 0.165 * 1.08 =
    // 0.178 wide to the side and the plate 0.195.
    auto armour = [](Builder& b, bool full) {
        const int n = b.sides(12);
        // Chest and back plates over the uniform, a belt, the squad's accent stripe.
        b.add(tube({{{0, 1.02f, 0.0f}, 0.165f, 0.12f}, {{0, 1.2f, 0.012f}, 0.195f, 0.14f}, {{0, 1.34f, 0.008f}, 0.205f, 0.135f},
                    {{0, 1.43f, -0.005f}, 0.16f, 0.11f}},
                   n),
              {HIPS, SPINE, CHEST}, "armor");
        b.add(tube({{{0, 0.9f, 0.0f}, 0.178f, 0.118f}, {{0, 0.96f, 0.0f}, 0.176f, 0.116f}}, n), {HIPS}, "belt");
        b.rigid(box({0.0f, 1.27f, 0.152f}, {0.3f, 0.035f, 0.012f}), CHEST, "accent");
        b.rigid(box({0.0f, 1.27f, -0.142f}, {0.32f, 0.035f, 0.012f}), CHEST, "accent");
        if (!full) return;
        // Side 0 is the left at +x and side 1 the right. The pads ride on single bones, so they
        // keep their shape while the sleeves and trousers bend beneath them.
        for (int side = 0; side < 2; side++) {
            const float sx = side == 0 ? 1.0f : -1.0f;
            const int ua = side == 0 ? UARM_L : UARM_R, fa = side == 0 ? FARM_L : FARM_R;
            const int sh = side == 0 ? SHIN_L : SHIN_R;
            b.rigid(ellipsoid({0.225f * sx, 1.4f, 0.0f}, {0.075f, 0.06f, 0.08f}, 4, b.sides(9),
                              [](const glm::vec2& uv) { return uv.y < 0.55f; }),
                    ua, "armor");
            b.rigid(ellipsoid({0.225f * sx, 0.99f, 0.02f}, {0.045f, 0.11f, 0.045f}, 4, b.sides(8)), fa, "armor");
            b.rigid(ellipsoid({0.095f * sx, 0.3f, 0.045f}, {0.05f, 0.16f, 0.035f}, 4, b.sides(8)), sh, "armor");
            b.rigid(ellipsoid({0.095f * sx, 0.5f, 0.05f}, {0.05f, 0.05f, 0.035f}, 3, b.sides(8)), sh, "armor");
        }
    };
    add_piece(k, "opaque", "", [&](Builder& b) { body(b, s); armour(b, true); });
    add_piece(k, "opaque", "", [&](Builder& b) { body(b, s); armour(b, false); });
    // These numbers are written out by hand, so the two bodies above must stay the first pieces
    // added, in this order.
    k.base_index = {{"full", 0}, {"vest", 1}};
    k.base_slots = {"armor"};
    add_piece(k, "opaque", "helmet", [](Builder& b) {
        helmet_shell(b, "helmet");
        b.rigid(box(HEAD_C + glm::vec3(0, 0.13f, -0.01f), {0.03f, 0.02f, 0.2f}), HEAD, "accent");
    }, "helmet/on");
    // The visor: a band of the shell over the eyes when down, over the brow when raised.
    auto visor = [](float lift, float top, float bottom) {
        // Captures by copy, because the returned function is used after this call's arguments are
        // gone.
        return [=](Builder& b) {
            b.rigid(ellipsoid(HEAD_C + glm::vec3(0, lift, 0.0f), HEAD_R * glm::vec3(1.33f, 1.1f + lift * 3.0f, 1.32f), b.sides(8),
                              b.sides(14),
                              [=](const glm::vec2& uv) {
                                  // Keeps a band between two heights across the front. "down"
                                  // spans v 0.3 to 0.72 over the eyes, while "up" spans 0.12 to
                                  // 0.3 and is lifted by 0.02, which also raises its height factor
                                  // from 1.1 to 1.16.
                                  return uv.y > top && uv.y < bottom && std::cos((uv.x - 0.5f) * 2.0f * PI) > 0.25f;
                              }),
                    HEAD, "visor");
        };
    };
    add_piece(k, "blend", "visor", visor(0.0f, 0.3f, 0.72f), "visor/down");
    add_piece(k, "blend", "visor", visor(0.02f, 0.12f, 0.3f), "visor/up");
    add_piece(k, "scissor", "face", [](Builder& b) {
        // A closed shell with no cells dropped at the eyes, unlike the protester's balaclava. It
        // uses the head's texture layout so that the balaclava layer lines up with the face.
        b.rigid(ellipsoid(HEAD_C, HEAD_R * 1.05f, b.sides(10), b.sides(14), nullptr, true), HEAD, "balaclava");
    }, "face/balaclava");
    add_piece(k, "opaque", "held_shield", [](Builder& b) {
        b.rigid(box(HAND_POS_L + glm::vec3(-0.06f, 0.08f, 0.1f), {0.55f, 0.95f, 0.025f}), HAND_L, "shield");
        // The shield's front face is at 0.1125 and the stripe reaches 0.12, so the stripe stands
        // slightly proud instead of sharing the surface.
        b.rigid(box(HAND_POS_L + glm::vec3(-0.06f, 0.42f, 0.116f), {0.4f, 0.05f, 0.008f}), HAND_L, "accent");
    }, "held_shield/rect");
    add_piece(k, "opaque", "held_shield", [](Builder& b) {
        const glm::vec3 c = HAND_POS_L + glm::vec3(-0.06f, 0.1f, 0.1f);
        // A very short upright tube turned about its own centre to face forward. The tube's domed
        // caps supply the curved front and back of the shield.
        b.rigid(tube({{c + glm::vec3(0, -0.012f, 0), 0.33f, 0.33f}, {c + glm::vec3(0, 0.012f, 0), 0.33f, 0.33f}}, b.sides(16)),
                HAND_L, "shield",
                glm::translate(glm::mat4(1.0f), c) * glm::rotate(glm::mat4(1.0f), PI * 0.5f, glm::vec3(1, 0, 0)) *
                    glm::translate(glm::mat4(1.0f), -c));
    }, "held_shield/round");
    add_piece(k, "opaque", "weapon", [](Builder& b) { baton(b, HAND_R, HAND_POS_R); }, "weapon/baton");
    add_piece(k, "opaque", "weapon", [](Builder& b) { shotgun(b, HAND_R, HAND_POS_R); }, "weapon/shotgun");
    // Close up: the badge and the radio on the chest.
    add_piece(k, "opaque", "", [](Builder& b) {
        b.rigid(box({0.09f, 1.33f, 0.155f}, {0.045f, 0.055f, 0.01f}), CHEST, "badge");
        b.rigid(box({-0.1f, 1.36f, 0.15f}, {0.04f, 0.08f, 0.03f}), CHEST, "belt");
    });
    // Points at the piece just added, so this line must come directly after it.
    k.detail_piece = int(k.pieces.size()) - 1;
    // Defaults are option names without the slot prefix: "on" stands for the key "helmet/on",
    // while the armour's go through base_index. Taking the helmet off also hides the visor, which
    // would otherwise float before the face.
    k.slots = {{"armor", {{"default", "full"}, {"hides", Json::object()}}},
               {"helmet", {{"default", "on"}, {"hides", {{"none", {"visor"}}}}}},
               {"visor", {{"default", "down"}, {"hides", Json::object()}}},
               {"face", {{"default", "balaclava"}, {"hides", Json::object()}}},
               {"held_shield", {{"default", "rect"}, {"hides", Json::object()}}},
               {"weapon", {{"default", "baton"}, {"hides", Json::object()}}}};
    k.tints = Json::object();
    // The same colours stand in manifest(), and a change here needs the same change there.
    const char* defaults[][2] = {{"uniform", "#1f2a40"}, {"pants", "#1f2a40"}, {"armor", "#17191c"},
                                 {"helmet", "#141619"}, {"accent", "#2ec4b6"}, {"gloves", "#0c0c0c"},
                                 {"balaclava", "#0b0b0d"}, {"shield", "#1c1e21"}, {"boots", "#0e0e0e"}};
    for (const auto& d : defaults) k.tints[d[0]] = {{"default", d[1]}};
    k.decals = {{"shield", "POLICE"}};
    bake_clips(k, {"sg"}, true);
    return k;
}

CrowdKindData protester_kind(bool female) {
    CrowdKindData k;
    common(k, female ? "protester_female" : "protester_male");
    // The order sets the tint columns, so "top" is column 1 and "bag" column 9.
    k.tint_keys = {"top", "pants", "shoes", "hair", "mask", "scarf", "cap", "item", "bag"};
    // Several materials share one tint. "top", "jacket" and "knit" all use the top's colour, so
    // one choice recolours whichever garment is worn, and the sign and the flag both follow
    // "item".
    set_materials(k, {
                         {"skin", {0.85f, 0.65f, 0.5f}, nullptr, 0.6f, 0.0f, AL_PLAIN, NL_FACE, true},
                         {"skin_plain", {0.85f, 0.65f, 0.5f}, nullptr, 0.65f, 0.0f, AL_PLAIN, NL_FLAT, true},
                         {"top", {0.4f, 0.3f, 0.3f}, "top", 0.9f, 0.0f, AL_FABRIC, NL_WEAVE},
                         {"jacket", {0.4f, 0.3f, 0.3f}, "top", 0.55f, 0.0f, AL_LEATHER, NL_WEAVE},
                         {"knit", {0.4f, 0.3f, 0.3f}, "top", 0.95f, 0.0f, AL_KNIT, NL_KNIT},
                         {"pants", {0.2f, 0.22f, 0.28f}, "pants", 0.85f, 0.0f, AL_DENIM, NL_WEAVE},
                         {"shoes", {0.1f, 0.1f, 0.1f}, "shoes", 0.6f, 0.0f, AL_LEATHER, NL_FLAT},
                         {"hair", {0.1f, 0.07f, 0.05f}, "hair", 0.7f, 0.0f, AL_HAIR, NL_HAIR},
                         {"mask", {0.1f, 0.1f, 0.1f}, "mask", 0.9f, 0.0f, AL_FABRIC, NL_WEAVE},
                         {"scarf", {0.6f, 0.15f, 0.15f}, "scarf", 0.9f, 0.0f, AL_KNIT, NL_KNIT},
                         {"cap", {0.2f, 0.2f, 0.2f}, "cap", 0.8f, 0.0f, AL_FABRIC, NL_WEAVE},
                         {"item", {0.95f, 0.95f, 0.9f}, "item", 0.8f, 0.0f, AL_SIGN, NL_FLAT},
                         {"flag", {0.95f, 0.95f, 0.9f}, "item", 0.85f, 0.0f, AL_FLAG, NL_WEAVE},
                         {"bag", {0.3f, 0.3f, 0.3f}, "bag", 0.8f, 0.0f, AL_FABRIC, NL_WEAVE},
                         {"wood", {0.45f, 0.32f, 0.2f}, nullptr, 0.8f, 0.0f},
                         {"rock", {0.45f, 0.44f, 0.42f}, nullptr, 0.95f, 0.0f, AL_KNIT, NL_KNIT},
                         {"brick", {0.62f, 0.27f, 0.18f}, nullptr, 0.95f, 0.0f},
                         {"bottle", {0.2f, 0.45f, 0.25f}, nullptr, 0.15f, 0.0f},
                         {"gear_shield", {0.12f, 0.13f, 0.14f}, nullptr, 0.45f, 0.0f, AL_PLAIN, NL_PLATES},
                         {"baton", {0.06f, 0.06f, 0.06f}, nullptr, 0.45f, 0.1f},
                         {"gunmetal", {0.16f, 0.17f, 0.18f}, nullptr, 0.35f, 0.8f},
                         {"walnut", {0.36f, 0.22f, 0.12f}, nullptr, 0.55f, 0.0f},
                         {"gear_helmet", {0.09f, 0.1f, 0.11f}, nullptr, 0.35f, 0.0f},
                     });
    // Turns a garment name into proportions and materials. The female figure differs by its
    // multipliers, not by separate geometry, so a change to the body functions reaches both
    // figures.
    auto build = [&](const std::string& top) {
        Build s;
        s.shoulder = female ? 0.88f : 1.0f;
        s.chest = female ? 0.97f : 1.0f;
        s.waist = female ? 0.86f : 1.0f;
        s.hips = female ? 1.06f : 1.0f;
        s.limb = female ? 0.9f : 1.0f;
        s.legs = "pants";
        s.feet = "shoes";
        s.hands = "skin_plain";
        // The T-shirt and the manteau fall through to the plain "top" material. The line after it
        // bares the forearms for the T-shirt; other garments carry the sleeve down to the wrist.
        s.top = s.sleeve = top == "jacket" ? "jacket" : top == "hoodie" ? "knit" : "top";
        s.forearm = top == "tshirt" ? "skin_plain" : s.sleeve;
        s.long_coat = top == "manteau";
        s.hood = top == "hoodie";
        s.collar = top == "jacket" || top == "manteau";
        return s;
    };
    const std::vector<std::string> tops =
        female ? std::vector<std::string>{"tshirt", "jacket", "manteau"} : std::vector<std::string>{"tshirt", "jacket", "hoodie"};
    k.base_slots = {"top"};
    k.base_index = Json::object();
    for (const std::string& t : tops) {
        // Read before add_piece, while the size still equals the index the new body will get.
        k.base_index[t] = int(k.pieces.size());
        const Build s = build(t);
        add_piece(k, "opaque", "", [&](Builder& b) { body(b, s); });
    }
    const std::vector<std::string> hairs =
        female ? std::vector<std::string>{"long", "bun", "ponytail", "short"} : std::vector<std::string>{"short", "curly", "long"};
    // Option keys are slot name, slash, option name, and must match the names the manifest offers.
    for (const std::string& h : hairs) add_piece(k, "opaque", "hair", [&](Builder& b) { hair(b, h); }, "hair/" + h);
    if (!female)
        for (const char* st : {"beard", "moustache"})
            add_piece(k, "opaque", "beard", [&](Builder& b) { beard(b, st); }, std::string("beard/") + st);
    // A shell slightly larger than the head, kept from the given height down to v 0.9 and all the
    // way round. Both values are copied because the returned function is used later.
    auto lower_face = [](const char* mat, float from) {
        return [=](Builder& b) {
            b.rigid(ellipsoid(HEAD_C, HEAD_R * glm::vec3(1.07f, 1.05f, 1.09f), b.sides(10), b.sides(14),
                              [=](const glm::vec2& uv) { return uv.y > from && uv.y < 0.9f; }, true),
                    HEAD, mat);
        };
    };
    add_piece(k, "opaque", "face", lower_face("mask", 0.55f), "face/mask");
    add_piece(k, "opaque", "face", [&](Builder& b) {
        // Draws the face part first and then adds a wrap about the neck, which follows chest and
        // neck so that it does not swing with the head.
        lower_face("scarf", 0.57f)(b);
        b.add(tube({{{0, 1.42f, 0.0f}, 0.1f, 0.085f}, {{0, 1.5f, 0.012f}, 0.085f, 0.08f}}, b.sides(10)), {CHEST, NECK}, "scarf");
    }, "face/scarf");
    add_piece(k, "opaque", "face", [](Builder& b) {
        b.rigid(ellipsoid(HEAD_C, HEAD_R * 1.06f, b.sides(10), b.sides(14),
                          [](const glm::vec2& uv) {
                              const float front = std::cos((uv.x - 0.5f) * 2.0f * PI);
                              // Leaves a slot for the eyes: the cells near the middle of the face
                              // between v 0.4 and 0.55. With 10 rings that is the row centred at
                              // 0.45.
                              return !(front > 0.8f && uv.y > 0.4f && uv.y < 0.55f);
                          }, true),
                HEAD, "mask");
    }, "face/balaclava");
    add_piece(k, "opaque", "headwear", [](Builder& b) {
        b.rigid(ellipsoid(HEAD_C + glm::vec3(0, 0.02f, -0.003f), HEAD_R * glm::vec3(1.18f, 1.0f, 1.16f), b.sides(8), b.sides(12),
                          [](const glm::vec2& uv) { return uv.y < 0.42f; }),
                HEAD, "cap");
        // The brim is a thin box set in front of the forehead; the dome above it stops at v 0.42.
        b.rigid(box(HEAD_C + glm::vec3(0, 0.05f, 0.135f), {0.15f, 0.012f, 0.09f}), HEAD, "cap");
    }, "headwear/cap");
    add_piece(k, "opaque", "headwear", [](Builder& b) {
        // Made of "knit", whose tint is "top", so the beanie takes the colour of the garment and
        // not of the cap.
        b.rigid(ellipsoid(HEAD_C + glm::vec3(0, 0.025f, -0.005f), HEAD_R * glm::vec3(1.2f, 1.06f, 1.18f), b.sides(8), b.sides(12),
                          [](const glm::vec2& uv) { return uv.y < 0.4f; }),
                HEAD, "knit");
    }, "headwear/beanie");
    add_piece(k, "opaque", "headwear", [](Builder& b) {
        b.add(ellipsoid(HEAD_C + glm::vec3(0, 0.0f, -0.008f), HEAD_R * glm::vec3(1.2f, 1.14f, 1.18f), b.sides(10), b.sides(14),
                        [](const glm::vec2& uv) {
                            const float front = std::cos((uv.x - 0.5f) * 2.0f * PI);
                            // Opens the face below v 0.3 and covers the rest of the head. The
                            // drape that follows is weighted between chest, neck and head, so it
                            // stretches when the head turns instead of tearing away.
                            return !(front > 0.45f && uv.y > 0.3f);
                        }, true),
              {HEAD}, "scarf");
        b.add(tube({{{0, 1.37f, -0.03f}, 0.16f, 0.12f}, {{0, 1.5f, -0.02f}, 0.11f, 0.1f}, {{0, 1.6f, -0.03f}, 0.1f, 0.1f}},
                   b.sides(12)),
              {CHEST, NECK, HEAD}, "scarf");
    }, "headwear/headscarf");
    add_piece(k, "opaque", "held_item", [](Builder& b) {
        const glm::vec3 h = HAND_POS_R;
        // Unlike the baton, the pole stays upright in the rest pose, from 0.25 below the fist to
        // 1.25 above it.
        b.rigid(tube({{h + glm::vec3(0, -0.25f, 0), 0.014f, 0.014f}, {h + glm::vec3(0, 1.25f, 0), 0.014f, 0.014f}}, b.sides(5)),
                HAND_R, "wood");
        b.rigid(box(h + glm::vec3(0, 1.05f, 0.02f), {0.62f, 0.42f, 0.015f}), HAND_R, "item");
    }, "held_item/sign");
    add_piece(k, "scissor", "held_item", [](Builder& b) {
        const glm::vec3 h = HAND_POS_R;
        b.rigid(tube({{h + glm::vec3(0, -0.25f, 0), 0.013f, 0.013f}, {h + glm::vec3(0, 1.45f, 0), 0.013f, 0.013f}}, b.sides(5)),
                HAND_R, "wood");
        // The cloth hangs from the pole in a gentle wave.
        Part cloth;
        // The wave needs columns to show, so the far flag has 3 and the others 8. Two vertices per
        // column give 18 vertices and 16 triangles at 8.
        const int cols = b.level == 0 ? 3 : 8;
        for (int i = 0; i <= cols; i++)
            for (int j = 0; j < 2; j++) {
                const float u = float(i) / cols;
                // The cloth runs outward from the right hand toward -x, is 0.4 high and sags by
                // 0.05 at its free end. It is a single layer with normals toward +z, which tri()
                // uses for the winding.
                const glm::vec3 p = h + glm::vec3(-0.62f * u, 1.43f - 0.4f * float(j) - 0.05f * u, 0.04f * std::sin(u * 7.0f));
                cloth.vert(p, {0, 0, 1}, {u, float(j)});
            }
        for (int i = 0; i < cols; i++) {
            // Even indices are the upper edge and odd ones the lower, so a to a + 3 are the
            // corners of one cell.
            const uint32_t a = uint32_t(i * 2);
            cloth.tri(a, a + 1, a + 3);
            cloth.tri(a, a + 3, a + 2);
        }
        b.rigid(std::move(cloth), HAND_R, "flag");
    }, "held_item/flag");
    // Slightly below and in front of the hand's centre, so a thrown object rests in the fingers.
    // Captured by copy in the pieces that follow.
    const glm::vec3 grip = HAND_POS_R + glm::vec3(0, -0.04f, 0.02f);
    add_piece(k, "opaque", "throwable", [=](Builder& b) { b.rigid(ellipsoid(grip, {0.045f, 0.04f, 0.05f}, 4, 6), HAND_R, "rock"); },
              "throwable/rock");
    add_piece(k, "opaque", "throwable", [=](Builder& b) { b.rigid(box(grip, {0.1f, 0.06f, 0.2f}), HAND_R, "brick"); },
              "throwable/brick");
    add_piece(k, "opaque", "throwable", [=](Builder& b) {
        b.rigid(tube({{grip + glm::vec3(0, -0.1f, 0), 0.035f, 0.035f}, {grip + glm::vec3(0, 0.08f, 0), 0.035f, 0.035f},
                      {grip + glm::vec3(0, 0.16f, 0), 0.013f, 0.013f}},
                     b.sides(7)),
                HAND_R, "bottle");
    }, "throwable/bottle");
    // Each gear piece has its own slot name, so a shield can be carried along with a baton, but
    // the keys share the "gear/" prefix. Gear appears neither in k.slots nor in the manifest.
    add_piece(k, "opaque", "gear_shield", [](Builder& b) {
        b.rigid(box(HAND_POS_L + glm::vec3(-0.06f, 0.06f, 0.1f), {0.5f, 0.85f, 0.025f}), HAND_L, "gear_shield");
    }, "gear/shield");
    add_piece(k, "opaque", "gear_baton", [](Builder& b) { baton(b, HAND_R, HAND_POS_R); }, "gear/baton");
    add_piece(k, "opaque", "gear_gun", [](Builder& b) { shotgun(b, HAND_R, HAND_POS_R); }, "gear/gun");
    add_piece(k, "opaque", "gear_helmet", [](Builder& b) { helmet_shell(b, "gear_helmet"); }, "gear/helmet");
    add_piece(k, "opaque", "bag", [](Builder& b) {
        // The pack hangs between chest and spine so that it leans with the back, while the straps
        // follow the chest alone.
        b.add(ellipsoid({0.0f, 1.22f, -0.175f}, {0.14f, 0.17f, 0.075f}, 5, b.sides(10)), {CHEST, SPINE}, "bag");
        for (float x : {0.1f, -0.1f})
            b.add(tube({{{x, 1.44f, -0.02f}, 0.02f, 0.06f}, {{x, 1.3f, 0.12f}, 0.02f, 0.01f}}, 4), {CHEST}, "bag");
    }, "bag/backpack");
    add_piece(k, "opaque", "bag", [](Builder& b) {
        b.add(box({-0.2f, 0.92f, 0.03f}, {0.07f, 0.2f, 0.25f}), {HIPS}, "bag");
        // The strap runs from the left shoulder across the body to the bag at the right hip, and
        // takes all three trunk bones so that it bends with the torso.
        b.add(tube({{{0.16f, 1.42f, 0.0f}, 0.02f, 0.08f}, {{-0.18f, 1.02f, 0.03f}, 0.02f, 0.1f}}, 4), {CHEST, SPINE, HIPS}, "bag");
    }, "bag/satchel");
    // Close up: a wristband and a watch.
    add_piece(k, "opaque", "", [](Builder& b) {
        // The bands borrow the "bag" and "shoes" materials, so they take those tints. Their radii
        // sit just outside the forearm of a build with limb 1.
        b.add(tube({{{0.226f, 0.885f, 0.0f}, 0.033f, 0.029f}, {{0.226f, 0.865f, 0.0f}, 0.032f, 0.028f}}, b.sides(8)), {HAND_L, FARM_L}, "bag");
        b.add(tube({{{-0.226f, 0.885f, 0.0f}, 0.033f, 0.029f}, {{-0.226f, 0.865f, 0.0f}, 0.032f, 0.028f}}, b.sides(8)), {HAND_R, FARM_R},
              "shoes");
    });
    k.detail_piece = int(k.pieces.size()) - 1;
    // "hides" names the slots to leave out while an option is worn: a balaclava or headscarf would
    // have hair poking through it, and face covers would clash with a beard.
    k.slots = {{"top", {{"default", tops[0]}, {"hides", Json::object()}}},
               {"hair", {{"default", hairs[0]}, {"hides", Json::object()}}},
               {"face",
                {{"default", "none"},
                 {"hides", {{"balaclava", {"hair", "beard"}}, {"mask", {"beard"}}, {"scarf", {"beard"}}}}}},
               {"headwear", {{"default", "none"}, {"hides", {{"headscarf", {"hair"}}}}}},
               {"held_item", {{"default", "none"}, {"hides", Json::object()}}},
               {"throwable", {{"default", "rock"}, {"hides", Json::object()}}},
               {"bag", {{"default", "none"}, {"hides", Json::object()}}}};
    // The beard pieces were added for the male figure alone, so the slot is too.
    if (!female) k.slots["beard"] = {{"default", "none"}, {"hides", Json::object()}};
    const char* defaults[][2] = {{"top", "#6b4a3a"}, {"pants", "#2a2f3a"}, {"shoes", "#1a1a1a"},
                                 {"hair", "#1a1410"}, {"mask", "#111111"}, {"scarf", "#b22222"},
                                 {"cap", "#333333"}, {"item", "#f2f2e6"}, {"bag", "#3a3a36"}};
    for (const auto& d : defaults) k.tints[d[0]] = {{"default", d[1]}};
    bake_clips(k, {"pole", "gs", "gb", "gsb", "gg"}, false);
    return k;
}

namespace {

// The options serve as their own labels.
Json labels(const std::vector<std::string>& opts) {
    Json j = Json::object();
    for (const std::string& o : opts) j[o] = o;
    return j;
}

// optional says whether "none" may be chosen, so a default of "none" has to go with optional set
// to true, as it does in the calls below.
Json slot(const std::vector<std::string>& opts, bool optional, const std::string& def) {
    return {{"labels", labels(opts)}, {"optional", optional}, {"default", def}};
}

}  // namespace

// Repeats the option lists and default colours of police_kind and protester_kind by hand. An
// option listed here without a matching piece key there has nothing to show, so add both together.
Json manifest() {
    Json skins = Json::array();
    for (const std::string& s : skin_names()) skins.push_back({{"id", s}});
    Json police = {
        {"id", "police"},
        {"slots",
         {{"armor", slot({"full", "vest"}, false, "full")},
          {"helmet", slot({"on"}, true, "on")},
          {"visor", slot({"down", "up"}, false, "down")},
          {"face", slot({"balaclava"}, true, "balaclava")},
          {"held_shield", slot({"rect", "round"}, true, "rect")},
          {"weapon", slot({"baton", "shotgun"}, true, "baton")}}},
        {"tints",
         {{"uniform", {{"default", "#1f2a40"}}},   {"pants", {{"default", "#1f2a40"}}},
          {"armor", {{"default", "#17191c"}}},     {"helmet", {{"default", "#141619"}}},
          {"accent", {{"default", "#2ec4b6"}}},    {"gloves", {{"default", "#0c0c0c"}}},
          {"balaclava", {{"default", "#0b0b0d"}}}, {"shield", {{"default", "#1c1e21"}}},
          {"boots", {{"default", "#0e0e0e"}}}}},
        {"skins", skins}};
    // Both figures share one description and differ in tops, hair and the beard. Hair is optional
    // for the male, who may be bald, and required for the female.
    auto protester = [&](bool female) {
        Json slots = {
            {"top", slot(female ? std::vector<std::string>{"tshirt", "jacket", "manteau"}
                                : std::vector<std::string>{"tshirt", "jacket", "hoodie"},
                         false, "tshirt")},
            {"hair", slot(female ? std::vector<std::string>{"long", "bun", "ponytail", "short"}
                                 : std::vector<std::string>{"short", "curly", "long"},
                          !female, female ? "long" : "short")},
            {"face", slot({"mask", "scarf", "balaclava"}, true, "none")},
            {"headwear", slot({"cap", "beanie", "headscarf"}, true, "none")},
            {"held_item", slot({"sign", "flag"}, true, "none")},
            {"throwable", slot({"rock", "brick", "bottle"}, false, "rock")},
            {"bag", slot({"backpack", "satchel"}, true, "none")}};
        if (!female) slots["beard"] = slot({"beard", "moustache"}, true, "none");
        return Json{
            {"id", female ? "protester_female" : "protester_male"},
            {"slots", slots},
            {"tints",
             {{"top", {{"default", "#6b4a3a"},
                       {"swatches", {"#3b4a5a", "#6b2e2e", "#2f4f3a", "#777777", "#c9b79c", "#1e1e1e", "#8a5a2b",
                                     "#d8d2c4", "#4a3b5c", "#a33b2b", "#2d5f73", "#5e6b3a", "#b8893f", "#e0ddd5"}}}},
              {"pants", {{"default", "#2a2f3a"},
                         {"swatches", {"#2a2f3a", "#3c3c3c", "#4a3b2a", "#1d2430", "#5b5e63", "#34465e", "#6b5a45", "#202020"}}}},
              {"shoes", {{"default", "#1a1a1a"}, {"swatches", {"#1a1a1a", "#5a4632", "#e0e0e0", "#3b3f45", "#7a2e22"}}}},
              {"hair", {{"default", "#1a1410"},
                        {"swatches", {"#1a1410", "#2b1d14", "#3b2a1e", "#5a3c24", "#6b4a2e", "#2a2a2a", "#8a8580", "#4a2a1a"}}}},
              {"mask", {{"default", "#111111"}, {"swatches", {"#111111", "#e8e8e8", "#2b2b2b", "#5a6a7a"}}}},
              {"scarf", {{"default", "#b22222"}, {"swatches", {"#b22222", "#2e8b57", "#000000", "#d2b48c", "#3a4f8a", "#e8e2d0"}}}},
              {"cap", {{"default", "#333333"}, {"swatches", {"#333333", "#1f3b73", "#7a1f1f", "#d9d9d9", "#2f4a2f"}}}},
              {"item", {{"default", "#f2f2e6"}, {"swatches", {"#f2f2e6", "#ffd84a", "#e8e8e8", "#239f40", "#d94a3a"}}}},
              {"bag", {{"default", "#3a3a36"}, {"swatches", {"#3a3a36", "#1f2a3a", "#5a4030", "#6a6a60", "#7a2a2a"}}}}}},
            {"skins", skins}};
    };
    return {{"assets", {police, protester(false), protester(true)}}};
}

}  // namespace zk::chars_gen
