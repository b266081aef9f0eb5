#pragma once

#include <QString>
#include <optional>

struct WildSlots;

// The randomizer's two ranges, as its four fields hold them (each 1 to 255).
struct RandomizerRanges {
    int MinPoke = 1;
    int MaxPoke = 250;
    int MinLev = 20;
    int MaxLev = 70;
};

// min + NextRandom(max - min + 1): min to max, both included. One draw.
int RandomInRange(int max, int min);

// The refusal for a range whose maximum is below its minimum (the species range is tested
// first); nullopt when both ranges are usable.
std::optional<QString> rangeRefusal(const RandomizerRanges& ranges);

// Fills all 21 slots (morning, day, night; slot 1 to 7 in each), drawing the level and then the
// species of each slot: exactly 42 draws. Refuses, drawing and changing nothing, when
// rangeRefusal does; returns the refusal then. The user's Randomize is randomizeAsStep.
std::optional<QString> randomizeSlots(WildSlots& wild, const RandomizerRanges& ranges);
