#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class IniFile;
struct EditorState;

// Exporting the picture of every map named in an area, the maps on several threads at once.

// Every map named in an area of Main.Ini, each once, in the order the lists show them (areas and
// their maps sorted without regard to case); names differing only in case name one map, as
// sections do, and its first spelling is kept; empty entries name no map and are left out.
QStringList mapsNamedInAreas(const IniFile& mainIni);

// The picture file of a map: every character other than A-Z, a-z, 0-9, '.', '-' and '_' becomes
// '_', and ".png" is appended, so no name can reach outside the folder it is written to.
QString pictureFileName(const QString& mapName);

struct BatchItem {
    QString map;
    QString fileName;
};

// A file for each map. Names that collide (without regard to case, as on some file systems)
// get a numbered suffix, "Town_2.png", the first keeping the plain name; a map whose own name
// gives a plain name keeps it even when it comes after a map numbered into it.
QList<BatchItem> batchPlan(const QStringList& maps);

struct BatchFailure {
    QString map;
    QString reason;
};

struct BatchOutcome {
    int written = 0;
    QList<BatchFailure> failures; // in plan order
    // Maps written with illegal blocks (drawn white with a black outline), in plan order.
    QStringList withIllegalBlocks;
    // Maps asked for as indexed pictures but written as RGB: more than 256 colours.
    QStringList writtenAsRgb;
};

// Called on the calling thread after each map, with how many are done of how many.
using BatchProgress = std::function<void(int done, int total)>;

// Loads each map of the plan as the editor does and writes its PNG picture into folder; a map
// that fails does not stop the others. Runs jobs maps at once (at least 1), each job on its own
// copy of source (the ROM as opened and the configuration), so nothing is shared but what is
// only read. The grid is drawn when grid is on; indexed writes each picture of at most 256
// colours as an indexed PNG.
BatchOutcome exportMapPictures(const EditorState& source, const QList<BatchItem>& plan, const QString& folder,
                               int jobs, bool grid, const BatchProgress& progress = {}, bool indexed = false);
