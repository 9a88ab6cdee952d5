/*
 * Sums microseconds and calls per tag in one process-wide list and prints them as per-frame
 * averages. A PerfScope reads the clock when it is made and again when it dies, and hands the
 * difference to PerfProbe::add. PerfProbe::dump prints the list and zeroes it for the next window.
 */
#include "services/perf_probe.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace zk {

namespace {
struct Entry {
    std::string tag;
    int64_t usec = 0;
    int64_t calls = 0;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}
int64_t now_usec() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void PerfProbe::add(std::string_view tag, int64_t usec) {
    for (Entry& e : entries())
        if (e.tag == tag) {
            e.usec += usec;
            ++e.calls;
            return;
        }
    entries().push_back(Entry{std::string(tag), usec, 1});
}

std::string PerfProbe::dump(int frames) {
    const double n = frames < 1 ? 1.0 : frames;
    std::string out;
    char buf[64];
    for (Entry& e : entries()) {
        if (e.calls == 0) continue;  // not used in this window
        // Microseconds to milliseconds, then per frame: 30000 over 60 frames gives 0.50.
        std::snprintf(buf, sizeof buf, "=%.2f(%lld) ", static_cast<double>(e.usec) / 1000.0 / n,
                      static_cast<long long>(e.calls));
        out += e.tag;
        out += buf;
        e.usec = 0;
        e.calls = 0;
    }
    return out;
}

// Only a view of the tag is kept, so its text must outlive the scope; string literals do.
PerfScope::PerfScope(std::string_view tag) : _tag(tag), _start(now_usec()) {}
PerfScope::~PerfScope() { PerfProbe::add(_tag, now_usec() - _start); }

}  // namespace zk
