/*
 * Turns package paths into files under a list of content roots and keeps the decoded texts and
 * images in two maps shared by the whole program. A lookup tries the map, then resolve() walks the
 * roots, and the loaded result is stored under its package path. One mutex guards the roots and
 * both maps, but it is not held while files are read. Roots have to be set first, since nothing
 * resolves without them.
 */
#include "engine/res/resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/gfx/shader.h"

namespace zk::engine {

namespace fs = std::filesystem;

namespace {

std::vector<std::string>& root_list() {
    static std::vector<std::string> r;
    return r;
}
std::map<std::string, std::shared_ptr<const std::string>>& texts() {
    static std::map<std::string, std::shared_ptr<const std::string>> m;
    return m;
}
std::map<std::string, std::shared_ptr<const Image>>& images() {
    static std::map<std::string, std::shared_ptr<const Image>> m;
    return m;
}

// Compares whole path components, so "a/../b" is refused even though it stays inside the root,
// while "a..b/c" passes.
bool safe(const std::string& rel) {
    if (rel.empty()) return false;
    const fs::path p(rel);
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::mutex& Resources::mutex() {
    static std::mutex m;
    return m;
}

void Resources::set_roots(std::vector<std::string> roots) {
    {
        std::lock_guard<std::mutex> lock(mutex());
        root_list() = roots;
    }
    // The list is copied above and moved here, so this step has to come last.
    Shader::set_roots(std::move(roots));
}

std::vector<std::string> Resources::roots() {
    std::lock_guard<std::mutex> lock(mutex());
    return root_list();
}

std::optional<std::string> Resources::locate_content(const std::string& program_path, const char* override) {
    std::error_code ec;
    // A non-empty override decides alone: if it is not a folder the result is nullopt, without
    // falling back to the program's own content.
    if (override && *override) {
        const fs::path dir = fs::weakly_canonical(fs::absolute(override, ec), ec);
        if (fs::is_directory(dir, ec)) return dir.string();
        return std::nullopt;
    }
    const fs::path exe = fs::weakly_canonical(fs::absolute(program_path, ec), ec);
    const fs::path dir = fs::weakly_canonical(exe.parent_path() / ".." / ZK_CONTENT_SUBDIR, ec);
    if (ec || !fs::is_directory(dir, ec)) return std::nullopt;
    return dir.string();
}

bool Resources::use_program_content(std::string* looked_in) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const std::string program = ec ? std::string("zarmouk") : self.string();
    const char* override = std::getenv(CONTENT_ENV);
    const std::optional<std::string> dir = locate_content(program, override);
    set_roots(dir ? std::vector<std::string>{*dir} : std::vector<std::string>{});
    if (!dir && looked_in) {
        const fs::path beside = fs::absolute(program, ec).parent_path() / ".." / ZK_CONTENT_SUBDIR;
        *looked_in = override && *override ? std::string(override) + " (from " + CONTENT_ENV + ")"
                                           : beside.lexically_normal().string();
    }
    return dir.has_value();
}

std::optional<std::string> Resources::resolve(const std::string& rel) {
    if (!safe(rel)) return std::nullopt;
    std::error_code ec;
    for (const std::string& r : roots()) {
        const fs::path p = fs::path(r) / rel;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::shared_ptr<const std::string> Resources::text(const std::string& rel) {
    {
        std::lock_guard<std::mutex> lock(mutex());
        auto it = texts().find(rel);
        if (it != texts().end()) return it->second;
    }
    // resolve() takes the same non-recursive mutex through roots(), so the lock above must be
    // released by now.
    auto path = resolve(rel);
    std::shared_ptr<const std::string> out;
    if (path) {
        std::ifstream f(*path, std::ios::binary);
        std::ostringstream ss;
        ss << f.rdbuf();
        // Tests f and not ss: a failed open leaves f in error, while an empty file sets failure
        // only on ss and so counts as a loaded, empty text.
        if (f || f.eof()) out = std::make_shared<const std::string>(ss.str());
    }
    if (!out) {
        log_line("GAMELOG", strf("resource_missing path=\"%s\"", rel.c_str()));
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex());
    // Two threads may have read the same file at once; emplace keeps the first entry, so both
    // return the same object.
    return texts().emplace(rel, out).first->second;
}

std::shared_ptr<const Image> Resources::image(const std::string& rel) {
    {
        std::lock_guard<std::mutex> lock(mutex());
        auto it = images().find(rel);
        if (it != images().end()) return it->second;
    }
    auto path = resolve(rel);
    std::shared_ptr<const Image> out;
    if (path) {
        Image img = Image::load(*path);
        if (!img.empty()) out = std::make_shared<const Image>(std::move(img));
    }
    if (!out) {
        log_line("GAMELOG", strf("image_missing path=\"%s\"", rel.c_str()));
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex());
    return images().emplace(rel, out).first->second;
}

// Entries are keyed by package path alone, so those loaded under earlier roots are returned until
// this runs. Pointers already handed out stay valid through shared ownership.
void Resources::clear_cache() {
    std::lock_guard<std::mutex> lock(mutex());
    texts().clear();
    images().clear();
}

}  // namespace zk::engine
