/*
 * Builds canvas materials as plain name and source text; nothing is compiled here, so a mistake in
 * the source shows up only when CanvasRenderer first draws with it.
 */
#include "engine/gfx/canvas_material.h"

#include "engine/core/log.h"
#include "engine/gfx/shader.h"

namespace zk::engine {

std::shared_ptr<CanvasMaterial> CanvasMaterial::make(std::string name, std::string source) {
    auto m = std::make_shared<CanvasMaterial>();
    m->_name = std::move(name);
    m->_source = std::move(source);
    return m;
}

std::shared_ptr<CanvasMaterial> CanvasMaterial::load(const std::string& path) {
    auto text = Shader::read_file(path);
    if (!text) {
        log_text("CANVAS: shader file missing: " + path);
        return nullptr;
    }
    return make(path, std::move(*text));
}

// Built on the first call and shared by every caller, so a parameter set on it affects everything
// drawn with it.
const std::shared_ptr<CanvasMaterial>& CanvasMaterial::greyscale() {
    static const auto m = make("greyscale", R"(
vec4 canvas_shade(vec4 color, vec2 uv) {
    float g = dot(color.rgb, vec3(0.2126, 0.7152, 0.0722));  // Rec. 709 luminance
    return vec4(vec3(g), color.a);
}
)");
    return m;
}

}  // namespace zk::engine
