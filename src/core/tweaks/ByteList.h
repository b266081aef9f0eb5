#pragma once

#include <QByteArray>
#include <QString>

// The longest byte list a tweak may hold.
inline constexpr int kMaxByteListItems = 255;

// Parses a byte list: comma-separated integers (decimal, or hexadecimal behind "$", "x", "X",
// "0x", "0X", with optional leading blanks and sign), each taken modulo 256. An empty text gives
// no bytes; one comma after the last item is allowed. Throws TolvaneError with the conversion
// error ("'<item>' is not a valid integer value") at the first item that is not a number, and
// refuses a list of more than kMaxByteListItems items.
QByteArray StrToByteArray(const QString& text);
