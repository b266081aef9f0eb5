/*
 * Turns comma-separated number text into bytes, all or nothing: the item count is tested first,
 * then each item is parsed, and the first bad one throws before any bytes are returned.
 */
#include "core/tweaks/ByteList.h"

#include "core/common/TolvaneError.h"
#include "core/config/NumberForms.h"

#include <QStringList>

namespace {
// Hexadecimal items hold at most eight digits, leading zeros included.
bool hasTooManyHexDigits(const QString& item) {
    const QString rest = item.trimmed();
    qsizetype pos = rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-')) ? 1 : 0;
    const QStringView digits = QStringView(rest).mid(pos);
    qsizetype prefix = 0;
    if (digits.startsWith(QLatin1Char('$')) || digits.startsWith(QLatin1Char('x')) ||
        digits.startsWith(QLatin1Char('X')))
        prefix = 1;
    else if (digits.startsWith(QLatin1String("0x")) || digits.startsWith(QLatin1String("0X")))
        prefix = 2;
    // Counts digits, not value: "$000000001" has nine and is refused although it means 1. Decimal
    // items have prefix 0 and pass here.
    return prefix > 0 && digits.size() - prefix > 8;
}
} // namespace

QByteArray StrToByteArray(const QString& text) {
    if (text.isEmpty()) return {};
    QStringList items = text.split(QLatin1Char(','));
    // Drops a single empty item: "1,2," becomes two items, while "1,2,," keeps an empty third one
    // for the parser to judge.
    if (items.constLast().isEmpty()) items.removeLast();
    // Cutting a longer list would write half a patch; refusing keeps the ROM as it is.
    if (items.size() > kMaxByteListItems)
        throw TolvaneError(QStringLiteral("Byte list has %1 items; at most %2 are allowed")
                               .arg(items.size())
                               .arg(kMaxByteListItems));
    QByteArray bytes;
    bytes.reserve(items.size());
    for (const QString& item : items) {
        const auto value = parseIntegerText(item);
        if (!value || hasTooManyHexDigits(item))
            throw TolvaneError(QStringLiteral("'%1' is not a valid integer value").arg(item));
        // Keeps the low 8 bits: 256 becomes 0 and -1 becomes 255.
        bytes.append(char(std::uint8_t(*value)));
    }
    return bytes;
}
