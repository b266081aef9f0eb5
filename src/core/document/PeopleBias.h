#pragma once

#include "core/events/EventTables.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

struct EditorState;

// The ROM holds a person's x and y plus 4 in one byte each: only cell numbers up to this one
// can be stored.
inline constexpr int kLargestBiasedCoordinate = largestCoordinate(EventKind::Person);

// What the configuration check says of a person table holding a coordinate byte below the bias.
QString peopleBelowBiasText(std::int32_t peopleOffset);

// That text when the loaded map's person table, read afresh from the ROM image, holds a
// coordinate byte below the bias: such bytes are probably not this map's people (its count in
// Events.ini larger than its table), and a person moved there writes into them.
std::optional<QString> loadedPeopleBelowBias(const EditorState& state);

// The refusal of a map file that would give a person of the loaded map a coordinate the ROM cannot
// store with the bias (it would wrap to 0 to 3), naming the first such person and the value.
std::optional<QString> unstorablePersonCoordinate(const EditorState& state, const QByteArray& fileBytes);
