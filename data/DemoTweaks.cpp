#include "DemoTweaks.h"

#include <QStringList>

namespace demo {

std::vector<DemoTweak> demoTweaks() {
    // The bytes are made up, in the style of small patches to code: a load of a constant, a
    // conditional jump, a table of prices.
    return {
        {"Faster text", 0x0400, QByteArray("\x3E\x03\xEA\x55\xD3", 5), QByteArray("\x3E\x01\xEA\x55\xD3", 5),
         true},
        {"Walk through walls", 0x0810, QByteArray("\x20\x05\xC9", 3), QByteArray("\x18\x05\xC9", 3), true},
        {"Cheaper balls", 0x0C00, QByteArray("\x02\x00\x06\x00", 4), QByteArray("\x01\x00\x03\x00", 4),
         false},
    };
}

QString byteListText(const QByteArray& bytes, bool hexadecimal) {
    QStringList items;
    for (char c : bytes) {
        const int value = static_cast<unsigned char>(c);
        items << (hexadecimal ? QStringLiteral("$%1").arg(value, 2, 16, QLatin1Char('0')).toUpper()
                              : QString::number(value));
    }
    return items.join(QLatin1Char(','));
}

} // namespace demo
