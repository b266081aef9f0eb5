/*
 * Turns a comma-separated tweak value into bytes and throws TolvaneError instead of returning part
 * of a list.
 */
#include "tweaks/ByteList.h"

#include "common/TolvaneError.h"
#include "config/NumberForms.h"

#include <QStringList>

QByteArray StrToByteArray(const QString& text) {
    if (text.isEmpty()) return {};
    QStringList items = text.split(QLatin1Char(','));
    // One trailing comma is allowed: "1,2," splits into three items and the empty last one goes.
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
        if (!value) throw TolvaneError(QStringLiteral("'%1' is not a valid integer value").arg(item));
        // Keeps the low eight bits, so a value of 256 becomes 0.
        bytes.append(char(std::uint8_t(*value)));
    }
    return bytes;
}
