/*
 * Steps a 64-bit state to give 32-bit numbers and derives the other draws from randi(). The number
 * and order of calls therefore decide what a seed yields: randf takes one step, randfn two.
 */
#include "engine/core/rng.h"

#include <chrono>
#include <cmath>
#include <random>
#include <utility>

namespace zk::engine {

void Rng::set_seed(uint64_t seed) {
    _seed = seed;
    _state = 0;
    // The increment must be odd for the generator to reach its full period.
    _inc = (seed << 1u) | 1u;
    randi();
    _state += seed ^ 0x9e3779b97f4a7c15ULL;
    randi();
}

void Rng::randomize() {
    uint64_t s = 0;
    try {
        std::random_device rd;
        s = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    } catch (...) {
        s = 0;
    }
    s ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    set_seed(s);
}

uint32_t Rng::randi() {
    const uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Rng::randf() { return randi() * (1.0 / 4294967296.0); }

double Rng::randf_range(double lo, double hi) { return lo + randf() * (hi - lo); }

int Rng::randi_range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Needs 64 bits, as the full int range spans 4294967296 values. For 1 to 6 the span is 6, and
    // a raw draw of 13 gives 1 + 1 = 2.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<int64_t>(randi() % span));
}

double Rng::randfn(double mean, double deviation) {
    double u1 = randf();
    // randf can return 0, whose logarithm is minus infinity.
    if (u1 < 1e-300) u1 = 1e-300;
    const double u2 = randf();
    return mean + deviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

}  // namespace zk::engine
