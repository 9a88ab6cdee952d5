/*
 * Converts a character kind between its in-memory record and one JSON document, with bulk arrays
 * carried as base64 of their raw bytes. Writing packs each array and keeps empty places in the
 * mesh list. Reading goes from file text through the JSON parser to from_json, which checks
 * structure and array sizes, fills defaults for what is absent and gives up at the first bad part
 * with a reason. The writer and the reader share key names and element types, so a change to one
 * needs the same change in the other.
 */
#include "chars/crowd_kind_data.h"

#include <cstring>

#include "engine/core/user_files.h"

namespace zk {

using engine::Json;

namespace {

// A character's place in this table is its six-bit value; the ranges in b64_decode's val are the
// inverse and have to agree with it.
constexpr char B64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string b64_encode(const uint8_t* p, size_t n) {
    std::string out;
    out.reserve((n + 2) / 3 * 4);
    for (size_t i = 0; i < n; i += 3) {
        // Missing bytes of the last group count as zero bits and show as '='. The single byte 0x4D
        // gives v = 0x4D0000, whose first two six-bit parts are 19 and 16, so the text is "TQ==".
        const uint32_t v = (uint32_t(p[i]) << 16) | (i + 1 < n ? uint32_t(p[i + 1]) << 8 : 0u) |
                           (i + 2 < n ? uint32_t(p[i + 2]) : 0u);
        out += B64[(v >> 18) & 63];
        out += B64[(v >> 12) & 63];
        out += i + 1 < n ? B64[(v >> 6) & 63] : '=';
        out += i + 2 < n ? B64[v & 63] : '=';
    }
    return out;
}

// False on a character outside the alphabet or a length that is not a multiple of four.
bool b64_decode(const std::string& s, std::vector<uint8_t>& out) {
    out.clear();
    // An empty text passes this test and decodes to no bytes, which is a success.
    if (s.size() % 4 != 0) return false;
    out.reserve(s.size() / 4 * 3);
    auto val = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    for (size_t i = 0; i < s.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; k++) {
            // Padding is accepted only in the last two places of the final group. Anywhere else
            // '=' reaches val and is refused, and the pad test below refuses a letter after
            // padding, as in "TQ=A".
            if (s[i + k] == '=' && i + 4 == s.size() && k >= 2) {
                v[k] = 0;
                pad++;
                continue;
            }
            v[k] = val(s[i + k]);
            if (v[k] < 0 || pad > 0) return false;
        }
        const uint32_t w = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
        out.push_back(uint8_t(w >> 16));
        // Each '=' stands for one byte that was never there: "TQ==" has pad 2, so only the top
        // byte, 0x4D, is kept.
        if (pad < 2) out.push_back(uint8_t(w >> 8));
        if (pad < 1) out.push_back(uint8_t(w));
    }
    return true;
}

// Copies the elements as they lie in memory, so T has to be plain data without pointers, and a
// change to its layout changes the file format.
template <class T>
std::string pack(const std::vector<T>& v) {
    return b64_encode(reinterpret_cast<const uint8_t*>(v.data()), v.size() * sizeof(T));
}

// Reads a packed array of T; false when the text is not base64 or not a whole number of T.
template <class T>
bool unpack(const Json& j, std::string_view key, std::vector<T>& out) {
    out.clear();
    const auto it = j.find(key);
    // An absent or null key is an empty array, not an error, which lets a mesh leave out optional
    // attributes. A value of another type is a failure.
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    std::vector<uint8_t> bytes;
    if (!b64_decode(it->get<std::string>(), bytes) || bytes.size() % sizeof(T) != 0) return false;
    // The element count follows from the byte count: 32 bytes of glm::vec4 are two elements. The
    // copy is skipped for an empty array, whose data pointers may be null.
    out.resize(bytes.size() / sizeof(T));
    if (!bytes.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
    return true;
}

// Entries that are not strings are dropped, so those after them move down: ["a", 3, "b"] gives
// "a", "b".
std::vector<std::string> strings(const Json& j, std::string_view key) {
    std::vector<std::string> out;
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const Json& s : *it)
        if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}

// Gives an empty object when the key is absent or holds something else, so callers can look up
// keys in the result without testing its type.
Json object_at(const Json& j, std::string_view key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : Json::object();
}

Json mesh_json(const engine::MeshData& m) {
    return {{"pos", pack(m.positions)}, {"nrm", pack(m.normals)}, {"uv", pack(m.uvs)},
            {"c0", pack(m.custom0)},    {"idx", pack(m.indices)}};
}

bool mesh_from(const Json& j, engine::MeshData& m) {
    if (!j.is_object()) return false;
    if (!unpack(j, "pos", m.positions) || !unpack(j, "nrm", m.normals) || !unpack(j, "uv", m.uvs) ||
        !unpack(j, "c0", m.custom0) || !unpack(j, "idx", m.indices))
        return false;
    const size_t n = m.positions.size();
    // An attribute is either absent or has exactly one entry per position. Together with the index
    // test below, this keeps every vertex lookup within the arrays.
    if ((!m.normals.empty() && m.normals.size() != n) || (!m.uvs.empty() && m.uvs.size() != n) ||
        (!m.custom0.empty() && m.custom0.size() != n))
        return false;
    for (uint32_t i : m.indices)
        if (i >= n) return false;
    // Tangents for the normal maps follow from the uvs; they are not stored.
    if (m.tangents.empty()) m.generate_tangents();
    return true;
}

}  // namespace

Json CrowdKindData::to_json() const {
    Json j;
    j["format"] = "zk-kind-1";
    j["kind"] = kind;
    Json ps = Json::array();
    for (const Piece& p : pieces) {
        Json pj{{"variant", p.variant}};
        if (!p.slot.empty()) pj["slot"] = p.slot;
        ps.push_back(pj);
    }
    j["pieces"] = ps;
    Json ms = Json::array();
    // A level without a mesh is written as null instead of being skipped, because the place in the
    // list encodes piece * 3 + level.
    for (const auto& m : meshes) ms.push_back(m ? mesh_json(*m) : Json());
    j["meshes"] = ms;
    j["clips"] = clips;
    j["anim_image"] = {{"w", anim_image.width()},
                       {"h", anim_image.height()},
                       {"format", anim_image.format() == engine::ImageFormat::RGBA8 ? "rgba8" : "r8"},
                       {"data", pack(anim_image.data())}};
    j["anim_range"] = anim_range;
    j["mat_image"] = {{"rows", mat_rows}, {"data", pack(mat_texels)}};
    j["mat_names"] = mat_names;
    j["tint_keys"] = tint_keys;
    j["skins"] = skins;
    j["bone_names"] = bone_names;
    j["albedo_path"] = albedo_path;
    j["skin_path"] = skin_path;
    j["normal_path"] = normal_path;
    j["slots"] = slots;
    j["tints"] = tints;
    j["decals"] = decals;
    j["base_index"] = base_index;
    j["detail_piece"] = detail_piece;
    j["option_index"] = option_index;
    j["base_slots"] = base_slots;
    return j;
}

std::optional<CrowdKindData> CrowdKindData::from_json(const Json& j, std::string* err) {
    // Every refusal goes through here, so a caller that passes no err still gets nullopt.
    auto fail = [&](const char* why) -> std::optional<CrowdKindData> {
        if (err) *err = why;
        return std::nullopt;
    };
    if (!j.is_object()) return fail("not an object");
    CrowdKindData k;
    k.kind = engine::json_str(j, "kind", "");
    const auto ps = j.find("pieces");
    if (ps == j.end() || !ps->is_array()) return fail("no pieces");
    for (const Json& p : *ps) {
        if (!p.is_object()) return fail("bad piece");
        k.pieces.push_back({engine::json_str(p, "variant", "opaque"), engine::json_str(p, "slot", "")});
    }
    // Entries are read in order, nulls included, to keep their piece and level. The list is then
    // sized to three per piece, so two pieces end with six entries: missing ones become empty and
    // surplus ones are cut.
    const auto ms = j.find("meshes");
    if (ms == j.end() || !ms->is_array()) return fail("no meshes");
    for (const Json& m : *ms) {
        if (m.is_null()) {
            k.meshes.emplace_back();
            continue;
        }
        engine::MeshData d;
        if (!mesh_from(m, d)) return fail("bad mesh");
        // A mesh without positions is stored as no mesh, so a present entry has at least one
        // vertex.
        k.meshes.emplace_back(d.positions.empty() ? std::nullopt : std::optional(std::move(d)));
    }
    // Missing trailing entries are pieces without meshes at those levels.
    k.meshes.resize(k.pieces.size() * LEVELS);
    k.clips = object_at(j, "clips");
    const Json ai = object_at(j, "anim_image");
    std::vector<uint8_t> px;
    if (!unpack(ai, "data", px)) return fail("bad animation image");
    const int aw = engine::json_int(ai, "w", 0), ah = engine::json_int(ai, "h", 0);
    const bool rgba = engine::json_str(ai, "format", "rgba8") == "rgba8";
    if (aw > 0 && ah > 0)
        k.anim_image = engine::Image::from_bytes(aw, ah, rgba ? engine::ImageFormat::RGBA8 : engine::ImageFormat::R8,
                                                 std::move(px));
    k.anim_range = engine::json_num(j, "anim_range", 1.0);
    const Json mi = object_at(j, "mat_image");
    if (!unpack(mi, "data", k.mat_texels)) return fail("bad material image");
    // Without a stored row count it follows from the texels, three to a row: seven texels give two
    // rows. The resize below then makes the table exactly rows * 3 long, cutting the spare seventh
    // here, or padding with zeros when the count asks for more. A negative count sizes the table
    // as zero rows.
    k.mat_rows = engine::json_int(mi, "rows", static_cast<int>(k.mat_texels.size() / 3));
    k.mat_texels.resize(static_cast<size_t>(std::max(0, k.mat_rows)) * 3, glm::vec4(0.0f));
    k.mat_names = strings(j, "mat_names");
    k.tint_keys = strings(j, "tint_keys");
    k.skins = strings(j, "skins");
    k.bone_names = strings(j, "bone_names");
    k.albedo_path = engine::json_str(j, "albedo_path", "");
    k.skin_path = engine::json_str(j, "skin_path", "");
    k.normal_path = engine::json_str(j, "normal_path", "");
    k.slots = object_at(j, "slots");
    k.tints = object_at(j, "tints");
    k.decals = object_at(j, "decals");
    k.base_index = object_at(j, "base_index");
    k.detail_piece = engine::json_int(j, "detail_piece", -1);
    k.option_index = object_at(j, "option_index");
    k.base_slots = strings(j, "base_slots");
    return k;
}

// The reason in err comes from whichever step failed: the file read, the parser or from_json.
std::optional<CrowdKindData> CrowdKindData::load(const std::string& path, std::string* err) {
    std::string text;
    if (!engine::read_file(path, text)) {
        if (err) *err = "cannot read";
        return std::nullopt;
    }
    const auto j = engine::parse_json(text, err);
    if (!j) return std::nullopt;
    return from_json(*j, err);
}

}  // namespace zk
