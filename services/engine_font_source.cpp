/*
 * Turns font descriptions into engine fonts, loading a file once and deriving further weights from
 * that first face.
 */
#include "services/engine_font_source.h"

#include <vector>

#include "engine/core/user_files.h"

namespace zk {

bool EngineFontSource::has_file(const std::string& path) const {
    return engine::file_exists(full(path));
}

std::shared_ptr<engine::Font> EngineFontSource::build(const FontDesc& desc) {
    std::shared_ptr<engine::FontFace> face;
    const float weight = static_cast<float>(desc.weight);
    if (auto it = _faces.find(desc.file); it != _faces.end()) {
        // If 400 was loaded first, a request for 700 derives a face from it; the map keeps the 400
        // one.
        face = it->second->weight() == weight ? it->second : it->second->at_weight(weight);
    } else {
        face = engine::FontFace::load(full(desc.file), weight);
        // A failed load is not stored, so the next build tries the file again.
        if (face) _faces.emplace(desc.file, face);
    }
    if (!face) return nullptr;
    auto font = engine::Font::make(std::move(face), static_cast<float>(desc.spacing));
    std::vector<std::shared_ptr<engine::Font>> fallbacks;
    // Fallbacks without a platform font are skipped; the rest keep their order.
    for (const FontRef& fb : desc.fallbacks)
        if (auto f = font_of(fb)) fallbacks.push_back(std::move(f));
    font->set_fallbacks(std::move(fallbacks));
    return font;
}

}  // namespace zk
