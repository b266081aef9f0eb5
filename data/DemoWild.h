#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace demo {

// The 42 bytes of wild encounter slots of a map that has them: morning, day and night, seven
// slots each of a level byte and a species byte.
struct DemoWildData {
    QString mapName;
    QByteArray bytes;
};

std::vector<DemoWildData> demoWildData();

} // namespace demo
