#pragma once
// The Park-Miller minimal standard generator: state <- state * 16807 mod 2147483647,
// values (state - 1) / 2147483646. District generation draws every decision from it with
// fixed seeds, so its output is pinned bit for bit.
#include <cstdint>

namespace zk::engine {

class ParkMiller {
public:
    static constexpr uint32_t MODULUS = 2147483647u;
    static constexpr uint32_t MULTIPLIER = 16807u;

    explicit ParkMiller(uint32_t seed = 1) { set_seed(seed); }
    // A seed of 0 (or a multiple of the modulus) would stick at 0; it is taken as 1.
    void set_seed(uint32_t seed) {
        _state = seed % MODULUS;
        if (_state == 0) _state = 1;
    }
    uint32_t state() const { return _state; }
    // Advances and returns the new state.
    uint32_t next_state() {
        _state = static_cast<uint32_t>((static_cast<uint64_t>(_state) * MULTIPLIER) % MODULUS);
        return _state;
    }
    // Advances and returns a value in [0, 1].
    double next() { return (static_cast<double>(next_state()) - 1.0) / 2147483646.0; }
    // lo + next() * (hi - lo)
    double range(double lo, double hi) { return lo + next() * (hi - lo); }

private:
    uint32_t _state = 1;
};

}  // namespace zk::engine
