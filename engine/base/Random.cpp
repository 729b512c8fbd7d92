/*
 * Produces a repeatable number stream from one 64-bit state that next() advances; the other draws
 * are built on next(), so each of them moves the same stream. The free functions at the end share
 * the global generator, which starts from seed 1.
 */
#include "engine/base/Random.h"

namespace zv {

Random& Random::global() {
    static Random generator(1);
    return generator;
}

void Random::seed(uint64_t seedValue) {
    // splitmix64 of the seed, so small neighbouring seeds give unrelated streams.
    uint64_t z = seedValue + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    state_ = z ^ (z >> 31);
    // Zero must not get in: the shifts and xors in next() would map it to zero for ever.
    if (state_ == 0) state_ = 0x2545f4914f6cdd1dull;
}

uint32_t Random::next() {
    // xorshift64*: fast, full period, and plenty for a game.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const uint64_t out = state_ * 0x2545f4914f6cdd1dull;
    return static_cast<uint32_t>(out >> 33);  // top 31 bits
}

int Random::nextInt(int lo, int hi) {
    if (lo > hi) {
        const int t = lo;
        lo = hi;
        hi = t;
    }
    // Widened to 64 bits because the full int span overflows int. For -2..3 the range is 6, so r %
    // range is 0..5 and the result stays within the bounds.
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    const uint64_t r = (static_cast<uint64_t>(next()) << 31) | next();  // 62 random bits
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % range));
}

// Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216 and never
// rounds up to 1.
float Random::nextFloat() { return static_cast<float>(next() >> 7) / static_cast<float>(1u << 24); }

void seedRandom(uint64_t seedValue) { Random::global().seed(seedValue); }
int rand() { return static_cast<int>(Random::global().next()); }
int randomInt(int lo, int hi) { return Random::global().nextInt(lo, hi); }

}  // namespace zv
