#pragma once

#include "core/map/MapToolState.h"

#include <QIcon>

// The map tools' icons, drawn here at the sizes a tool bar asks for.
QIcon mapToolIcon(MapTool tool);
