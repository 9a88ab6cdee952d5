#pragma once
// The game package: paths relative to the content folder ("assets/gen/world/kit_info.json",
// "world/shaders/city.glsl", "scenes/home.json"), a cache of decoded images and texts, and an
// existence test. The game reads one content folder; tests may set several roots, tried in order.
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
    // The environment variable that names a content folder in place of the program's own.
    static constexpr const char* CONTENT_ENV = "ZARMOUK_CONTENT";

    static void set_roots(std::vector<std::string> roots);
    static std::vector<std::string> roots();
    // The content folder of a program at program_path: override when it is set and not empty
    // (the ZARMOUK_CONTENT environment variable of a developer), else the content folder beside
    // the program, "../share/zarmouk" from its folder: an install prefix's layout, which the
    // build tree mirrors. nullopt when that folder does not exist. Never depends on the working
    // folder or on where the sources are.
    static std::optional<std::string> locate_content(const std::string& program_path, const char* override);
    // Makes the running program's content folder the only root (also for the shader loader).
    // False, with the place it looked in written to looked_in, when there is none.
    static bool use_program_content(std::string* looked_in = nullptr);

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
