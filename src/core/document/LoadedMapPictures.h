#pragma once

#include "core/map/PictureExport.h"

struct EditorState;

// The pictures of the editor's loaded map and tileset, drawn with its grid setting (see
// map/PictureExport.h). The painters keep a reference to the state.
QSize mapPictureSize(const EditorState& state);
QSize blocksPictureSize(const EditorState& state);
BandPainter mapPicturePainter(const EditorState& state, std::atomic<bool>* illegalSeen = nullptr);
BandPainter blocksPicturePainter(const EditorState& state);
std::optional<QList<QRgb>> mapPictureColours(const EditorState& state);
std::optional<QList<QRgb>> blocksPictureColours(const EditorState& state);
MapPictureReport exportMapPicture(const EditorState& state, const QString& path, PictureFormat format,
                                  const PngSettings& png = {});
bool exportBlocksPicture(const EditorState& state, const QString& path, PictureFormat format,
                         const PngSettings& png = {});
