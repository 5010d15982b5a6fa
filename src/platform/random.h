// Seeded randomness. One source per run, seeded from --seed in headless runs, so runs repeat.
// The generator and the range mappings are our own (not the standard library's distributions,
// whose results differ between library versions).
#pragma once

#include <cstdint>

namespace bh {

class Random {
  public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

    void Seed(uint64_t seed) {
        // splitmix64 spreads the seed over the state.
        for (auto& s : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = z ^ (z >> 31);
        }
    }

    // xoshiro256**
    // Equal when both give the same numbers from here on.
    bool operator==(const Random&) const = default;

    uint64_t Next() {
        const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }

    // [0, 1)
    float Value() { return float(Next() >> 40) * (1.0f / 16777216.0f); }
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) {
            return minInclusive;
        }
        uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
        return int(int64_t(minInclusive) + int64_t(Next() % span));
    }
    // Float in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }

  private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t state_[4];
};

}  // namespace bh
