#pragma once

#include <QString>

class EditorDocument;

// Runs what a user of the editor and the tool can do with a ROM and its configuration: check
// it, compute and undo the tweaks, then load, draw, dump, read back and write every map (at most
// maxMaps of them), and save the ROM. Fails the run when a map loaded and written back without
// an edit changes the ROM, or the saved file is not the image.
void exerciseEveryMap(EditorDocument& document, int maxMaps);
