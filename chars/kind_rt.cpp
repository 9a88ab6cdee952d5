/*
 * Turns one loaded kind into lookup tables: clips by name, material texels with their tint
 * columns, and the rows that pieces are drawn by. build() checks its input first and touches out
 * only once both checks pass, so a failed build leaves the old tables standing. Material texels
 * must be copied before the tint step, which reads and rewrites them. Piece rows must come before
 * the glass twins, so that a piece's index is also its row.
 */
#include "chars/kind_rt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zk {

namespace {

// Materials whose colours the look can repaint though the kind bakes no tint for them.
const char* extra_tint(const std::string& material) {
    if (material == "gunmetal") return "gun_metal";
    if (material == "walnut") return "gun_wood";
    if (material == "baton") return "baton";
    return nullptr;
}

float to_srgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

std::string linear_to_hex(const glm::vec3& linear) {
    // Seven characters plus the terminator. Linear 0.5 becomes about 0.735, which rounds to 188
    // and prints as bc.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(std::lround(to_srgb(linear.r) * 255.0f)),
                  int(std::lround(to_srgb(linear.g) * 255.0f)), int(std::lround(to_srgb(linear.b) * 255.0f)));
    return buf;
}

bool KindRT::build(int index, std::shared_ptr<const CrowdKindData> data, KindRT& out, std::string* err) {
    const CrowdKindData& k = *data;
    if (k.anim_image.empty() || k.anim_image.format() != engine::ImageFormat::RGBA8) {
        if (err) *err = "CrowdRenderer: re-bake (anim texture must be RGBA8 16-bit fixed)";
        return false;
    }
    if (k.mat_rows > MAX_MATERIALS) {
        if (err) *err = "CrowdRenderer: more than 48 materials (raise mat_tab in crowd_common)";
        return false;
    }
    // data is held by value, so k stays valid even if out owned the same kind until now.
    out = KindRT{};
    out.index = index;
    out.data = data;

    // Clip tables, in the record's order.
    for (const auto& [name, c] : k.clips.items()) {
        Clip clip;
        clip.name = Name(name);
        clip.row = engine::json_int(c, "row", 0);
        clip.frames = std::max(1, engine::json_int(c, "frames", 1));
        clip.length = engine::json_num(c, "length", 0.0);
        clip.loop = engine::json_bool(c, "loop", true);
        if (auto ev = c.find("events"); ev != c.end() && ev->is_object()) clip.events = *ev;
        if (name == "throw") {
            out.throw_row = clip.row;
            out.throw_win = {float(engine::json_num(clip.events, "pick", -1.0)),
                             float(engine::json_num(clip.events, "release", -1.0))};
        }
        out.clip_of[clip.name] = static_cast<int>(out.clips.size());
        out.clips.push_back(std::move(clip));
    }

    // Material table.
    out.mat_tab.assign(MAT_ENTRIES, glm::vec4(0.0f));
    for (int m = 0; m < k.mat_rows; m++)
        for (int c = 0; c < 3; c++) out.mat_tab[m * 3 + c] = k.mat_texels[m * 3 + c];

    // Tint columns, then the extra tints of gun and baton materials while columns remain.
    out.tint_cols = k.tint_keys;
    for (int m = 0; m < k.mat_rows && m < static_cast<int>(k.mat_names.size()); m++) {
        const char* key = extra_tint(k.mat_names[m]);
        // A second texel with y above 0.5 already names a tint column, which is kept.
        if (!key || out.mat_tab[m * 3 + 1].y > 0.5f) continue;
        auto it = std::find(out.tint_cols.begin(), out.tint_cols.end(), key);
        if (it == out.tint_cols.end()) {
            // Stops at 15 keys, since column numbers start at 1 and must stay below 16. The loop
            // goes on because a later material may still share an existing key.
            if (out.tint_cols.size() + 1 >= 16) continue;
            out.tint_cols.emplace_back(key);
            out.extra_defaults[key] = linear_to_hex(glm::vec3(out.mat_tab[m * 3]));
            // emplace_back may have moved the storage, so the iterator is taken again.
            it = out.tint_cols.end() - 1;
        }
        out.mat_tab[m * 3 + 1].y = float(it - out.tint_cols.begin() + 1);
    }

    // Piece rows and their glass twins.
    const int n = static_cast<int>(k.pieces.size());
    for (int p = 0; p < n; p++) {
        std::string v = k.pieces[p].variant;
        if (k.pieces[p].slot == "throwable") v += ":throw";
        out.rows.push_back({p, v});
    }
    for (int p = 0; p < n; p++) {
        if (k.pieces[p].slot != "held_shield") continue;
        // Twins follow all the pieces: with 10 pieces and shields at 3 and 7, they take rows 10
        // and 11.
        out.twin_of[p] = static_cast<int>(out.rows.size());
        out.rows.push_back({p, "blend:glass"});
    }
    return true;
}

}  // namespace zk
