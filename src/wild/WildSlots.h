#pragma once

#include <array>
#include <cstdint>

struct WildSlot {
    std::uint8_t level = 0;
    std::uint8_t species = 0;
};
static_assert(sizeof(WildSlot) == 2);

using WildTable = std::array<WildSlot, 7>;

// The morning, day and night encounter slots of the loaded map, as raw bytes.
struct WildSlots {
    WildTable MorningSlots{};
    WildTable DaySlots{};
    WildTable NightSlots{};
    // 0: the loaded map has no wild data.
    std::int32_t WildOffset = 0;
};
