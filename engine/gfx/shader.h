#pragma once
// Shaders of the game: one text for both stages. A source may start with a render-mode line
// ("render_mode cull_back, blend_alpha;"), carry #define lines and #include "path" lines
// (read from the shader roots; "zk/lighting.glsl" is built in), and holds GLSL for both
// stages under #ifdef ZK_VERTEX / #ifdef ZK_FRAGMENT, each with its own main(). The renderer
// prepends the standard inputs (attributes, camera, instance data) to each stage.
//
// Render modes: cull_back (default), cull_none, cull_front, depth_write_off, depth_test_off,
// blend_alpha, blend_add, blend_premul, unshaded, shadows_off.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/gfx_types.h"

namespace zk::engine {

struct RenderModes {
    CullMode cull = CullMode::Back;
    bool depth_write = true;
    bool depth_test = true;
    BlendMode blend = BlendMode::None;
    bool unshaded = false;
    bool cast_shadows = true;
    bool transparent() const { return blend != BlendMode::None; }
};

struct UniformDecl {
    std::string name;
    std::string type;  // GLSL type: "float", "vec4", "sampler2D", "sampler2DArray" ...
    int array = 0;     // 0: not an array
};

class Shader {
public:
    // Expands includes and reads the render-mode line; errors are kept in error().
    explicit Shader(std::string source);

    const std::string& source() const { return _source; }  // as given
    const std::string& code() const { return _code; }      // includes expanded, render-mode line removed
    const RenderModes& modes() const { return _modes; }
    const std::vector<UniformDecl>& uniforms() const { return _uniforms; }
    const UniformDecl* find_uniform(const std::string& name) const;
    const std::string& error() const { return _error; }

    // The text of a variant: the render-mode line, one #define per name, then the include.
    static std::string assemble(const std::string& render_mode_line, const std::vector<std::string>& defines,
                                const std::string& include_path);
    // Shaders by source text, shared process-wide: a source made once is never made again.
    static std::shared_ptr<Shader> cached(const std::string& source);
    static size_t cache_size();
    // Reads a shader file through the roots; nullptr (and a log line) when missing.
    static std::shared_ptr<Shader> load(const std::string& path);

    // Where #include and load look: each root is tried in order, then the path as given.
    static void set_roots(std::vector<std::string> roots);
    static std::optional<std::string> read_file(const std::string& path);

private:
    void parse_modes(const std::string& line);
    bool expand(const std::string& text, int depth, std::string& out);
    void scan_uniforms();

    std::string _source, _code, _error;
    RenderModes _modes;
    std::vector<UniformDecl> _uniforms;
};

}  // namespace zk::engine
