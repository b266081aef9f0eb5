// The number forms of the configuration files and the byte lists of Tweaks.ini: any text either
// parses or is refused, a parsed number reads the same in every form it can be written in, and
// a byte list is its items modulo 256.
#include "FuzzSupport.h"

#include "core/common/TolvaneError.h"
#include "core/config/NumberForms.h"
#include "core/tweaks/ByteList.h"

#include <QStringList>
#include <cstring>

namespace {
void checkForms(const QString& text, int value) {
    const auto bits = quint32(value);
    const QString hex = QString::number(bits, 16);
    const QString forms[] = {
        QString::number(value),
        QStringLiteral("$") + hex,
        QStringLiteral("$") + hex.toUpper(),
        QStringLiteral("0x") + hex,
        QStringLiteral("0X") + hex,
        QStringLiteral("x") + hex,
        QStringLiteral(" \t X") + hex,
        QStringLiteral("+") + QString::number(bits == 0x80000000u ? 0 : qAbs(value)),
    };
    for (qsizetype i = 0; i < qsizetype(std::size(forms)); ++i) {
        const int expected =
            i == qsizetype(std::size(forms)) - 1 ? (bits == 0x80000000u ? 0 : qAbs(value)) : value;
        FUZZ_CHECK(parseIntegerText(forms[i]) == expected, forms[i] + QStringLiteral(" from ") + text);
    }
    FUZZ_CHECK(!parseIntegerText(text + QLatin1Char('g')), text + QStringLiteral("g parses"));
    FUZZ_CHECK(parseIntegerText(QLatin1Char(' ') + text) == value, QStringLiteral("a blank before ") + text);
}

void checkByteList(const QString& text) {
    QByteArray bytes;
    try {
        bytes = StrToByteArray(text);
    } catch (const TolvaneError& error) {
        FUZZ_CHECK(error.text().endsWith(QLatin1String("is not a valid integer value")) ||
                       error.text().startsWith(QLatin1String("Byte list has ")),
                   error.text());
        return;
    }
    QStringList items = text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
    if (!items.isEmpty() && items.constLast().isEmpty()) items.removeLast();
    FUZZ_CHECK(bytes.size() == items.size() && bytes.size() <= kMaxByteListItems, text);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto value = parseIntegerText(items[i]);
        FUZZ_CHECK(value && quint8(*value) == quint8(bytes[i]), items[i]);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first four bytes are also a number to write in every form.
    if (size >= 4) {
        qint32 value;
        std::memcpy(&value, data, 4);
        checkForms(QString::number(value), value);
    }
    for (const QString& text : {QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)),
                                QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size))}) {
        if (const auto value = parseIntegerText(text)) checkForms(text, *value);
        checkByteList(text);
    }
    return 0;
}
