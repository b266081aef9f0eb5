/*
 * Fills the wild slots with random levels and species, testing both ranges before the first draw
 * so that a refusal leaves the slots and the random sequence untouched.
 */
#include "core/wild/Randomizer.h"

#include "core/common/NextRandom.h"
#include "core/wild/WildSlots.h"

int RandomInRange(int max, int min) {
    // The + 1 makes max reachable: 20 to 70 asks for one of 51 values, 0 to 50, and adds 20.
    return min + NextRandom(max - min + 1);
}

std::optional<QString> rangeRefusal(const RandomizerRanges& ranges) {
    if (ranges.MaxPoke < ranges.MinPoke || ranges.MaxLev < ranges.MinLev)
        return QStringLiteral("Minmum value must be smaller than maximum value.");
    return std::nullopt;
}

std::optional<QString> randomizeSlots(WildSlots& wild, const RandomizerRanges& ranges) {
    if (auto refusal = rangeRefusal(ranges)) return refusal;
    for (TimeOfDay time : kTimesOfDay) {
        for (WildSlot& slot : wild.table(time)) {
            // The order of the two draws decides which numbers land where.
            const int level = RandomInRange(ranges.MaxLev, ranges.MinLev);
            const int species = RandomInRange(ranges.MaxPoke, ranges.MinPoke);
            // A slot field is one byte, so the ranges must stay within 255 for the drawn number to
            // be stored unchanged.
            slot.level = std::uint8_t(level);
            slot.species = std::uint8_t(species);
        }
    }
    return std::nullopt;
}
