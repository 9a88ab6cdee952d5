#pragma once
// PerfProbe: per-tag timing shared by everything that times its per-frame work ("crowd",
// "district", "fires", "sfx", "drawbox"). The device service's log reads it out every 2 s.
#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

class PerfProbe {
public:
    // Adds usec microseconds to the tag's sum and counts one call.
    static void add(std::string_view tag, int64_t usec);
    // "tag=ms_per_frame(calls) " for each tag in order of first use, ms per frame with two
    // decimals over max(1, frames); then clears every sum and count (tags keep their order).
    static std::string dump(int frames);
};

// Times a scope and adds it to the tag when it ends.
class PerfScope {
public:
    explicit PerfScope(std::string_view tag);
    ~PerfScope();
    PerfScope(const PerfScope&) = delete;
    PerfScope& operator=(const PerfScope&) = delete;

private:
    std::string_view _tag;
    int64_t _start;
};

}  // namespace zk
