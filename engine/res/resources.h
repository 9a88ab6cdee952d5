#pragma once
// The game package: paths relative to the assets roots ("assets/gen/world/kit_info.json",
// "world/shaders/city.glsl"), a cache of decoded images and texts, and an existence test.
// Roots are tried nearest first (the build tree's generated content, then the source tree).
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/image.h"

namespace zk::engine {

class Resources {
public:
    static void set_roots(std::vector<std::string> roots);
    static std::vector<std::string> roots();
    // Every folder from the program's own up to the file-system root that holds an "assets"
    // folder, nearest first; also hands them to the shader loader.
    static void find_roots(const std::string& program_path);
    // The same from the running program's own path (or the working folder when unknown).
    static void find_roots_for_program();

    // The file a package path names, or nullopt when no root holds it. Absolute paths and
    // paths that climb out with ".." are refused.
    static std::optional<std::string> resolve(const std::string& rel);
    static bool exists(const std::string& rel) { return resolve(rel).has_value(); }

    // Loaded once and kept; nullptr (one log line) when missing or unreadable.
    static std::shared_ptr<const std::string> text(const std::string& rel);
    static std::shared_ptr<const Image> image(const std::string& rel);
    static void clear_cache();

private:
    static std::mutex& mutex();
};

}  // namespace zk::engine
