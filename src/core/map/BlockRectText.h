#pragma once

#include "core/map/BlockRect.h"

#include <QString>
#include <optional>

// The clipboard text of a block rectangle: one line a row, top to bottom, each block byte as two
// upper-case hexadecimal digits, the bytes of a row separated by one space, every line ended by a
// line feed. A 3 x 2 rectangle:
//   01 02 03
//   0A 0B 0C
QString blockRectText(const BlockRect& rect);

// Reads such a text back, as a user may have kept or typed it: spaces and tabs in any number
// between and around the bytes, CR LF, CR or LF line ends, blank lines before the first row and
// after the last, one or two digits a byte in either case. Anything else (a line of another
// length, a blank line between rows, a token that is no hexadecimal number, a number above FF, no
// bytes at all, more than kMaxBlockRectCells cells, a text longer than kMaxBlockRectText
// characters) is refused with a message naming the line.
struct BlockRectParse {
    std::optional<BlockRect> rect;
    QString message;
};
inline constexpr int kMaxBlockRectCells = 1 << 20;
// The longest text read: the largest rectangle as written takes 3 characters a cell; this leaves
// room for generous blanks while a huge clipboard is refused before it is copied and split.
inline constexpr qsizetype kMaxBlockRectText = qsizetype(16) * kMaxBlockRectCells;
BlockRectParse parseBlockRectText(const QString& text);
