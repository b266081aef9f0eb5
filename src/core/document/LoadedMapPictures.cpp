/*
 * Each function here takes the loaded map, the tileset and, where drawing needs it, the grid
 * setting out of the editor state and hands them to the overload of the same name that works on
 * those parts. Nothing is computed or kept here.
 */
#include "core/document/LoadedMapPictures.h"

#include "core/document/EditorState.h"

// The call does not recurse: a MapState cannot turn into an EditorState, whose constructor is
// explicit, so the overload for the map is chosen.
QSize mapPictureSize(const EditorState& state) {
    return mapPictureSize(state.map);
}

QSize blocksPictureSize(const EditorState& state) {
    return blocksPictureSize(state.tileset);
}

BandPainter mapPicturePainter(const EditorState& state, std::atomic<bool>* illegalSeen) {
    return mapPicturePainter(state.map, state.tileset, state.grid, illegalSeen);
}

BandPainter blocksPicturePainter(const EditorState& state) {
    return blocksPicturePainter(state.tileset, state.grid);
}

std::optional<QList<QRgb>> mapPictureColours(const EditorState& state) {
    return mapPictureColours(state.map, state.tileset, state.grid);
}

std::optional<QList<QRgb>> blocksPictureColours(const EditorState& state) {
    return blocksPictureColours(state.tileset, state.grid);
}

MapPictureReport exportMapPicture(const EditorState& state, const QString& path, PictureFormat format,
                                  const PngSettings& png) {
    return exportMapPicture(state.map, state.tileset, state.grid, path, format, png);
}

bool exportBlocksPicture(const EditorState& state, const QString& path, PictureFormat format,
                         const PngSettings& png) {
    return exportBlocksPicture(state.tileset, state.grid, path, format, png);
}
