// CrowdRenderer: looks (resolving, pieces, look-table rows, pattern layers) and the two look
// builders the battle uses for officers and protesters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "chars/crowd_renderer.h"
#include "engine/core/user_files.h"
#include "engine/gfx/material.h"
#include "engine/gfx/texture.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/rich_label.h"
#include "services/loadout.h"

namespace zk {

using engine::Json;

namespace {

// Turns look records into what a slot shows: its list of piece rows and its row of the look table.
// The static builders make look objects from manifest entries; set_look completes such an object
// against the kind's own tables and stores it. From the stored look, write_inst encodes skin,
// colours and finishes, rebuild_pieces selects piece rows and the clip suffix, and reresolve then
// switches the clip. set_item takes the same path without write_inst, as it changes no colours.
// Pattern images are shared by all slots as layers of one texture array.
bool is_gear(std::string_view slot) {
    for (const char* g : CrowdRenderer::GEAR_SLOTS)
        if (slot == g) return true;
    return false;
}

// The object under key, or an empty one; a reference, so callers may iterate it in place.
const Json& obj(const Json& j, std::string_view key) {
    // Static, so the returned reference outlives the call. A missing key, a value of another type
    // and a parent that is no object all lead here.
    static const Json empty = Json::object();
    if (!j.is_object()) return empty;
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : empty;
}

std::string str(const Json& j, std::string_view key, const std::string& fallback = "") {
    return j.is_object() ? engine::json_str(j, key, fallback) : fallback;
}

std::string hex_of(const glm::vec3& c) {
    char buf[8];
    // Eight bytes fit "#", six digits and the terminator exactly; clamping keeps each channel at
    // two digits.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f)),
                  int(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f)),
                  int(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f)));
    return buf;
}

uint8_t byte_of(double f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0, 1.0) * 255.0)); }

// Bilinear resize of an RGBA image to a square of n texels.
engine::Image resized(const engine::Image& src, int n) {
    engine::Image out(n, n);
    for (int y = 0; y < n; y++) {
        for (int x = 0; x < n; x++) {
            // Maps texel centres to texel centres. Shrinking 4 texels to 2, x = 0 lands on 0.5, so
            // source texels 0 and 1 count half each.
            const float fx = (x + 0.5f) * src.width() / n - 0.5f, fy = (y + 0.5f) * src.height() / n - 0.5f;
            const int x0 = std::clamp(int(std::floor(fx)), 0, src.width() - 1), y0 = std::clamp(int(std::floor(fy)), 0, src.height() - 1);
            const int x1 = std::min(x0 + 1, src.width() - 1), y1 = std::min(y0 + 1, src.height() - 1);
            // When enlarging, the outermost centres fall outside the source (fx below 0). The
            // clamped weight then repeats the edge texel instead of extrapolating.
            const float ax = std::clamp(fx - x0, 0.0f, 1.0f), ay = std::clamp(fy - y0, 0.0f, 1.0f);
            const glm::vec4 c = glm::mix(glm::mix(src.get_pixel(x0, y0), src.get_pixel(x1, y0), ax),
                                         glm::mix(src.get_pixel(x0, y1), src.get_pixel(x1, y1), ax), ay);
            out.set_pixel(x, y, c);
        }
    }
    return out;
}

struct GlassKind {
    const char* material;
    const char* tint;
    // k is the share of the shield's own colour mixed into the tint: 0.15 keeps 85 percent of the
    // tint.
    float k, opacity, rough;
};
constexpr GlassKind GLASS[] = {{"clear", "#c3ced3", 0.15f, 0.9f, 0.62f}, {"smoke", "#2a3135", 0.25f, 0.96f, 0.55f}};

const Json& officer_defaults() {
    static const Json d = {{"uniform", "#1f2a40"}, {"pants", "#1f2a40"},  {"armor", "#17191c"},
                           {"armorStyle", "full"}, {"helmet", "#141619"}, {"visor", "down"},
                           {"accent", "#2ec4b6"},  {"gloves", "#0c0c0c"}, {"balaclava", "#0b0b0d"},
                           {"variety", true},      {"pattern", "solid"},  {"maskPattern", "solid"}};
    return d;
}

template <class T>
const T& pick(const std::vector<T>& v, engine::Rng& rng) {
    // Needs a non-empty list, since an empty one would ask for the range 0 to -1. Callers test for
    // that or add a fallback entry first.
    return v[size_t(rng.randi_range(0, static_cast<int>(v.size()) - 1))];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Manifest

const Json& CrowdRenderer::entry(std::string_view kind) {
    // Map nodes stay put when other kinds are added, so references handed out earlier remain
    // valid. The transparent comparison allows lookup by string_view without building a string.
    static std::map<std::string, Json, std::less<>> cache;
    if (auto it = cache.find(kind); it != cache.end()) return it->second;
    Json found = Json::object();
    std::string text;
    if (auto p = engine::Resources::resolve(MANIFEST); p && engine::read_file(*p, text)) {
        if (auto j = engine::parse_json(text); j && j->is_object()) {
            if (auto a = j->find("assets"); a != j->end() && a->is_array()) {
                for (const Json& e : *a) {
                    if (e.is_object() && str(e, "id") == kind) {
                        found = e;
                        break;
                    }
                }
            }
        }
    }
    // An unreadable manifest or an unknown kind is cached as an empty object, so the file is not
    // read again for that kind.
    return cache.emplace(std::string(kind), std::move(found)).first->second;
}

// ---------------------------------------------------------------------------------------------
// Look builders

Json CrowdRenderer::police_look(const Json& record, engine::Rng& rng) { return police_look(record, rng, loadout()); }

// Builds the look in layers, each overriding the one before: manifest defaults, the player's
// record over the built-in officer defaults, random variety, shield glass, and last the weapon
// skins. Moving a step changes which value wins.
Json CrowdRenderer::police_look(const Json& record, engine::Rng& rng, const Loadout* service) {
    const Json& e = entry(KINDS[0]);
    Json officer = officer_defaults();
    for (const auto& [k, v] : obj(record, "officer").items()) officer[k] = v;
    Json shield = {{"shape", "rect"}, {"color", "#1c1e21"}};
    for (const auto& [k, v] : obj(record, "shield").items()) shield[k] = v;

    Json look = {{"slots", Json::object()}, {"tints", Json::object()}, {"decals", {{"shield", "POLICE"}}},
                 {"skin", ""},              {"patterns", Json::object()}, {"rm", Json::object()}};
    for (const auto& [slot, rec] : obj(e, "slots").items()) look["slots"][slot] = str(rec, "default", "none");
    for (const auto& [key, rec] : obj(e, "tints").items()) look["tints"][key] = str(rec, "default", "#ffffff");
    // Officers take the first listed skin; protesters draw one at random.
    if (auto s = e.find("skins"); s != e.end() && s->is_array() && !s->empty()) look["skin"] = str((*s)[0], "id");

    for (const char* k : {"uniform", "pants", "armor", "helmet", "accent", "gloves", "balaclava"})
        look["tints"][k] = str(officer, k, "#ffffff");
    look["tints"]["shield"] = str(shield, "color", "#1c1e21");
    look["patterns"]["uniform"] = str(officer, "pattern", "solid");
    look["patterns"]["pants"] = str(officer, "pattern", "solid");
    look["patterns"]["balaclava"] = str(officer, "maskPattern", "solid");

    Json& slots = look["slots"];
    slots["visor"] = str(officer, "visor", "down");
    slots["armor"] = str(officer, "armorStyle", "full");
    slots["face"] = "balaclava";
    // The record chooses only the shield's shape. A kind whose manifest has no held_shield slot,
    // or has it default to "none", gets no shield from here.
    if (str(obj(obj(e, "slots"), "held_shield"), "default", "none") != "none") slots["held_shield"] = str(shield, "shape", "rect");

    if (officer.value("variety", true) == true) {
        // Both rolls are made before either is used, so the generator advances by two even when
        // the armour style rules out the vest. Skipping one would change the looks that follow
        // from the same seed.
        const bool flip = rng.randf() < 0.25;
        const bool vest = rng.randf() < 0.3;
        // Any visor value other than "down" flips to "down".
        if (flip) slots["visor"] = slots["visor"] == "down" ? "up" : "down";
        if (vest && str(officer, "armorStyle", "full") == "full") slots["armor"] = "vest";
    }

    const std::string material = str(shield, "material", "solid");
    for (const GlassKind& g : GLASS) {
        // The default material "solid" matches no entry, which leaves the look without a "glass"
        // object and the shield with its plain colour.
        if (material != g.material) continue;
        const glm::vec3 tint(engine::parse_hex_color(g.tint));
        const glm::vec3 own(engine::parse_hex_color(str(shield, "color", "#1c1e21")));
        look["tints"]["shield"] = hex_of(glm::mix(tint, own, g.k));
        // The presence of this object makes rebuild_pieces swap pieces for their twins; write_inst
        // stores the opacity for the whole slot.
        look["glass"] = {{"o", g.opacity}};
        look["rm"]["shield"] = {g.rough, 0.0};
    }

    if (service) {
        const Json weapons = obj(record, "weapons");
        const Loadout::GunSkin& gun = Loadout::gun_skin(str(weapons, "shotgun", "factory"));
        const Loadout::BatonSkin& baton = Loadout::baton_skin(str(weapons, "baton", "factory"));
        const std::pair<const char*, const Loadout::SkinPart*> parts[] = {
            {"gun_metal", &gun.metal}, {"gun_wood", &gun.wood}, {"baton", &baton.c}};
        for (const auto& [key, part] : parts) {
            // A part without a skin of its own keeps the manifest tint set above.
            if (!part->has()) continue;
            look["tints"][key] = std::string(part->color);
            // The order is roughness, then metalness; write_inst reads the pair by position.
            look["rm"][key] = {part->rough, part->metal};
            if (!part->pattern.empty()) look["patterns"][key] = std::string(part->pattern);
        }
    }
    return look;
}

Json CrowdRenderer::random_protester_look(Name kind, engine::Rng& rng) { return random_protester_look_of(kind, rng); }

// Gives each manifest slot an even random pick, then lets a few named slots replace it with their
// own odds. Tints and skin are drawn afterwards. A kind without a manifest entry yields an empty
// look, which set_look fills with the kind's defaults.
Json CrowdRenderer::random_protester_look_of(Name kind, engine::Rng& rng) {
    const Json& e = entry(kind.str());
    Json look = {{"slots", Json::object()}, {"tints", Json::object()}, {"decals", Json::object()}, {"skin", ""}};
    const std::string id = str(e, "id");
    for (const auto& [slot, rec] : obj(e, "slots").items()) {
        std::vector<std::string> opts;
        for (const auto& [o, label] : obj(rec, "labels").items()) opts.push_back(o);
        std::vector<std::string> pool = opts;
        // "none" counts as one more option: with three labels, an optional slot stays empty one
        // time in four.
        if (rec.is_object() && rec.value("optional", false) == true) pool.emplace_back("none");
        // This draw happens even for the slots below that discard it. Skipping it there would
        // shift the random values that follow and so change the looks a seed gives.
        std::string choice = pool.empty() ? "none" : pick(pool, rng);
        if (slot == "held_item") {
            const bool hold = rng.randf() < 0.3;
            choice = hold && !opts.empty() ? pick(opts, rng) : "none";
        } else if (slot == "face") {
            // Repeats act as weights. With the 0.9 chance below, mask and scarf come up 36 percent
            // each, balaclava 18 percent and a bare face 10 percent.
            static const std::vector<std::string> faces = {"mask", "mask", "scarf", "scarf", "balaclava"};
            choice = rng.randf() < 0.9 ? pick(faces, rng) : "none";
        } else if (slot == "headwear") {
            std::vector<std::string> rest;
            // The test is for "female" because "male" occurs in both protester ids.
            for (const std::string& o : opts)
                if (o != "headscarf" || id.find("female") != std::string::npos) rest.push_back(o);
            const bool wear = rng.randf() < 0.9;
            choice = wear && !rest.empty() ? pick(rest, rng) : "none";
        } else if (slot == "throwable") {
            // Ignores the optional flag: a protester gets a throwable whenever the slot has a
            // labelled option.
            choice = opts.empty() ? "none" : pick(opts, rng);
        }
        look["slots"][slot] = choice;
    }
    for (const auto& [key, rec] : obj(e, "tints").items()) {
        std::vector<std::string> sw;
        if (auto s = rec.find("swatches"); s != rec.end() && s->is_array())
            for (const Json& c : *s)
                if (c.is_string()) sw.push_back(c.get<std::string>());
        // Keeps the list non-empty for pick.
        if (sw.empty()) sw.push_back(str(rec, "default", "#ffffff"));
        look["tints"][key] = pick(sw, rng);
    }
    if (auto s = e.find("skins"); s != e.end() && s->is_array() && !s->empty()) {
        std::vector<std::string> ids;
        for (const Json& k : *s) ids.push_back(str(k, "id"));
        look["skin"] = pick(ids, rng);
    }
    return look;
}

// ---------------------------------------------------------------------------------------------
// Resolving and writing

void CrowdRenderer::set_look(int id, const Json& in) {
    if (id < 0 || id >= static_cast<int>(_slots.size()) || !_slots[id].alive || !_kinds[_slots[id].kind]) return;
    Slot& s = _slots[id];
    const Kind& k = *_kinds[s.kind];
    const CrowdKindData& d = *k.rt.data;
    const Json look = in.is_object() ? in : Json::object();
    Json r = Json::object();

    Json slots = Json::object();
    const Json want = obj(look, "slots");
    for (const auto& [slot, rec] : d.slots.items()) slots[slot] = str(want, slot, str(rec, "default", "none"));
    // Slots the kind does not list are kept as well. They draw nothing unless option_index has a
    // row for them, but suffix_of can still read them.
    for (const auto& [slot, v] : want.items())
        if (!slots.contains(slot) && v.is_string()) slots[slot] = v;
    r["slots"] = slots;

    Json tints = Json::object();
    const Json tw = obj(look, "tints");
    for (const auto& [key, rec] : d.tints.items()) tints[key] = str(tw, key, str(rec, "default", "#ffffff"));
    for (const auto& [key, def] : k.rt.extra_defaults) tints[key] = str(tw, key, def);
    r["tints"] = tints;

    std::string skin = str(look, "skin");
    if (skin.empty() && !d.skins.empty()) skin = d.skins[0];
    r["skin"] = skin;
    r["decals"] = obj(look, "decals");
    r["patterns"] = obj(look, "patterns");
    r["rm"] = obj(look, "rm");
    r["glass"] = obj(look, "glass");

    // Starts from the old look's items, so gear given through set_item survives a change of look.
    // A new look that names no gear leaves it in place.
    Json items = obj(s.look, "items");
    const Json wi = obj(look, "items");
    for (const char* g : GEAR_SLOTS)
        if (wi.contains(g) && wi[g].is_string()) items[g] = wi[g];
    r["items"] = items;

    s.look = std::move(r);
    // The order matters. write_inst and rebuild_pieces both read the look stored just above, and
    // reresolve needs the suffix that rebuild_pieces sets, or it would pick the clip for the old
    // equipment.
    write_inst(id);
    rebuild_pieces(id);
    reresolve(id);
}

void CrowdRenderer::set_item(int id, Name slot_name, Name option) {
    if (id < 0 || id >= static_cast<int>(_slots.size()) || !_slots[id].alive) return;
    Slot& s = _slots[id];
    const std::string slot(slot_name.str()), opt(option.str());
    // A slot starts with an empty look object, so both tables may still be absent here.
    if (!s.look.contains("slots")) s.look["slots"] = Json::object();
    if (!s.look.contains("items")) s.look["items"] = Json::object();
    if (is_gear(slot)) {
        // Removal erases the key instead of storing "none", because suffix_of and rebuild_pieces
        // go by the key's presence and do not look at its value.
        if (opt.empty() || opt == "none")
            s.look["items"].erase(slot);
        else
            s.look["items"][slot] = opt;
        if (slot == "gear_helmet")
            s.look["slots"]["headwear"] = "none";
        else if (!opt.empty() && opt != "none")
            s.look["slots"]["held_item"] = "none";
    } else {
        s.look["slots"][slot] = opt.empty() ? "none" : opt;
    }
    rebuild_pieces(id);
    reresolve(id);
}

// Names the clip variant for what the character carries, and the first match wins. A gun outranks
// other gear, and shield with baton ("gsb") must be tested before either alone. A held item counts
// only when none of these three is carried. Kind 0 knows just the shotgun variant.
Name CrowdRenderer::suffix_of(const Slot& s) const {
    const Json items = obj(s.look, "items");
    const Json slots = obj(s.look, "slots");
    if (s.kind == 0) return str(slots, "weapon") == "shotgun" ? Name("sg") : Name();
    const bool gun = items.contains("gear_gun"), shield = items.contains("gear_shield"),
               baton = items.contains("gear_baton");
    if (gun) return Name("gg");
    if (shield && baton) return Name("gsb");
    if (shield) return Name("gs");
    if (baton) return Name("gb");
    const std::string held = str(slots, "held_item", "none");
    return held != "none" && !held.empty() ? Name("pole") : Name();
}

// Rebuilds the list of piece rows from the stored look: one base row first, then slot options,
// then gear. Hidden slots are left out, and a glass look swaps rows for their twins at the end.
void CrowdRenderer::rebuild_pieces(int id) {
    Slot& s = _slots[id];
    const Kind& k = *_kinds[s.kind];
    const CrowdKindData& d = *k.rt.data;
    const Json slots = obj(s.look, "slots");
    s.pieces.clear();

    std::vector<std::string> hidden;
    // A chosen option can list slots that must not be drawn with it. They are collected in a pass
    // of their own, so the result does not depend on slot order. A slot that is itself hidden
    // still hides the ones its option lists.
    for (const auto& [slot, rec] : d.slots.items()) {
        const Json hides = obj(rec, "hides");
        const std::string shown = str(slots, slot, "none");
        if (auto h = hides.find(shown); h != hides.end() && h->is_array())
            for (const Json& n : *h)
                if (n.is_string()) hidden.push_back(n.get<std::string>());
    }
    auto has = [](const std::vector<std::string>& v, const std::string& x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    };

    int base = 0;
    if (d.base_slots.empty()) {
        base = engine::json_int(d.base_index, "base", 0);
    } else {
        std::string key;
        // The base row depends on several slots together. Two base slots set to "full" and "long"
        // look up the key "full:long", so their order in base_slots must match the order used in
        // base_index.
        for (size_t i = 0; i < d.base_slots.size(); i++) {
            if (i) key += ":";
            key += str(slots, d.base_slots[i], str(obj(d.slots, d.base_slots[i]), "default", ""));
        }
        if (auto it = d.base_index.find(key); it != d.base_index.end() && it->is_number())
            base = it->get<int>();
        else if (!d.base_index.empty() && d.base_index.begin()->is_number())
            base = d.base_index.begin()->get<int>();
    }
    s.pieces.push_back(base);

    for (const auto& [slot, opt] : slots.items()) {
        // Base slots are skipped because the base row already covers them; adding their options
        // would draw those parts twice.
        if (!opt.is_string() || has(d.base_slots, slot) || has(hidden, slot) || opt == "none") continue;
        const std::string key = slot + "/" + opt.get<std::string>();
        if (auto it = d.option_index.find(key); it != d.option_index.end() && it->is_number())
            s.pieces.push_back(it->get<int>());
    }
    for (const auto& [gear, item] : obj(s.look, "items").items()) {
        // "gear_shield" looks up "gear/shield". Only the gear's name selects the row; the stored
        // option plays no part.
        const std::string key = "gear/" + (gear.rfind("gear_", 0) == 0 ? gear.substr(5) : gear);
        if (auto it = d.option_index.find(key); it != d.option_index.end() && it->is_number())
            s.pieces.push_back(it->get<int>());
    }
    // Runs before the range check below, so a bad twin index is dropped too.
    if (!obj(s.look, "glass").empty())
        for (int& p : s.pieces)
            if (auto t = k.rt.twin_of.find(p); t != k.rt.twin_of.end()) p = t->second;
    // Pieces the kind lacks (a bad index in the tables) are dropped rather than drawn wrongly.
    std::erase_if(s.pieces, [&](int p) { return p < 0 || p >= static_cast<int>(k.rt.rows.size()); });
    s.suffix = suffix_of(s);
    _dirty = true;
}

// Encodes the look as RGBA bytes. Texel 0 holds the skin index in red and the opacity in alpha;
// tint column i goes to texel 1 + i and its finish to texel 17 + i. Column 2, for example, fills
// bytes 12 to 15 and 76 to 79 of the row.
void CrowdRenderer::write_inst(int id) {
    const Slot& s = _slots[id];
    const KindRT& rt = _kinds[s.kind]->rt;
    uint8_t* px = &_look_px[size_t(id) * LOOK_TEXELS * 4];
    // Slot numbers are reused and looks change, so old values must go. Columns without a finish
    // rely on the zeros left here.
    std::fill(px, px + LOOK_TEXELS * 4, uint8_t(0));
    const auto& skins = rt.data->skins;
    const auto sk = std::find(skins.begin(), skins.end(), str(s.look, "skin"));
    // A skin the kind does not have falls back to index 0. The index is stored in one byte.
    px[0] = sk == skins.end() ? 0 : uint8_t(sk - skins.begin());
    const Json glass = obj(s.look, "glass");
    px[3] = byte_of(glass.empty() ? 1.0 : engine::json_num(glass, "o", 1.0));

    const Json tints = obj(s.look, "tints"), patterns = obj(s.look, "patterns"), rm = obj(s.look, "rm");
    // The finish texels start at 17 in a row of 32, so more than 15 columns would write into the
    // next slot's row.
    const int cols = std::min<int>(static_cast<int>(rt.tint_cols.size()), KindRT::MAX_TINT_COLUMNS);
    for (int i = 0; i < cols; i++) {
        const std::string& key = rt.tint_cols[i];
        std::string hex = str(tints, key);
        if (hex.empty()) {
            auto it = rt.extra_defaults.find(key);
            hex = it != rt.extra_defaults.end() ? it->second : "#ffffff";
        }
        const glm::vec4 c = engine::parse_hex_color(hex, glm::vec4(1.0f));
        uint8_t* t = px + (1 + i) * 4;
        t[0] = byte_of(c.r);
        t[1] = byte_of(c.g);
        t[2] = byte_of(c.b);
        t[3] = 255;
        const std::string pat = str(patterns, key, "solid");
        // The tint is part of the layer's identity: one pattern in two colours takes two layers.
        // hex_of brings different spellings of a colour to one form, and the "#" is cut here and
        // put back by pattern_layer.
        const int layer = pat.empty() || pat == "solid" ? 0 : pattern_layer(pat, hex_of(glm::vec3(c)).substr(1));
        uint8_t* f = px + (17 + i) * 4;
        f[0] = uint8_t(layer);
        if (auto it = rm.find(key); it != rm.end() && it->is_array() && it->size() >= 2 && (*it)[0].is_number() &&
                                    (*it)[1].is_number()) {
            f[1] = byte_of((*it)[0].get<double>());
            f[2] = byte_of((*it)[1].get<double>());
            // Alpha 255 marks a finish that was given, which tells a roughness and metalness of 0
            // from no finish at all.
            f[3] = 255;
        }
    }
    _look_changed = true;
}

// ---------------------------------------------------------------------------------------------
// Pattern layers

Loadout* CrowdRenderer::loadout() const {
    // Gives null while the renderer is outside the tree. Patterns then fall back to layer 0, and
    // police looks keep their default weapon colours.
    engine::SceneTree* tree = get_tree();
    if (!tree || !tree->root()) return nullptr;
    return dynamic_cast<Loadout*>(tree->root()->find_child("Loadout", false));
}

// Empties the array down to a white layer 0, the number write_inst uses for "solid". Layer numbers
// written earlier are void afterwards, so whoever calls this with characters alive must have their
// look rows written again.
void CrowdRenderer::reset_patterns() {
    _pattern_imgs.clear();
    _pattern_of.clear();
    engine::Image white(PATTERN_SIZE, PATTERN_SIZE);
    white.fill(glm::vec4(1.0f));
    _pattern_imgs.push_back(std::move(white));
    engine::TextureParams tp;
    tp.mipmaps = true;
    tp.repeat = true;
    _pattern_tex = engine::Texture::array_from_images(_pattern_imgs, tp);
    apply_material_settings();
}

// Returns the layer for a pattern in a colour, creating it on first use. Failures return 0 and are
// not cached, so the next write of the row tries again.
int CrowdRenderer::pattern_layer(const std::string& pattern, const std::string& colour) {
    const std::string key = pattern + "|" + colour;
    if (auto it = _pattern_of.find(key); it != _pattern_of.end()) return it->second;
    Loadout* svc = loadout();
    if (!svc) return 0;
    // The white layer counts towards MAX_PATTERNS, so 15 patterns fit and the next new one starts
    // the array over.
    if (static_cast<int>(_pattern_imgs.size()) >= MAX_PATTERNS) {
        reset_patterns();
        // The slot being written is queued too: its earlier columns may already hold layer numbers
        // from before the reset.
        for (int i = 0; i < static_cast<int>(_slots.size()); i++)
            if (_slots[i].alive) _pattern_queue.push_back(i);
    }
    engine::Image img = svc->pattern_image(pattern, "#" + colour, PATTERN_SIZE);
    if (img.empty()) return 0;
    // All layers of a texture array share one size and format, so odd images are converted and
    // resized first.
    if (img.format() != engine::ImageFormat::RGBA8) img = img.converted(engine::ImageFormat::RGBA8);
    if (img.width() != PATTERN_SIZE || img.height() != PATTERN_SIZE) img = resized(img, PATTERN_SIZE);
    const int layer = static_cast<int>(_pattern_imgs.size());
    _pattern_imgs.push_back(std::move(img));
    _pattern_of[key] = layer;
    engine::TextureParams tp;
    tp.mipmaps = true;
    tp.repeat = true;
    // The array is built again from all images for each new layer, which is why they are kept in
    // memory. The materials are updated straight after, as the texture is a new object.
    _pattern_tex = engine::Texture::array_from_images(_pattern_imgs, tp);
    apply_material_settings();
    return layer;
}

}  // namespace zk
