// The long soak: many seeded two-minute battles at the largest crowd with random scripted
// actions (see BattleSoak). Prints one line per failing battle (seed and actions, to replay it)
// and a summary; exits 1 when any battle failed.
//   battle_soak [--count=1000] [--seconds=120] [--first=1]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "sim/battle_soak.h"

namespace {

long arg(int argc, char** argv, std::string_view key, long fallback) {
    const std::string prefix = "--" + std::string(key) + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view a(argv[i]);
        if (a.substr(0, prefix.size()) == prefix) {
            char* end = nullptr;
            const long v = std::strtol(argv[i] + prefix.size(), &end, 10);
            if (end && *end == '\0' && v > 0) return v;
            std::fprintf(stderr, "battle_soak: %s wants a whole number above 0\n", prefix.c_str());
            std::exit(2);
        }
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const long count = arg(argc, argv, "count", 1000);
    const long seconds = arg(argc, argv, "seconds", 120);
    const long first = arg(argc, argv, "first", 1);
    zk::engine::set_log_sink([](std::string_view) {});
    long failed = 0;
    for (long i = 0; i < count; ++i) {
        const zk::SoakResult r = zk::BattleSoak::run(static_cast<uint64_t>(first + i), static_cast<double>(seconds));
        if (!r.ok()) {
            ++failed;
            std::printf("FAIL seed=%llu nan=%d walled=%d moods_finite=%d actions=%s\n",
                        static_cast<unsigned long long>(r.seed), r.nan, r.walled, r.moods_finite, r.actions.c_str());
            std::fflush(stdout);
        }
    }
    std::printf("battle_soak: %ld battles of %ld s, %ld failed\n", count, seconds, failed);
    return failed ? 1 : 0;
}
