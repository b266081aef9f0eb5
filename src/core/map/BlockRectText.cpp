/*
 * Turns a block rectangle into lines of hexadecimal text and reads such text back. The parser
 * evens out the line ends, trims blank lines at both ends, then reads row by row, with byteOf
 * converting each token. The first row sets the width the others must match. The first problem
 * ends the parse with a message and no rectangle, so a caller can tell the outcome by whether rect
 * is set.
 */
#include "core/map/BlockRectText.h"

#include <QStringList>
#include <algorithm>

namespace {
const char kHexDigits[] = "0123456789ABCDEF";

QString refusal(const QString& why) {
    return QStringLiteral("The clipboard holds no rectangle of blocks to paste: %1").arg(why);
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A token of one or two hexadecimal digits (leading zeros allowed), or the reason it is none.
std::optional<std::uint8_t> byteOf(QStringView token, int line, QString& message) {
    // The range is checked after each digit, so a long token cannot overflow value: "1FF" goes 1,
    // 31, 511 and is refused, while "007" gives 7. An empty token would read as 0; the parser
    // passes only tokens of at least one character.
    int value = 0;
    for (QChar c : token) {
        const int digit = hexValue(c);
        if (digit < 0) {
            message = refusal(QStringLiteral("\"%1\" on line %2 is not a hexadecimal block number.")
                                  .arg(token.left(16).toString())
                                  .arg(line));
            return std::nullopt;
        }
        value = value * 16 + digit;
        if (value > 0xFF) {
            message = refusal(QStringLiteral("\"%1\" on line %2 is not a block number from 00 to FF.")
                                  .arg(token.left(16).toString())
                                  .arg(line));
            return std::nullopt;
        }
    }
    return std::uint8_t(value);
}
} // namespace

QString blockRectText(const BlockRect& rect) {
    QString text;
    // Three characters a cell is exact: two digits plus a space or, after the row's last cell, the
    // line feed. A 3 x 2 rectangle takes 18.
    text.reserve(qsizetype(rect.width) * rect.height * 3);
    for (int row = 0; row < rect.height; ++row) {
        for (int column = 0; column < rect.width; ++column) {
            const std::uint8_t byte = rect.at(column, row);
            if (column > 0) text += QLatin1Char(' ');
            text += QLatin1Char(kHexDigits[byte >> 4]);
            text += QLatin1Char(kHexDigits[byte & 0xF]);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

BlockRectParse parseBlockRectText(const QString& text) {
    BlockRectParse result;
    if (text.size() > kMaxBlockRectText) {
        result.message = refusal(QStringLiteral("it is longer than %1 characters.").arg(kMaxBlockRectText));
        return result;
    }
    QString normalized = text;
    // CR LF has to go first. Replacing single CRs before it would make two line feeds of each
    // pair, and the blank lines between rows would then be refused.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    auto blankLine = [](const QString& line) { return std::all_of(line.begin(), line.end(), isBlank); };
    // Both stay indexes into the untrimmed lines, so the line numbers in messages count the
    // leading blank lines too. The empty string that split leaves after a final line feed is
    // dropped here as a blank line.
    qsizetype first = 0, last = lines.size() - 1;
    while (first <= last && blankLine(lines[first]))
        ++first;
    while (last >= first && blankLine(lines[last]))
        --last;
    if (first > last) {
        result.message = refusal(QStringLiteral("it holds no block numbers."));
        return result;
    }
    BlockRect rect;
    for (qsizetype i = first; i <= last; ++i) {
        const int lineNumber = int(i + 1);
        int count = 0;
        const QString& line = lines[i];
        for (qsizetype at = 0; at < line.size();) {
            if (isBlank(line[at])) {
                ++at;
                continue;
            }
            qsizetype end = at;
            while (end < line.size() && !isBlank(line[end]))
                ++end;
            const std::optional<std::uint8_t> byte =
                byteOf(QStringView(line).mid(at, end - at), lineNumber, result.message);
            if (!byte) return result;
            rect.bytes.append(char(*byte));
            ++count;
            // Checked at each byte, so a single huge row stops here as well; exactly
            // kMaxBlockRectCells cells still pass.
            if (rect.bytes.size() > kMaxBlockRectCells) {
                result.message =
                    refusal(QStringLiteral("it holds more than %1 blocks.").arg(kMaxBlockRectCells));
                return result;
            }
            at = end;
        }
        // The first row is not blank, so the width is at least 1. A blank line between rows counts
        // 0 and fails the comparison below, as does the second row of "1 2", "3" with 1 against 2.
        if (i == first) {
            rect.width = count;
        } else if (count != rect.width) {
            result.message =
                refusal(QStringLiteral("line %1 holds %2 blocks where line %3 holds %4; every row must be "
                                       "as long as the first.")
                            .arg(lineNumber)
                            .arg(count)
                            .arg(first + 1)
                            .arg(rect.width));
            return result;
        }
        ++rect.height;
    }
    // Set only once every row has passed, so bytes holds width times height entries, as at()
    // needs.
    result.rect = std::move(rect);
    return result;
}
