#pragma once

#include <QList>
#include <QString>

struct EditorState;

// One thing the configuration check found: a problem keeps the editor from loading or saving
// a map as the configuration means it; a note is worth knowing but harms nothing.
struct ConfigFinding {
    enum class Severity { Problem, Note };
    Severity severity = Severity::Problem;
    // The map the finding is about; empty for a tileset or an area entry without a map.
    QString map;
    QString text;
};

// Checks the configuration files against the ROM image of an opened state: every map of
// Maps.Ini (its place, its block bytes, its tileset, its event tables and wild data), every
// tileset that is defined or used, and every area entry of Main.Ini. Works on its own copy of
// the state's files and ROM, so the state itself is left as it was.
QList<ConfigFinding> checkConfiguration(const EditorState& state);

int problemCount(const QList<ConfigFinding>& findings);
