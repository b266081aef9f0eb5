#pragma once

#include "DemoWorld.h"

#include <QString>

namespace demo {

// Writes every file of the demo into the folder, each one atomically, so an interrupted build
// never leaves a half-written ROM or configuration file. Throws std::runtime_error naming the
// file that could not be written.
void writeDemoFiles(const DemoWorld& world, const QString& folder);

// Draws each map from the demo's own ROM bytes and tiles pictures into "<map name>.png", and a
// second picture with its events marked, "<map name> events.png".
void writeDemoPreviews(const DemoWorld& world, const QString& folder);

} // namespace demo
