#include "FuzzSession.h"
#include "core/document/StateDrawing.h"

#include "FuzzSupport.h"

#include "core/common/TolvaneError.h"
#include "core/config/ConfigFiles.h"
#include "core/document/ConfigCheck.h"
#include "core/document/EditorDocument.h"
#include "core/document/MapBatch.h"
#include "core/document/MapFileParts.h"
#include "core/document/commands/LoadMapFileCommand.h"
#include "core/events/EventDrawing.h"
#include "core/events/EventIcons.h"
#include "core/tweaks/Tweaks.h"

#include <QFile>
#include <QImage>
#include <QPainter>

namespace {
// Where two images first differ, for the failure message.
QString firstDifference(const QByteArray& now, const QByteArray& before) {
    qsizetype at = 0;
    while (at < now.size() && at < before.size() && now[at] == before[at])
        ++at;
    return QStringLiteral(" (size %1, was %2; first difference at $%3)")
        .arg(now.size())
        .arg(before.size())
        .arg(QString::number(at, 16).toUpper());
}

// The image a save of the map, loaded and left unedited, must give: the image as it was, except
// that a person coordinate below the ROM's bias of 4 (kept as it is on load, with a warning)
// gets the bias added; the wild slots, written last, win where they overlap a person. The
// image may grow where the tables reach past its end.
QByteArray expectedAfterSave(const EditorState& state, const QByteArray& before) {
    QByteArray expected = before;
    const EventTables& ev = state.events;
    // A loaded map writes its tables when any offset is set; one at a negative offset is not written.
    if (ev.hasTables() && ev.PeopleOffset >= 0)
        for (int i = 0; i < ev.recordCount(EventKind::Person); ++i)
            for (qint64 at : {qint64(ev.PeopleOffset) + 13 * i + 1, qint64(ev.PeopleOffset) + 13 * i + 2})
                if (at < expected.size() && quint8(expected[at]) < 4) expected[at] = char(expected[at] + 4);
    const qint64 wild = state.wild.WildOffset;
    for (qint64 at = wild; wild > 0 && at < wild + 42 && at < expected.size(); ++at)
        expected[at] = before[at];
    return expected;
}

void runTweaks(EditorState& state) {
    const IniFile ini(tweaksIniPath(state.programFolder));
    const QStringList names = tweakNames(ini);
    const TweakStates states = tweakStates(ini, names, state.rom);
    QList<bool> flipped;
    for (bool on : states.checked)
        flipped.append(!on);
    TweakWrites writes = tweakWrites(ini, names, flipped, state.rom);
    const QByteArray before = state.rom.bytes();
    writes.writes.apply(state.rom);
    writes.writes.revert(state.rom);
    FUZZ_CHECK(state.rom.bytes() == before, QStringLiteral("undoing the tweaks did not restore the image"));
}

void drawCorner(const EditorState& state) {
    static const EventIcons icons;
    QImage view(256, 256, QImage::Format_RGB32);
    QPainter painter(&view);
    DrawEvents(painter, view.rect(), state, icons, Qt::white);
}

void exerciseMap(EditorDocument& document, const QString& name) {
    EditorState& state = document.stateForEdit();
    const QByteArray romBefore = state.rom.bytes();
    MapLoadReport report;
    try {
        report = document.loadMap(name);
    } catch (const TolvaneError&) {
        // Some steps of a load raise the platform's error to the one handler of the shell.
        return;
    }
    if (!report.ok()) return;
    FUZZ_CHECK(state.rom.bytes() == romBefore, name + QStringLiteral(": loading the map changed the ROM") +
                                                   firstDifference(state.rom.bytes(), romBefore));
    drawCorner(state);
    const QByteArray dump = mapFileBytes(mapFileParts(state));
    document.push(new LoadMapFileCommand(document, dump));
    FUZZ_CHECK(mapFileBytes(mapFileParts(state)) == dump, name + QStringLiteral(": reading its own dump changed the map"));
    try {
        document.saveMap();
    } catch (const TolvaneError&) {
        return;
    }
    const QByteArray expected = expectedAfterSave(state, romBefore);
    const QByteArray& now = state.rom.bytes();
    FUZZ_CHECK(now.left(expected.size()) == expected,
               name + QStringLiteral(": writing the map back unchanged changed the ROM") +
                   firstDifference(now.left(expected.size()), expected));
}
} // namespace

void exerciseEveryMap(EditorDocument& document, int maxMaps) {
    EditorState& state = document.stateForEdit();
    QStringList maps;
    try {
        checkConfiguration(state);
        runTweaks(state);
        maps = mapsNamedInAreas(state.config.MainIni);
        for (const QString& name : state.config.MapsIni.ReadSections())
            if (!maps.contains(name, Qt::CaseInsensitive)) maps.append(name);
    } catch (const TolvaneError& error) {
        // A configuration file that cannot be read as one is refused, naming it.
        FUZZ_CHECK(error.text().startsWith(QLatin1String("Cannot read \"")), error.text());
        return;
    }
    for (const QString& name : maps.mid(0, maxMaps))
        exerciseMap(document, name);

    const QString saved = QString::fromStdString((scratchFolder() / "saved.gb").string());
    try {
        document.saveRom(saved);
    } catch (const TolvaneError&) {
        return;
    }
    QFile file(saved);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == state.rom.bytes(),
               QStringLiteral("the saved ROM is not the image"));
}
