#pragma once

#include <QString>
#include <optional>

// Integers as the configuration files and byte lists write them: decimal with an optional sign,
// or hexadecimal behind "$", "x", "X", "0x" or "0X". Anything else (empty text, stray
// characters, "$" twice, a value outside 32 bits) is not a number.
// Blanks may stand before the sign; nothing may follow the digits. Up to eight hexadecimal
// digits give the 32-bit pattern as a signed value ($FFFFFFFF is -1).
std::optional<int> parseIntegerText(const QString& text);
