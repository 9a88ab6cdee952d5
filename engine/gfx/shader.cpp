/*
 * Turns one shader text into GLSL plus the facts the renderer needs about it. Construction runs in
 * a fixed order: includes are pasted in recursively, the render-mode line is taken out of the
 * result, and the uniform scan reads what is left. Problems gather in an error string instead of
 * stopping the work, so a Shader exists even for a broken source. Finished shaders and the include
 * roots are process-wide statics behind one mutex.
 */
#include "engine/gfx/shader.h"

#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>

#include "engine/core/log.h"
#include "engine/gfx/builtin_shaders.h"

namespace zk::engine {

namespace {

std::vector<std::string>& roots() {
    static std::vector<std::string> r;
    return r;
}

std::mutex& cache_mutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, std::shared_ptr<Shader>>& cache() {
    static std::map<std::string, std::shared_ptr<Shader>> c;
    return c;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Ends the recursion of a file that includes itself. The source is depth 0, so eight nested files
// are expanded and an #include inside the eighth is refused.
constexpr int MAX_INCLUDE_DEPTH = 8;

}  // namespace

Shader::Shader(std::string source) : _source(std::move(source)) {
    std::string expanded;
    expand(_source, 0, expanded);
    // The render-mode line may come from the source itself or from an included file; the
    // first one wins and is removed from the GLSL.
    std::istringstream in(expanded);
    std::string line;
    bool have_modes = false;
    while (std::getline(in, line)) {
        const std::string t = trim(line);
        // The name must end after its 11 letters, so a longer identifier such as render_mode2
        // stays in the GLSL. Later render-mode lines are dropped too, without being parsed.
        if (t.rfind("render_mode", 0) == 0 && (t.size() == 11 || t[11] == ' ' || t[11] == '\t')) {
            if (!have_modes) parse_modes(t.substr(11));
            have_modes = true;
            // An empty line takes its place, so the lines after it keep their numbers within the
            // expanded text.
            _code += "\n";
            continue;
        }
        _code += line;
        _code += "\n";
    }
    scan_uniforms();
}

// With separators turned into spaces, " cull_none, blend_add;" reads as two words. They apply from
// left to right, so the last of two cull modes stands. An unknown word is noted in _error and the
// others still take effect.
void Shader::parse_modes(const std::string& line) {
    std::string s = line;
    for (char& c : s)
        if (c == ',' || c == ';') c = ' ';
    std::istringstream in(s);
    std::string w;
    while (in >> w) {
        if (w == "cull_back") _modes.cull = CullMode::Back;
        else if (w == "cull_none" || w == "cull_disabled") _modes.cull = CullMode::None;
        else if (w == "cull_front") _modes.cull = CullMode::Front;
        else if (w == "depth_write_off") _modes.depth_write = false;
        else if (w == "depth_write_on") _modes.depth_write = true;
        else if (w == "depth_test_off") _modes.depth_test = false;
        else if (w == "blend_alpha" || w == "blend_mix") _modes.blend = BlendMode::Alpha;
        else if (w == "blend_add") _modes.blend = BlendMode::Additive;
        else if (w == "blend_premul") _modes.blend = BlendMode::Premultiplied;
        else if (w == "unshaded") _modes.unshaded = true;
        else if (w == "shadows_off") _modes.cast_shadows = false;
        else _error += "unknown render mode '" + w + "'\n";
    }
}

// Works on plain text before any preprocessing: an #include inside an inactive #ifdef is still
// pasted, and a file included twice appears twice. The result covers every error noted so far, not
// just those of this call.
bool Shader::expand(const std::string& text, int depth, std::string& out) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::string t = trim(line);
        if (t.rfind("#include", 0) == 0) {
            const size_t a = t.find('"'), b = t.rfind('"');
            // With a lone quote mark both searches stop at the same place, so b <= a also rejects
            // an unclosed path.
            if (a == std::string::npos || b <= a) {
                _error += "bad include: " + t + "\n";
                continue;
            }
            const std::string path = t.substr(a + 1, b - a - 1);
            if (depth >= MAX_INCLUDE_DEPTH) {
                _error += "includes nested too deep at " + path + "\n";
                continue;
            }
            auto body = read_file(path);
            if (!body) {
                _error += "missing include " + path + "\n";
                log_line("DEVICE", strf("shader_include_missing path=\"%s\"", path.c_str()));
                continue;
            }
            expand(*body, depth + 1, out);
            continue;
        }
        out += line;
        out += "\n";
    }
    return _error.empty();
}

void Shader::scan_uniforms() {
    // "uniform highp vec4 tint[4];" gives type vec4, name tint and array 4; the precision word is
    // skipped.
    static const std::regex re(R"(\buniform\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*;)");
    for (auto it = std::sregex_iterator(_code.begin(), _code.end(), re); it != std::sregex_iterator(); ++it) {
        UniformDecl d;
        d.type = (*it)[1];
        d.name = (*it)[2];
        d.array = (*it)[3].matched ? std::stoi((*it)[3]) : 0;
        // Both stages share this text, so a uniform may be declared in each; the first declaration
        // is kept.
        if (!find_uniform(d.name)) _uniforms.push_back(d);
    }
}

const UniformDecl* Shader::find_uniform(const std::string& name) const {
    for (const UniformDecl& d : _uniforms)
        if (d.name == name) return &d;
    return nullptr;
}

// The defines must come before the include, whose #ifdef lines depend on them. Their order is part
// of the text and so of the cache key: the same names in another order make a separate shader.
std::string Shader::assemble(const std::string& render_mode_line, const std::vector<std::string>& defines,
                             const std::string& include_path) {
    std::string s;
    if (!render_mode_line.empty()) s += render_mode_line + "\n";
    for (const std::string& d : defines) s += "#define " + d + "\n";
    s += "#include \"" + include_path + "\"\n";
    return s;
}

// The key is the text before expansion, so an existing entry is returned as it is even if the
// roots or an included file have changed since.
std::shared_ptr<Shader> Shader::cached(const std::string& source) {
    {
        std::lock_guard<std::mutex> lock(cache_mutex());
        auto it = cache().find(source);
        if (it != cache().end()) return it->second;
    }
    // Made outside the lock: expanding an include from the roots takes the same lock.
    auto s = std::make_shared<Shader>(source);
    std::lock_guard<std::mutex> lock(cache_mutex());
    // If another thread stored the same source meanwhile, emplace keeps that entry and this copy
    // is dropped, so all callers share one object.
    return cache().emplace(source, s).first->second;
}

size_t Shader::cache_size() {
    std::lock_guard<std::mutex> lock(cache_mutex());
    return cache().size();
}

std::shared_ptr<Shader> Shader::load(const std::string& path) {
    auto text = read_file(path);
    if (!text) {
        log_line("DEVICE", strf("shader_missing path=\"%s\"", path.c_str()));
        return nullptr;
    }
    return cached(*text);
}

void Shader::set_roots(std::vector<std::string> r) {
    std::lock_guard<std::mutex> lock(cache_mutex());
    roots() = std::move(r);
}

// Built-in texts come first, so a file on disk cannot replace one. The roots are copied under the
// lock and the files read outside it; a caller must not hold cache_mutex(), which is not
// recursive.
std::optional<std::string> Shader::read_file(const std::string& path) {
    if (auto b = builtin_shader(path)) return b;
    std::vector<std::string> rs;
    {
        std::lock_guard<std::mutex> lock(cache_mutex());
        rs = roots();
    }
    rs.push_back("");
    for (const std::string& r : rs) {
        std::ifstream f(r.empty() ? path : r + "/" + path, std::ios::binary);
        if (!f) continue;
        std::ostringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    return std::nullopt;
}

}  // namespace zk::engine
