#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <array>
#include <optional>

// Four colours a palette, eight palettes: what a tile's 2-bit colour indices stand for.
using TilePalettes = std::array<std::array<QRgb, 4>, 8>;

// A Game Boy Color colour word: red in bits 0-4, green 5-9, blue 10-14, each 5-bit value
// widened as v * 255 / 31, rounded down; bit 15 is not used.
QRgb gbcColour(quint16 word);

// The four greys of a tileset that names no colours: FFFFFF, AAAAAA, 555555, 000000.
TilePalettes greyPalettes();

// Palettes from 4 colours (every palette the same) or 32 (palette k = colours 4k to 4k + 3).
TilePalettes palettesOfColours(const QList<QRgb>& colours);

// 8 palettes of 4 little-endian colour words, 64 bytes from data.
TilePalettes palettesOfWords(const quint8* data);

// "RRGGBB" items separated by commas, blanks around them allowed, 4 or 32 of them. On a refusal
// error says which item is wrong and why, in words for the user.
std::optional<QList<QRgb>> parseColourList(const QString& text, QString* error);
// The list as parseColourList reads it: upper-case RRGGBB items separated by commas.
QString colourListText(const QList<QRgb>& colours);
