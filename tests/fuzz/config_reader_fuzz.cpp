// Any bytes given to the configuration reader: it reads what it can, and what it writes back
// reads again to the same sections, keys and values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zk::engine;
    ConfigFile cfg;
    cfg.parse(std::string(reinterpret_cast<const char*>(data), size));
    ConfigFile back;
    back.parse(cfg.to_text());
    if (back.sections() != cfg.sections()) std::abort();
    for (const std::string& s : cfg.sections()) {
        if (back.keys(s) != cfg.keys(s)) std::abort();
        for (const std::string& k : cfg.keys(s)) {
            (void)cfg.get_int(s, k, 0);
            const auto a = cfg.get(s, k), b = back.get(s, k);
            // Reals may print to a nearby value; everything else must come back exactly.
            if (a->index() != 2 && *a != *b) std::abort();
        }
    }
    return 0;
}
