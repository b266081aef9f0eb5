#pragma once

#include <QList>
#include <QPair>
#include <QString>

using IniKeys = QList<QPair<QString, QString>>;

// The Events.ini keys that go with a step of the history (the offsets and counts of rebuilt
// event tables): a file, so the document writes them itself around the step, all or none.
struct EventsKeys {
    QString section;
    // Written before the step is done or redone.
    IniKeys forward;
    // The ones forward replaces, written before it is undone (a key missing before comes back
    // empty, which reads as missing does).
    IniKeys backward;
};
