/*
 * Turns configuration text into a 32-bit integer, or nullopt when the text is no number.
 * parseIntegerText skips blanks, takes at most one sign, then lets hexPrefixLength choose between
 * two digit parsers. Both return an unsigned magnitude or bit pattern, and the sign is applied
 * last.
 */
#include "core/config/NumberForms.h"

#include <cstdint>

namespace {
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Length of the hexadecimal prefix at `pos`, or 0 when there is none.
qsizetype hexPrefixLength(const QString& text, qsizetype pos) {
    const QChar c = text[pos];
    if (c == QLatin1Char('$') || c == QLatin1Char('x') || c == QLatin1Char('X')) return 1;
    if (c == QLatin1Char('0') && pos + 1 < text.size() &&
        (text[pos + 1] == QLatin1Char('x') || text[pos + 1] == QLatin1Char('X')))
        return 2;
    return 0;
}

// Hexadecimal digits up to 32 bits; the bit pattern is taken as a signed value, so $FFFFFFFF is -1.
std::optional<std::uint32_t> parseHexDigits(const QString& text, qsizetype pos) {
    if (pos >= text.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = hexDigitValue(text[pos]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + std::uint64_t(digit);
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // Leading zeros do not count against the limit.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return std::uint32_t(value);
}

std::optional<std::uint64_t> parseDecimalDigits(const QString& text, qsizetype pos) {
    if (pos >= text.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t u = text[pos].unicode();
        if (u < '0' || u > '9') return std::nullopt;
        value = value * 10 + (u - '0');
        // The limit is 2147483648, one more than the largest int, so that "-2147483648" passes.
        // The caller refuses that magnitude when there is no minus sign.
        if (value > 0x80000000u) return std::nullopt;
    }
    return value;
}
} // namespace

std::optional<int> parseIntegerText(const QString& text) {
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-'))) {
        negative = text[pos] == QLatin1Char('-');
        ++pos;
    }
    if (pos >= text.size()) return std::nullopt;

    if (const qsizetype prefix = hexPrefixLength(text, pos)) {
        const auto bits = parseHexDigits(text, pos + prefix);
        if (!bits) return std::nullopt;
        // Unsigned negation wraps modulo 2^32, so it is defined for each pattern: "-$1" gives
        // 0xFFFFFFFF, which is -1, and "-$FFFFFFFF" gives 1.
        const std::uint32_t result = negative ? std::uint32_t(0u - *bits) : *bits;
        return int(result);
    }

    const auto magnitude = parseDecimalDigits(text, pos);
    if (!magnitude) return std::nullopt;
    // Negated in 64 bits because 2147483648 does not fit an int before the sign is applied.
    if (negative) return int(-std::int64_t(*magnitude));
    if (*magnitude > 0x7FFFFFFFu) return std::nullopt;
    return int(*magnitude);
}
