/*
 * Draws people in software and writes them as pictures: squad cards as PNG, the loading screen's
 * cast and the briefing's officials as WebP on a clear ground. A Person names options, tints, skin
 * and pose; pieces_of turns that into mesh pieces, draw poses, projects and lights them into a
 * Raster of twice the wanted size, and resolve halves it with smooth edges. Light is computed in
 * linear colour and turned to sRGB only in resolve. write_portraits holds the lists of people and
 * runs this chain for each picture, and its result tells whether every file was written.
 */
#include "tools/chars/portrait.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/art/srgb.h"
#include "tools/art/webp_out.h"
#include "tools/chars/body.h"
#include "tools/chars/portrait_paths.h"
#include "tools/chars/rig.h"

namespace zk::chars_gen {

using engine::Json;

namespace {

constexpr auto lin = art::srgb_to_linear;

float srgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

glm::vec3 hex(const std::string& s) {
    // Text that is not seven characters starting with '#' stays white, as does one with no hex
    // digits to read; "#ff0000" gives (1, 0, 0).
    unsigned v = 0xffffff;
    if (s.size() == 7 && s[0] == '#') std::sscanf(s.c_str() + 1, "%06x", &v);
    return {lin(float((v >> 16) & 255) / 255.0f), lin(float((v >> 8) & 255) / 255.0f), lin(float(v & 255) / 255.0f)};
}

Json obj(const Json& j, const std::string& key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : Json::object();
}

// A person to draw: kind, what each slot shows, colours, skin and pose.
struct Person {
    // Index into the kinds given to write_portraits: officer uses 0, civilian 1 for a man and 2
    // for a woman, so the caller's array must keep that order.
    int kind = 0;
    // A slot left out shows the kind's default, while "none" leaves it empty; a missing tint falls
    // back to the kind's default as well.
    std::map<std::string, std::string> slots;
    std::map<std::string, std::string> tints;
    int skin = 0;
    Pose pose;
    float turn = 0.0f;  // yaw toward the picture's right
};

// Layer `l` of a strip of square layers, sampled bilinearly with wrap-around.
glm::vec4 sample(const engine::Image& strip, int l, glm::vec2 uv) {
    const int s = strip.height();
    // Texel centres sit at half steps, hence the -0.5: u = 0 gives x = -0.5, an even blend of the
    // last and first column.
    const float x = (uv.x - std::floor(uv.x)) * s - 0.5f, y = (uv.y - std::floor(uv.y)) * s - 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int xx, int yy) {
        // Columns wrap inside the layer, so the neighbouring layer does not bleed in; rows clamp,
        // so top and bottom edges are not blended together.
        xx = ((xx % s) + s) % s;
        yy = std::clamp(yy, 0, s - 1);
        return strip.get_pixel(l * s + xx, yy);
    };
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), fx), glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

// The pieces a person shows, as the renderer picks them.
std::vector<int> pieces_of(const CrowdKindData& k, const Person& p) {
    auto shown = [&](const std::string& slot) {
        auto it = p.slots.find(slot);
        if (it != p.slots.end()) return it->second;
        return engine::json_str(obj(k.slots, slot), "default", "none");
    };
    // Gathered over the whole kind before any option piece is picked, because a slot may be hidden
    // by one that comes later.
    std::vector<std::string> hidden;
    for (const auto& [slot, rec] : k.slots.items()) {
        const auto h = rec.find("hides");
        if (h == rec.end() || !h->is_object()) continue;
        const auto list = h->find(shown(slot));
        if (list != h->end() && list->is_array())
            for (const Json& s : *list) hidden.push_back(s.get<std::string>());
    }
    std::vector<int> out;
    // The base slots share one combined piece, found by their options joined with colons: options
    // "a" and "b" look up "a:b". A combination the index lacks falls back to piece 0. Hiding does
    // not reach these slots.
    std::string key;
    for (const std::string& s : k.base_slots) key += (key.empty() ? "" : ":") + shown(s);
    out.push_back(engine::json_int(k.base_index, key.empty() ? "base" : key, 0));
    for (const auto& [slot, rec] : k.slots.items()) {
        const std::string o = shown(slot);
        // Thrown things show only in the hand during a throw.
        if (o == "none" || slot == "throwable" || std::find(k.base_slots.begin(), k.base_slots.end(), slot) != k.base_slots.end() ||
            std::find(hidden.begin(), hidden.end(), slot) != hidden.end())
            continue;
        // An option the index lacks is dropped quietly.
        const int i = engine::json_int(k.option_index, slot + "/" + o, -1);
        if (i >= 0) out.push_back(i);
    }
    if (k.detail_piece >= 0) out.push_back(k.detail_piece);
    return out;
}

// Pixels lie row by row at y * w + x in all three arrays. Depth starts at 1e9 as "nothing drawn
// yet", and cover is 0 or 1 until resolve averages it.
struct Raster {
    int w, h;
    std::vector<float> depth;
    std::vector<glm::vec3> color;
    std::vector<float> cover;
    Raster(int w_, int h_) : w(w_), h(h_), depth(size_t(w_ * h_), 1e9f), color(size_t(w_ * h_)), cover(size_t(w_ * h_), 0.0f) {}
};

struct Cam {
    glm::vec2 centre;  // metres: the picture's centre
    float height;      // metres the picture shows from top to bottom
};

// Draws a person into the raster with a key light from the upper left and a cool rim light.
void draw(Raster& r, const CrowdKindData& k, const Person& p, const Cam& cam, const engine::Image& albedo,
          const engine::Image& skin) {
    const auto bones = bone_matrices(p.pose);
    const float c = std::cos(p.turn), s = std::sin(p.turn);
    const float ppm = float(r.h) / cam.height;
    // Both lights are fixed to the picture, not the person, because normals are turned before they
    // are lit; +z points to the viewer.
    const glm::vec3 key = glm::normalize(glm::vec3(-0.5f, 0.7f, 0.6f)), rim = glm::normalize(glm::vec3(0.7f, 0.3f, -0.6f));
    for (int piece : pieces_of(k, p)) {
        // The raster keeps a single surface per pixel, so a see-through piece would hide what is
        // behind it.
        if (k.pieces[size_t(piece)].variant == "blend") continue;
        // Three meshes are stored per piece and the last is taken, so piece 4 reads entry 14. A
        // null entry is skipped.
        const auto& md = k.meshes[size_t(piece) * 3 + 2];
        if (!md) continue;
        const engine::MeshData& m = *md;
        std::vector<glm::vec3> sp(m.positions.size()), wn(m.positions.size());
        for (size_t i = 0; i < m.positions.size(); i++) {
            // custom0 packs four bytes from the low end: first bone, material, second bone, weight
            // of the second. 0x80050302 means bone 2, material 3 and bone 5 with weight 128/255,
            // and bone 2 gets the rest.
            const uint32_t word = m.custom0[i];
            const float w2 = float(word >> 24) / 255.0f;
            const glm::mat4 M = bones[word & 255] * (1.0f - w2) + bones[(word >> 16) & 255] * w2;
            const glm::vec3 q = glm::vec3(M * glm::vec4(m.positions[i], 1.0f));
            const glm::vec3 n = glm::normalize(glm::mat3(M) * m.normals[i]);
            const glm::vec3 t(q.x * c + q.z * s, q.y, -q.x * s + q.z * c);
            wn[i] = glm::vec3(n.x * c + n.z * s, n.y, -n.x * s + n.z * c);
            // There is no perspective; y is flipped because rows run downward, and depth is -z so
            // that smaller is nearer. On a card (512 raster pixels per metre, centre 1.58) a point
            // at height 1.645 lands in row 94 of 256.
            sp[i] = {(t.x - cam.centre.x) * ppm + float(r.w) * 0.5f, (cam.centre.y - t.y) * ppm + float(r.h) * 0.5f, -t.z};
        }
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
            const glm::vec3 a = sp[ia], b = sp[ib], cc = sp[ic];
            // Twice the signed area. The weights below are divided by it, sign included, so
            // triangles of either winding are drawn and open cloth shows its inside.
            const float area = (b.x - a.x) * (cc.y - a.y) - (b.y - a.y) * (cc.x - a.x);
            if (std::abs(area) < 1e-9f) continue;
            const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, cc.x})))),
                      x1 = std::min(r.w - 1, int(std::ceil(std::max({a.x, b.x, cc.x}))));
            const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, cc.y})))),
                      y1 = std::min(r.h - 1, int(std::ceil(std::max({a.y, b.y, cc.y}))));
            // Read from the first corner only, so all three corners of a triangle must carry the
            // same material.
            const uint32_t mat = (m.custom0[ia] >> 8) & 255;
            // Three texels per material. As used here, the first holds the base colour, the second
            // roughness in x, tint column in y and skin flag in w, the third the albedo layer in
            // x.
            const glm::vec4 t0 = k.mat_texels[mat * 3], t1 = k.mat_texels[mat * 3 + 1], t2 = k.mat_texels[mat * 3 + 2];
            glm::vec3 base(t0);
            // Adding 0.5 rounds the stored float; 0 means untinted and 1 means tint_keys[0]. A
            // tint replaces the base colour rather than multiplying it.
            const int col = int(t1.y + 0.5f);
            if (col >= 1 && col <= int(k.tint_keys.size())) {
                const std::string& key = k.tint_keys[size_t(col - 1)];
                auto it = p.tints.find(key);
                base = hex(it != p.tints.end() ? it->second : engine::json_str(obj(k.tints, key), "default", "#ffffff"));
            }
            for (int y = y0; y <= y1; y++)
                for (int x = x0; x <= x1; x++) {
                    const glm::vec2 pt(float(x) + 0.5f, float(y) + 0.5f);
                    const float wa = ((b.x - pt.x) * (cc.y - pt.y) - (b.y - pt.y) * (cc.x - pt.x)) / area;
                    const float wb = ((cc.x - pt.x) * (a.y - pt.y) - (cc.y - pt.y) * (a.x - pt.x)) / area;
                    const float wc = 1.0f - wa - wb;
                    if (wa < 0 || wb < 0 || wc < 0) continue;
                    const float z = wa * a.z + wb * b.z + wc * cc.z;
                    const size_t pi = size_t(y * r.w + x);
                    if (z >= r.depth[pi]) continue;
                    const glm::vec2 uv = m.uvs[ia] * wa + m.uvs[ib] * wb + m.uvs[ic] * wc;
                    const glm::vec4 detail = sample(albedo, int(t2.x + 0.5f), uv);
                    // Tested before depth is written, so the balaclava's slit leaves the pixel
                    // free for the face behind it.
                    if (detail.a < 0.5f) continue;
                    glm::vec3 col3 = base;
                    if (t1.w > 0.5f) {
                        const glm::vec4 sk = sample(skin, p.skin, uv);
                        col3 = {lin(sk.r), lin(sk.g), lin(sk.b)};
                    }
                    col3 *= glm::vec3(lin(detail.r), lin(detail.g), lin(detail.b));
                    glm::vec3 n = glm::normalize(wn[ia] * wa + wn[ib] * wb + wn[ic] * wc);
                    // Turns the normals of surfaces seen from behind; the margin of 0.2 leaves
                    // slightly averted normals at the silhouette alone, so rounded edges do not
                    // flip to front lighting.
                    if (n.z < 0.0f && glm::dot(n, glm::vec3(0, 0, 1)) < -0.2f) n = -n;
                    const float diff = std::max(0.0f, glm::dot(n, key));
                    const float back = std::pow(std::max(0.0f, glm::dot(n, rim)), 2.0f);
                    const float shine = std::pow(std::max(0.0f, glm::dot(n, glm::normalize(key + glm::vec3(0, 0, 1)))),
                                                8.0f + 40.0f * (1.0f - t1.x)) * (1.0f - t1.x) * 0.5f;
                    r.depth[pi] = z;
                    r.color[pi] = col3 * (0.22f + 1.1f * diff) + glm::vec3(0.25f, 0.55f, 0.6f) * back * 0.6f + glm::vec3(shine);
                    r.cover[pi] = 1.0f;
                }
        }
    }
}

// Halves the raster into an sRGB picture over a background (alpha 0 keeps it transparent).
engine::Image resolve(const Raster& r, const glm::vec4& bg_top, const glm::vec4& bg_bottom) {
    engine::Image img(r.w / 2, r.h / 2);
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++) {
            const glm::vec4 bg = glm::mix(bg_top, bg_bottom, float(y) / float(img.height()));
            glm::vec3 sum(0.0f);
            float cov = 0.0f;
            for (int j = 0; j < 2; j++)
                for (int i = 0; i < 2; i++) {
                    const size_t pi = size_t((y * 2 + j) * r.w + x * 2 + i);
                    const glm::vec3 c(srgb(r.color[pi].r), srgb(r.color[pi].g), srgb(r.color[pi].b));
                    sum += c * r.cover[pi];
                    cov += r.cover[pi] * 0.25f;
                }
            // Averages the covered samples only: with two of four covered, cov is 0.5 and sum *
            // 0.25 / 0.5 is their mean. Counting empty samples would darken the outline.
            const glm::vec3 fg = cov > 0.0f ? sum * 0.25f / cov : glm::vec3(0.0f);
            const float a = cov + bg.a * (1.0f - cov);
            const glm::vec3 c = a > 0.0f ? (fg * cov + glm::vec3(bg) * bg.a * (1.0f - cov)) / a : glm::vec3(0.0f);
            img.set_pixel(x, y, {c, a});
        }
    return img;
}

bool write_webp(const engine::Image& img, const std::string& path) {
    const bool ok = art::write_webp(img, path);
    if (!ok) std::fprintf(stderr, "chars_gen: cannot write %s\n", path.c_str());
    return ok;
}

// Officers as the squad cards show them: helmet on, visor raised, face uncovered.
Person officer(int skin, const std::string& armour, const std::string& uniform) {
    Person p;
    p.kind = 0;
    p.slots = {{"armor", armour}, {"visor", "up"}, {"face", "none"}, {"held_shield", "none"}, {"weapon", "none"}};
    p.tints = {{"uniform", uniform}, {"pants", uniform}};
    p.skin = skin;
    p.pose = pose_of("idle", "", 0.2f, false);
    return p;
}

Person civilian(bool female, int skin, std::map<std::string, std::string> slots, std::map<std::string, std::string> tints) {
    Person p;
    p.kind = female ? 2 : 1;
    p.slots = std::move(slots);
    p.tints = std::move(tints);
    p.skin = skin;
    p.pose = pose_of("idle", "", 0.2f, false);
    return p;
}

// Gestures of the briefing's moods, laid over a standing pose.
Pose mood_pose(const std::string& mood) {
    // The branches overwrite single angles, so those a mood does not mention stay as pose_of set
    // them. Where both arms move alike, they share x but take opposite y and z to mirror each
    // other.
    Pose p = pose_of("idle", "", 0.15f, false);
    if (mood == "urgent" || mood == "alarmed" || mood == "warning") {
        p.rot[UARM_R].x = -1.2f;
        p.rot[UARM_R].z = -0.2f;
        p.rot[FARM_R].x = -0.5f;
        p.rot[SPINE].x = 0.06f;
        p.rot[NECK].x = 0.05f;
    } else if (mood == "explaining") {
        p.rot[UARM_L].x = p.rot[UARM_R].x = -0.35f;
        p.rot[FARM_L].x = p.rot[FARM_R].x = -1.3f;
        p.rot[FARM_L].y = -0.4f;
        p.rot[FARM_R].y = 0.4f;
    } else if (mood == "questioning") {
        p.rot[HEAD].z = 0.12f;
        p.rot[UARM_R].x = -0.3f;
        p.rot[FARM_R].x = -1.6f;
    } else if (mood == "angry") {
        p.rot[SPINE].x = 0.1f;
        p.rot[NECK].x = -0.05f;
        p.rot[UARM_L].z = 0.25f;
        p.rot[UARM_R].z = -0.25f;
        p.rot[FARM_L].x = p.rot[FARM_R].x = -0.5f;
    } else if (mood == "decisive") {
        p.rot[NECK].x = -0.08f;
        p.rot[UARM_L].z = 0.45f;
        p.rot[UARM_R].z = -0.45f;
        p.rot[FARM_L].x = p.rot[FARM_R].x = -1.5f;
        p.rot[FARM_L].y = 0.6f;
        p.rot[FARM_R].y = -0.6f;
    } else {
        // Any mood not named above lands here, a misspelt one included.
        p.rot[HEAD].x = 0.05f;
        p.rot[UARM_L].x = p.rot[UARM_R].x = -0.15f;
        p.rot[FARM_L].x = p.rot[FARM_R].x = -0.9f;
    }
    return p;
}

}  // namespace

// Goes on after a failed file and reports it in the result; a folder that cannot be created shows
// up as failed writes into it.
bool write_portraits(const std::filesystem::path& root, const CrowdKindData (&kinds)[3], const engine::Image& albedo,
                     const engine::Image& skin) {
    std::error_code ec;
    bool ok = true;
    auto render = [&](const Person& p, int w, int h, const Cam& cam, glm::vec4 top, glm::vec4 bottom) {
        Raster r(w * 2, h * 2);
        draw(r, kinds[p.kind], p, cam, albedo, skin);
        return resolve(r, top, bottom);
    };

    // Squad cards: head and shoulders on a dark ground.
    const std::filesystem::path cards = root / "ui/portraits";
    std::filesystem::create_directories(cards, ec);
    // Both lists need an entry per card: raising CARD_PORTRAITS alone would leave a null colour
    // name for the new one.
    const char* uniforms[CARD_PORTRAITS] = {"#1f2a40", "#23304a", "#1c2636", "#26324a", "#202a3c", "#1d2840"};
    const int skins[CARD_PORTRAITS] = {0, 3, 5, 4, 2, 6};
    for (int i = 0; i < CARD_PORTRAITS; i++) {
        Person p = officer(skins[i], i % 2 ? "vest" : "full", uniforms[i]);
        p.turn = 0.35f * (i % 2 ? -1.0f : 1.0f);
        const engine::Image img =
            render(p, 128, 128, {{0.0f, 1.58f}, 0.5f}, {0.13f, 0.17f, 0.2f, 1.0f}, {0.05f, 0.07f, 0.08f, 1.0f});
        const std::string path = (cards / ("p" + std::to_string(i + 1) + ".png")).string();
        if (!img.save_png(path)) {
            std::fprintf(stderr, "chars_gen: cannot write %s\n", path.c_str());
            ok = false;
        }
    }

    // The loading screen's cast: full figures on a clear ground, turned the way the screen wants.
    const std::filesystem::path cast = root / "gen/meta/chars";
    std::filesystem::create_directories(cast, ec);
    struct CastMember {
        std::string_view key;
        Person p;
    };
    CastMember members[] = {
        {CAST[0], civilian(false, 2, {{"top", "hoodie"}, {"hair", "curly"}, {"face", "scarf"}, {"bag", "backpack"}},
                        {{"top", "#2d5f73"}, {"pants", "#34465e"}, {"scarf", "#b22222"}, {"hair", "#1a1410"}, {"bag", "#3a3a36"}})},
        {CAST[1], civilian(false, 4, {{"top", "jacket"}, {"hair", "short"}, {"beard", "moustache"}, {"headwear", "cap"}},
                        {{"top", "#5a4030"}, {"pants", "#3c3c3c"}, {"cap", "#2f4a2f"}, {"hair", "#2b1d14"}})},
        {CAST[2], civilian(true, 1, {{"top", "manteau"}, {"hair", "bun"}, {"bag", "satchel"}},
                        {{"top", "#e0ddd5"}, {"pants", "#34465e"}, {"hair", "#5a3c24"}, {"bag", "#a33b2b"}})},
        {CAST[3], officer(3, "full", "#1f2a40")},
        {CAST[4], officer(5, "vest", "#23304a")},
    };
    // Set after the list is built because officer empties both slots; the indices rely on the
    // order of members.
    members[3].p.slots["held_shield"] = "rect";
    members[4].p.slots["weapon"] = "baton";
    for (CastMember& m : members) {
        const bool right = m.key != CAST[2];
        m.p.turn = right ? 0.45f : -0.45f;
        // The &= still evaluates its right side when ok is already false, so one failure does not
        // skip later pictures.
        ok &= write_webp(render(m.p, 400, 600, {{0.0f, 0.93f}, 1.95f}, glm::vec4(0.0f), glm::vec4(0.0f)),
                         (cast / (std::string(m.key) + ".webp")).string());
    }

    // The briefing's people in each of their moods (the moods' table names who is drawn how);
    // the face sits where the thumbnail is cut.
    Person officials_drawn[] = {
        civilian(false, 0, {{"top", "jacket"}, {"hair", "short"}, {"beard", "beard"}},
                 {{"top", "#1e1e24"}, {"pants", "#1e1e24"}, {"hair", "#3a3530"}}),
        civilian(false, 5, {{"top", "jacket"}, {"hair", "short"}}, {{"top", "#2a3040"}, {"pants", "#2a3040"}, {"hair", "#8a8580"}}),
        civilian(true, 2, {{"top", "jacket"}, {"hair", "ponytail"}}, {{"top", "#3b4a5a"}, {"pants", "#1d2430"}, {"hair", "#2b1d14"}}),
        officer(4, "vest", "#1f2a40"),
        civilian(false, 3, {{"top", "jacket"}, {"hair", "short"}, {"beard", "moustache"}},
                 {{"top", "#202020"}, {"pants", "#202020"}, {"hair", "#1a1410"}}),
        officer(6, "vest", "#3f4a2e"),
    };
    // Entries pair up with officials() by position, and only their number is compared: a reordered
    // table would draw the wrong person. The check also keeps the loop below within the array.
    if (officials().size() != std::size(officials_drawn)) {
        std::fprintf(stderr, "chars_gen: the moods' table and the briefing's people differ in number\n");
        return false;
    }
    officials_drawn[3].slots["helmet"] = "none";
    officials_drawn[5].slots["helmet"] = "none";
    officials_drawn[5].tints["armor"] = "#4a5236";
    for (size_t i = 0; i < officials().size(); ++i) {
        const OfficialMoods& o = officials()[i];
        const std::filesystem::path d = root / "gen/meta/intro/ch" / std::string(o.id);
        std::filesystem::create_directories(d, ec);
        for (std::string_view mood : o.moods) {
            Person p = officials_drawn[i];
            p.pose = mood_pose(std::string(mood));
            p.turn = 0.2f;
            // 480 x 720 shows 1.62 m; the head's centre lands 87 px (0.196 m) down, the thumbnail's middle.
            ok &= write_webp(render(p, 480, 720, {{0.0f, HEAD_C.y + 0.196f - 0.81f}, 1.62f}, glm::vec4(0.0f), glm::vec4(0.0f)),
                             (d / (std::string(mood) + ".webp")).string());
        }
    }
    return ok;
}

}  // namespace zk::chars_gen
