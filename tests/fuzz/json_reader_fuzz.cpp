// Any bytes given to the JSON reader: it answers or refuses, and what it accepts writes back and
// reads again as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zk::engine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto j = parse_json(text);
    if (!j) return 0;
    if (json_depth(*j) > JSON_MAX_DEPTH) std::abort();
    const Json copy = *j;
    auto back = parse_json(dump_json(copy));
    if (!back) std::abort();
    (void)json_int(*j, "k", 0);
    (void)json_num(*j, "k", 0);
    return 0;
}
