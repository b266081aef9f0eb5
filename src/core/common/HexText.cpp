/*
 * Formats numbers as hexadecimal; -1 with two digits gives FFFFFFFF.
 */
#include "core/common/HexText.h"

QString hexText(std::int64_t value, int minDigits) {
    return QString::number(quint32(value), 16).toUpper().rightJustified(minDigits, QLatin1Char('0'));
}
