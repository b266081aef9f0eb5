/*
 * Draws integers from one shared generator: NextRandom asks programRandom for it, and next reduces
 * words from nextWord to the wanted range. Each draw advances the shared state, so an added or
 * removed call changes the later results.
 */
#include "core/common/NextRandom.h"

// PCG-XSH-RR 32: small, fast and fully specified by the arithmetic below.
std::uint32_t RandomGenerator::nextWord() {
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

int RandomGenerator::next(int n) {
    if (n < 1) return 0;
    // Rejection keeps every value equally likely.
    const auto range = static_cast<std::uint32_t>(n);
    // This is 2^32 modulo range. For n = 10 it is 6, so the words 0 to 5 are redrawn.
    const std::uint32_t limit = static_cast<std::uint32_t>(-range) % range;
    for (;;) {
        const std::uint32_t word = nextWord();
        if (word >= limit) return static_cast<int>(word % range);
    }
}

RandomGenerator& programRandom() {
    static RandomGenerator generator;
    return generator;
}

int NextRandom(int n) {
    return programRandom().next(n);
}
