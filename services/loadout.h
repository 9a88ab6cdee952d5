#pragma once
// Loadout: the global service that holds the player's armory look: how the riot officers,
// their shields and weapons, the water-cannon truck and the drone are coloured and finished.
//
// - The look (`data`) is five groups of keys ("officer", "shield", "weapons", "truck", "drone");
//   colours are "#rrggbb" texts. It is stored whole under the save key "loadout" after every
//   change. A stored look is laid over DEFAULTS, so it always has every group and default key,
//   and keys it adds of its own are kept. A stored value that does not fit its key's meaning (a
//   colour that is no "#rrggbb", an overlong id, a flag that is no flag) loads as the default;
//   readers fall back for ids they do not know.
// - Two one-time migrations run on load, each marked in the save ("shield_v2", "officer_v2").
// - The armory's tables (finishes, weapon skins, palettes, themes, random schemes) live here,
//   and so do the camouflage pattern images and their texture cache.
#include <array>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "engine/gfx/image.h"
#include "engine/scene/node.h"
#include "meta/data/meta_data.h"
#include "sim/look_service.h"

namespace zk::engine {
class Texture;
}

namespace zk {

class Loadout : public engine::Node, public LookService {
  public:
    using Json = engine::Json;

    static constexpr std::array<std::string_view, 5> GROUPS{"officer", "shield", "weapons", "truck", "drone"};
    static constexpr int TEXTURE_CACHE_MAX = 80;  // more than this empties the cache

    // A paint finish: roughness r and metallic m of the painted materials.
    struct Finish {
        std::string_view id;
        TextRow n;
        double r = 0.7, m = 0.0;
    };
    // One painted part of a weapon skin; an empty colour means the part keeps its own material.
    struct SkinPart {
        std::string_view color;
        double metal = 0.0, rough = 0.0;
        std::string_view pattern;  // a pattern id covering the part, empty for none
        bool has() const { return !color.empty(); }
    };
    struct GunSkin {
        std::string_view id;
        TextRow n;
        SkinPart metal, wood;
    };
    struct BatonSkin {
        std::string_view id;
        TextRow n;
        SkinPart c;
    };
    struct Swatch {
        std::string_view id;
        std::span<const std::string_view> colors;
    };
    struct Theme {
        std::string_view id;
        TextRow n;
        Json v;  // a partial look laid over DEFAULTS
    };

    static constexpr const auto& PATTERNS = MetaData::PATTERNS;
    static const std::array<Finish, 4> FINISHES;
    static const std::array<GunSkin, 13> GUN_SKINS;
    static const std::array<BatonSkin, 9> BATON_SKINS;
    static const std::array<Swatch, 9> SWATCH;
    static const Json& DEFAULTS();
    static const std::vector<Theme>& THEMES();
    // Seven colour schemes of random looks: "o" officer, "s" shield colours, "w" weapon pairs,
    // "t" truck, "d" drone; a list value offers each entry with equal chance.
    static const Json& ARM_SCHEMES();

    Loadout();

    // Loads the stored look, runs the migrations and stores the result.
    void init();

    const Json& data() const override { return _data; }  // the battle dresses its officers in it
    // "group.key": the value, or null when the group or key is absent.
    Json get_path_value(std::string_view path) const;
    // Sets the key (a path without a dot is ignored), stores the look, emits changed.
    void set_path_value(std::string_view path, Json value);
    void set_data(const Json& look);
    void reset();
    void apply_theme(std::string_view id);
    Json random_loadout();
    void randomize_look();
    void commit();

    // base with each dictionary group of GROUPS in overlay copied over it, key by key.
    static Json merge(const Json& base, const Json& overlay);
    static const Finish& finish_of(std::string_view id);      // else "satin"
    static const GunSkin& gun_skin(std::string_view id);      // else "factory"
    static const BatonSkin& baton_skin(std::string_view id);  // else "factory"
    static const Swatch* swatch(std::string_view id);

    // A new pattern image (the caller may change it); base as a colour or as "#rrggbb" text.
    engine::Image pattern_image(std::string_view id, const glm::vec4& base, int size);
    engine::Image pattern_image(std::string_view id, std::string_view base_hex, int size);
    // The cached texture of that pattern, colour and size.
    std::shared_ptr<engine::Texture> pattern_texture(std::string_view id, const glm::vec4& base,
                                                     int size = 128);
    std::shared_ptr<engine::Texture> pattern_texture(std::string_view id, std::string_view base_hex,
                                                     int size = 128);
    size_t texture_cache_size() const { return _textures.size(); }

    engine::Rng& rng() { return _rng; }  // the random looks' source (seeded from entropy)

    engine::Signal<> changed;
    engine::Signal<> committed;

  private:
    void store();
    const engine::Image* picture(std::string_view id);

    Json _data;
    engine::Rng _rng;
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> _textures;
    std::map<std::string, std::optional<engine::Image>, std::less<>> _pictures;  // nullopt: missing
};

}  // namespace zk
