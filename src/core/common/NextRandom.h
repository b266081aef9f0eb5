#pragma once

#include <cstdint>

// The program's one pseudo-random generator. It is never seeded, so every run on every
// machine draws the same sequence; it is written out here rather than taken from the
// standard library, whose distributions differ between implementations.
class RandomGenerator {
public:
    // An integer from 0 to n - 1, each equally likely; 0 when n < 1.
    int next(int n);
    void reset() { m_state = kInitialState; }

private:
    std::uint32_t nextWord();
    static constexpr std::uint64_t kInitialState = 0x853C49E6748FEA9BULL;
    std::uint64_t m_state = kInitialState;
};

RandomGenerator& programRandom();

// 0 to n - 1 from the program's generator.
int NextRandom(int n);
