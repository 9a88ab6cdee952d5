/*
 * Holds the armory look as JSON and turns its pattern ids into images and textures. init() lays
 * the stored look over the defaults, repairs it, migrates it and saves it. Later changes pass
 * through set_path_value() or set_data(), which store first and then emit changed; reset(),
 * apply_theme() and randomize_look() all build a whole look and hand it to set_data(). Pattern
 * textures are made from pattern_image() and kept by id, colour and size, while prepared pictures
 * have a cache of their own.
 */
#include "services/loadout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/gfx/texture.h"
#include "engine/res/resources.h"
#include "engine/ui/rich_label.h"
#include "services/camo_painter.h"
#include "services/save.h"
#include "services/service_lookup.h"

namespace zk {

using Json = engine::Json;

namespace {

// The (group, key) of "group.key"; nullopt without a dot.
std::optional<std::pair<std::string, std::string>> split_path(std::string_view path) {
    // Splits at the first dot only, so "a.b.c" gives the group "a" and the key "b.c".
    const size_t dot = path.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return std::make_pair(std::string(path.substr(0, dot)), std::string(path.substr(dot + 1)));
}

// A list offers each entry with equal chance; a single value is always taken.
Json pick(const Json& v, engine::Rng& rng) {
    if (!v.is_array()) return v;
    // An empty list must leave here, as the draw below would ask for an index from 0 to -1.
    if (v.empty()) return nullptr;
    return v[static_cast<size_t>(rng.randi_range(0, static_cast<int>(v.size()) - 1))];
}

// The look's group as a dictionary, made one when a caller stored something else there (looks
// are not validated, but writing into them must not fail).
Json& group_of(Json& look, std::string_view name) {
    if (!look.is_object()) look = Json::object();
    Json& g = look[std::string(name)];
    if (!g.is_object()) g = Json::object();
    return g;
}

void replace_exact(Json& group, const char* key, const char* from, const char* to) {
    // contains() comes first because indexing a missing key would insert a null entry into the
    // group.
    if (group.contains(key) && group[key] == from) group[key] = to;
}

std::string hex6(const glm::vec4& c) {
    const auto ch = [](float v) {
        // Clamps before scaling, then rounds: (1, 0.5, 0) gives 255, 128, 0 and so "ff8000",
        // without a leading #.
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", ch(c.r), ch(c.g), ch(c.b));
    return buf;
}

bool is_colour(const Json& v) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    return s.size() == 7 && s[0] == '#' &&
           std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Stored values held to what their key means: a colour key keeps a colour, an id key a short
// word, a flag a flag; anything else (a damaged or hostile save) goes back to the default.
void clamp_to_defaults(Json& look) {
    constexpr size_t ID_MAX = 32;
    for (const auto& [group, keys] : Loadout::DEFAULTS().items()) {
        Json& g = group_of(look, group);
        for (const auto& [key, def] : keys.items()) {
            auto it = g.find(key);
            if (it == g.end()) continue;
            // The colour test must come first, because a colour default is a string too: a stripe
            // stored as "red" would otherwise pass as a short id instead of returning to
            // "#0a2a8a".
            const bool ok = is_colour(def)      ? is_colour(*it)
                            : def.is_string()   ? it->is_string() && it->get_ref<const std::string&>().size() <= ID_MAX
                            : def.is_boolean()  ? it->is_boolean()
                                                : true;
            if (!ok) *it = def;
        }
    }
}

glm::vec4 color_of(std::string_view hex) {
    return engine::parse_hex_color(hex, glm::vec4(0, 0, 0, 1));
}

}  // namespace

Loadout::Loadout() : engine::Node("Loadout"), _data(DEFAULTS()) {
    _rng.randomize();
}

void Loadout::init() {
    Save* save = find_service<Save>(get_tree(), "Save");
    _data = merge(DEFAULTS(), save ? save->getv("loadout") : Json());
    clamp_to_defaults(_data);
    // Only a stored true counts as done. Without a save service both migrations run, but find
    // nothing to replace in the plain defaults.
    const auto marked = [&](const char* key) { return save && save->getv(key) == true; };
    // Clear shields were shown solid before they could be chosen.
    if (!marked("shield_v2")) {
        replace_exact(group_of(_data, "shield"), "material", "clear", "solid");
        // Marked even when nothing was replaced, so that a "clear" chosen later survives the next
        // load.
        if (save) save->setv("shield_v2", true);
    }
    // The officers' old default colours move to the new ones (exact texts only).
    if (!marked("officer_v2")) {
        // The mark matters here as well: "#1b1f24" is still offered by the cloth palette and one
        // random scheme, and a second run would recolour a uniform chosen on purpose.
        Json& o = group_of(_data, "officer");
        replace_exact(o, "uniform", "#1b1f24", "#1f2a40");
        replace_exact(o, "pants", "#1b1f24", "#1f2a40");
        replace_exact(o, "armor", "#111417", "#17191c");
        replace_exact(o, "helmet", "#0e1114", "#141619");
        if (save) save->setv("officer_v2", true);
    }
    store();
}

// Only groups named in GROUPS are taken from the overlay, and a group that is no dictionary is
// skipped. An overlay with just a shield colour of "#5b4a32" over DEFAULTS keeps the shape "rect"
// and the material "solid".
Json Loadout::merge(const Json& base, const Json& overlay) {
    Json out = base.is_object() ? base : Json::object();
    if (!overlay.is_object()) return out;
    for (std::string_view g : GROUPS) {
        const auto it = overlay.find(g);
        if (it == overlay.end() || !it->is_object()) continue;
        Json& into = out[std::string(g)];
        if (!into.is_object()) into = Json::object();
        for (const auto& [k, v] : it->items()) into[k] = v;
    }
    return out;
}

void Loadout::store() {
    if (Save* save = find_service<Save>(get_tree(), "Save")) save->setv("loadout", _data);
}

Json Loadout::get_path_value(std::string_view path) const {
    const auto p = split_path(path);
    if (!p) return nullptr;
    const auto g = _data.find(p->first);
    if (g == _data.end() || !g->is_object()) return nullptr;
    const auto k = g->find(p->second);
    return k == g->end() ? Json() : *k;
}

void Loadout::set_path_value(std::string_view path, Json value) {
    const auto p = split_path(path);
    if (!p) return;
    // The group is created if absent and the value is taken as given; clamp_to_defaults() checks
    // it only when the look is next loaded.
    group_of(_data, p->first)[p->second] = std::move(value);
    store();
    changed.emit();
}

void Loadout::set_data(const Json& look) {
    _data = look;
    store();
    changed.emit();
}

void Loadout::reset() {
    set_data(DEFAULTS());
}

void Loadout::apply_theme(std::string_view id) {
    for (const Theme& t : THEMES())
        if (t.id == id) {
            // Starts from DEFAULTS, not the current look, so nothing of an earlier theme lingers:
            // after "parade", choosing "navy" puts the visor back to "down". An unknown id leaves
            // the look alone and emits nothing.
            set_data(merge(DEFAULTS(), t.v));
            return;
        }
}

Json Loadout::random_loadout() {
    // Works on a copy, so nothing is stored or emitted here. Keys the schemes leave out, such as
    // the visor or the drone's scan colour, keep their current values.
    Json look = _data;
    const Json& schemes = ARM_SCHEMES();
    const Json& sc = schemes[static_cast<size_t>(_rng.randi_range(0, static_cast<int>(schemes.size()) - 1))];
    // Officer keys, then the mask: a patterned top lends its pattern to the mask 40 % of the time.
    Json& o = group_of(look, "officer");
    for (const auto& [k, v] : sc["o"].items()) o[k] = pick(v, _rng);
    // Must follow the loop above, which has just picked the officer's pattern.
    const bool patterned = o.contains("pattern") && o["pattern"] != "solid";
    o["maskPattern"] = patterned && _rng.randf() < 0.4 ? o["pattern"] : Json("solid");
    Json& s = group_of(look, "shield");
    s["color"] = pick(sc["s"], _rng);
    // Shape and material are drawn independently of the scheme and of each other, so a solid
    // rectangle comes up in about 4 of 9 looks and a round smoke shield in 1 of 9.
    s["shape"] = _rng.randf() < 2.0 / 3.0 ? "rect" : "round";
    s["material"] = _rng.randf() < 2.0 / 3.0 ? "solid" : "smoke";
    const Json w = pick(sc["w"], _rng);
    group_of(look, "weapons")["shotgun"] = w[0];
    group_of(look, "weapons")["baton"] = w[1];
    for (const auto& [k, v] : sc["t"].items()) group_of(look, "truck")[k] = pick(v, _rng);
    for (const auto& [k, v] : sc["d"].items()) group_of(look, "drone")[k] = pick(v, _rng);
    // The schemes carry no drone pattern, so without this line the copied look's pattern would
    // stay.
    group_of(look, "drone")["pattern"] = "solid";
    return look;
}

void Loadout::randomize_look() {
    set_data(random_loadout());
}

void Loadout::commit() {
    committed.emit();
}

const Loadout::Finish& Loadout::finish_of(std::string_view id) {
    for (const Finish& f : FINISHES)
        if (f.id == id) return f;
    // The fallback is found by position: "satin" has to remain the second row of FINISHES.
    return FINISHES[1];
}

const Loadout::GunSkin& Loadout::gun_skin(std::string_view id) {
    for (const GunSkin& s : GUN_SKINS)
        if (s.id == id) return s;
    return GUN_SKINS[0];
}

const Loadout::BatonSkin& Loadout::baton_skin(std::string_view id) {
    for (const BatonSkin& s : BATON_SKINS)
        if (s.id == id) return s;
    return BATON_SKINS[0];
}

const Loadout::Swatch* Loadout::swatch(std::string_view id) {
    for (const Swatch& s : SWATCH)
        if (s.id == id) return &s;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Camouflage patterns

// A picture pattern's prepared picture, loaded once; a missing one is not looked for again.
const engine::Image* Loadout::picture(std::string_view id) {
    auto it = _pictures.find(id);
    if (it == _pictures.end()) {
        std::optional<engine::Image> pic;
        if (auto path = engine::Resources::resolve(CamoPainter::picture_path(id))) {
            const engine::Image raw = engine::Image::load(*path);
            if (!raw.empty()) pic = CamoPainter::prepare_picture(raw);
        }
        // A failed lookup is stored too, as nullopt. Entries are never removed and map nodes do
        // not move, so the returned pointer lasts as long as this object.
        it = _pictures.emplace(std::string(id), std::move(pic)).first;
    }
    return it->second ? &*it->second : nullptr;
}

engine::Image Loadout::pattern_image(std::string_view id, const glm::vec4& base, int size) {
    return CamoPainter::draw(id, base, size, CamoPainter::is_picture(id) ? picture(id) : nullptr);
}

engine::Image Loadout::pattern_image(std::string_view id, std::string_view base_hex, int size) {
    return pattern_image(id, color_of(base_hex), size);
}

std::shared_ptr<engine::Texture> Loadout::pattern_texture(std::string_view id, const glm::vec4& base,
                                                          int size) {
    // For example "tiger_ff8000_128"; the hex overload converts its text first and so shares these
    // entries.
    std::string key = std::string(id) + "_" + hex6(base) + "_" + std::to_string(size);
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    engine::TextureParams params;
    params.repeat = true;  // patterns tile
    auto tex = engine::Texture::from_image(pattern_image(id, base, size), params);
    // A crude bound on memory: past the limit the whole cache starts over.
    if (_textures.size() > TEXTURE_CACHE_MAX) _textures.clear();
    // With 80 textures the next one makes 81; the one after that finds 81, clears the map and is
    // left as its only entry. Textures still held elsewhere live on through their shared pointers.
    _textures.emplace(std::move(key), tex);
    return tex;
}

std::shared_ptr<engine::Texture> Loadout::pattern_texture(std::string_view id, std::string_view base_hex,
                                                          int size) {
    return pattern_texture(id, color_of(base_hex), size);
}

}  // namespace zk
