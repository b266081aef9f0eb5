#pragma once

#include <QIcon>

// Small pictures for buttons whose captions tell nothing, drawn in code at each size a style asks
// for, so they stay sharp and belong to the project.
enum class DrawnIcon {
    NewEntry,    // a plus
    SaveEntry,   // a disk
    DeleteEntry, // a cross
    Copy,        // two pages
    Paste,       // a clipboard
};

QIcon drawnIcon(DrawnIcon kind);
