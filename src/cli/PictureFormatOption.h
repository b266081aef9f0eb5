#pragma once

#include "cli/CliCommand.h"
#include "map/PictureExport.h"

#include <optional>

// PNG or BMP by the file's extension, --format overriding; on neither writes the usage error.
std::optional<PictureFormat> chosenFormat(CliContext& context, const QString& path);
