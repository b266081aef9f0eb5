/*
 * Drives a document through tweaks, map loading, drawing, dumping and saving, and checks that
 * whatever should be neutral leaves the ROM bytes alone. exerciseEveryMap checks the configuration
 * first, then runs exerciseMap on one shared document, so each map starts from the ROM the
 * previous one left. A TolvaneError counts as an accepted refusal and ends only the step at hand,
 * except that a refused configuration ends the run and must carry the expected message.
 */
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
    // If one image is the beginning of the other, this ends at the shorter size, and the sizes in
    // the message tell the rest.
    qsizetype at = 0;
    while (at < now.size() && at < before.size() && now[at] == before[at])
        ++at;
    return QStringLiteral(" (size %1, was %2; first difference at $%3)")
        .arg(now.size())
        .arg(before.size())
        .arg(QString::number(at, 16).toUpper());
}

void runTweaks(EditorState& state) {
    const IniFile ini(tweaksIniPath(state.programFolder));
    const QStringList names = tweakNames(ini);
    const TweakStates states = tweakStates(ini, names, state.rom);
    // Every tweak is asked for in the opposite of its present state, so that both switching on and
    // switching off get exercised.
    QList<bool> flipped;
    for (bool on : states.checked)
        flipped.append(!on);
    TweakWrites writes = tweakWrites(ini, names, flipped, state.rom);
    // Taken before apply, as the image is changed in place.
    const QByteArray before = state.rom.bytes();
    writes.writes.apply(state.rom);
    writes.writes.revert(state.rom);
    FUZZ_CHECK(state.rom.bytes() == before, QStringLiteral("undoing the tweaks did not restore the image"));
}

void drawCorner(const EditorState& state) {
    // Static, so the icons are built once and not for each map. The drawn pixels are not examined;
    // only the drawing itself is exercised.
    static const EventIcons icons;
    QImage view(256, 256, QImage::Format_RGB32);
    QPainter painter(&view);
    DrawEvents(painter, view.rect(), state, icons, Qt::white);
}

void exerciseMap(EditorDocument& document, const QString& name) {
    EditorState& state = document.stateForEdit();
    // Taken anew for each map, so a difference is reported under the name of the map that caused
    // it.
    const QByteArray romBefore = state.rom.bytes();
    MapLoadReport report;
    try {
        report = document.loadMap(name);
    } catch (const TolvaneError&) {
        // Some steps of a load raise the platform's error to the one handler of the shell.
        return;
    }
    // A map that reports problems is passed over, not counted as a failure.
    if (!report.ok()) return;
    FUZZ_CHECK(state.rom.bytes() == romBefore, name + QStringLiteral(": loading the map changed the ROM") +
                                                   firstDifference(state.rom.bytes(), romBefore));
    drawCorner(state);
    const QByteArray dump = mapFileBytes(mapFileParts(state));
    // The dump goes back in as a map file; dumping again must then give the same bytes, or writing
    // and reading disagree.
    document.push(new LoadMapFileCommand(document, dump));
    FUZZ_CHECK(mapFileBytes(mapFileParts(state)) == dump,
               name + QStringLiteral(": reading its own dump changed the map"));
    try {
        document.saveMap();
    } catch (const TolvaneError&) {
        return;
    }
    // Every byte of a map loaded and left unedited goes back as it was read (a person coordinate
    // below the bias too); the image may only grow where the tables reach past its end.
    const QByteArray& now = state.rom.bytes();
    // Comparing only the old length lets the image grow. A shrunken image still fails, because
    // left() then returns fewer bytes than romBefore has.
    FUZZ_CHECK(now.left(romBefore.size()) == romBefore,
               name + QStringLiteral(": writing the map back unchanged changed the ROM") +
                   firstDifference(now.left(romBefore.size()), romBefore));
}
} // namespace

void exerciseEveryMap(EditorDocument& document, int maxMaps) {
    EditorState& state = document.stateForEdit();
    QStringList maps;
    try {
        checkConfiguration(state);
        runTweaks(state);
        // Maps named in areas come first, then sections not yet listed. Case is ignored, so a map
        // spelt two ways runs once. The order matters when maxMaps cuts the list short.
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
    // Read back from disk and compared whole; a file that cannot be opened fails the check as
    // well.
    QFile file(saved);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == state.rom.bytes(),
               QStringLiteral("the saved ROM is not the image"));
}
