#pragma once

#include "cli/CliCommand.h"
#include "core/map/PictureExport.h"

#include <optional>

// PNG or BMP by the file's extension, --format overriding; on neither writes the usage error.
std::optional<PictureFormat> chosenFormat(CliContext& context, const QString& path);

// The encoder settings of --palette; refused (with the usage error written) for a BMP picture,
// which is always 24-bit.
std::optional<PngSettings> chosenPngSettings(CliContext& context, PictureFormat format);

// The note for a picture asked for with --palette that holds more than 256 colours.
QString writtenAsRgbNote(const QString& what);
