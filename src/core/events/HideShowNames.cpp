/*
 * Builds the list by asking for each number as a key and falling back to the number when no text
 * comes back.
 */
#include "core/events/HideShowNames.h"

#include "core/config/IniFile.h"

QStringList hideShowNames(const IniFile& hideShowIni) {
    QStringList names;
    names.reserve(256);
    for (int n = 0; n < 256; ++n) {
        const QString number = QString::number(n);
        const QString text = hideShowIni.ReadString(QStringLiteral("Hidden/shown"), number, QString());
        names << (text.isEmpty() ? number : text);
    }
    return names;
}
