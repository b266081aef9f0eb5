#pragma once

#include <QString>
#include <cstdint>

// Upper-case hexadecimal without prefix, with at least the given digits; values outside 32 bits
// (negative ones included) are shown as their low 32 bits, as the ROM's offsets are 32-bit.
QString hexText(std::int64_t value, int minDigits);
