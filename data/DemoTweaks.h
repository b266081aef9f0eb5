#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace demo {

// A byte patch: the demo ROM holds defaultData at offset, and the tweaker can switch it to
// changedData.
struct DemoTweak {
    QString name;
    int offset = 0;
    QByteArray defaultData;
    QByteArray changedData;
    bool hexadecimal = false; // how the byte lists are written out
};

std::vector<DemoTweak> demoTweaks();

// A byte list as the tweak files write it: "1,2,3", or "$3E,$05" in hexadecimal form.
QString byteListText(const QByteArray& bytes, bool hexadecimal);

} // namespace demo
