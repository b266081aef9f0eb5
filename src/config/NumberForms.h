#pragma once

#include <QString>
#include <optional>

// Integers as the configuration files and byte lists write them: decimal with an optional sign,
// or hexadecimal behind "$", "x", "X", "0x" or "0X". Anything else (empty text, stray
// characters, "$" twice, a value outside 32 bits) is not a number.
std::optional<int> parseIntegerText(const QString& text);
