/*
 * Derives each byte from its offset: 3, 10, 17 and so on.
 */
#include "support/RomPattern.h"

QByteArray patternRom(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) & 0xFF);
    return bytes;
}
