#pragma once
// Seedable uniform generator (PCG32): the platform's generator for the battle and for purely
// visual choices. Repeatable for a seed; randomize() seeds from entropy.
#include <cstdint>

namespace zk::engine {

class Rng {
public:
    explicit Rng(uint64_t seed = 0x853c49e6748fea9bULL) { set_seed(seed); }
    void set_seed(uint64_t seed);
    void randomize();  // seeds from the operating system's entropy
    uint64_t seed() const { return _seed; }

    uint32_t randi();                          // uniform 32-bit
    double randf();                            // [0, 1)
    double randf_range(double lo, double hi);  // [lo, hi)
    int randi_range(int lo, int hi);           // inclusive of both ends; lo > hi swaps them
    double randfn(double mean, double deviation);  // normal draw (Box-Muller, two uniforms)

private:
    uint64_t _state = 0, _inc = 0, _seed = 0;
};

}  // namespace zk::engine
