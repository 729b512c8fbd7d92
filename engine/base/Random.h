#pragma once
// Deterministic pseudo-random numbers: the same seed gives the same sequence on
// every machine (the automation's --seed relies on it).

#include <cstdint>

namespace zv {

class Random {
public:
    static constexpr uint32_t RAND_MAX_VALUE = 0x7fffffffu;  // 2^31 - 1

    explicit Random(uint64_t seedValue = 1) { seed(seedValue); }

    // The one generator behind zv::rand() and zv::randomInt().
    static Random& global();

    void seed(uint64_t seedValue);
    // 0 .. 2^31 - 1.
    uint32_t next();
    // lo .. hi, both included; the bounds may come in either order.
    int nextInt(int lo, int hi);
    // [0, 1).
    float nextFloat();

private:
    uint64_t state_ = 0;
};

// Seeds the global generator.
void seedRandom(uint64_t seedValue);
// 0 .. 2^31 - 1 from the global generator.
int rand();
// lo .. hi inclusive from the global generator.
int randomInt(int lo, int hi);

}  // namespace zv
