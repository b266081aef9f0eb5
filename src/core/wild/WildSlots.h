#pragma once

#include <array>
#include <cstdint>

struct WildSlot {
    std::uint8_t level = 0;
    std::uint8_t species = 0;

    friend bool operator==(const WildSlot&, const WildSlot&) = default;
};
static_assert(sizeof(WildSlot) == 2);

constexpr int kSlotsPerTable = 7;
using WildTable = std::array<WildSlot, kSlotsPerTable>;
static_assert(sizeof(WildTable) == 14);

enum class TimeOfDay { Morning, Day, Night };
constexpr std::array<TimeOfDay, 3> kTimesOfDay = {TimeOfDay::Morning, TimeOfDay::Day, TimeOfDay::Night};

// The morning, day and night encounter slots of the loaded map, as raw bytes.
struct WildSlots {
    WildTable MorningSlots{};
    WildTable DaySlots{};
    WildTable NightSlots{};
    // 0: the loaded map has no wild data.
    std::int32_t WildOffset = 0;

    WildTable& table(TimeOfDay time) {
        return time == TimeOfDay::Morning ? MorningSlots : time == TimeOfDay::Day ? DaySlots : NightSlots;
    }
    const WildTable& table(TimeOfDay time) const { return const_cast<WildSlots*>(this)->table(time); }
};
