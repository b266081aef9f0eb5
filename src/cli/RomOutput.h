#pragma once

#include "cli/CliCommand.h"

#include <QByteArray>
#include <optional>

// The options of the commands that change the ROM: nothing is written unless --write (the ROM
// itself) or --output FILE (a changed copy) is given.
QList<CliOption> romWriteOptions();

// Checks the options before any work; on a usage error writes it and returns the exit status.
std::optional<int> checkRomWriteOptions(CliContext& context);

// Finishes a command whose work is now in the ROM image (before holds the image as opened):
// writes the image where the options say, atomically, or reports what would change.
int finishRomChange(CliContext& context, const QByteArray& before);

// The same file by its path, through links, or by another name of it (a hard link).
bool isSameFile(const QString& a, const QString& b);

// A picture or map file written over the ROM would destroy it: refuses an output path naming the
// ROM file, writing why and returning the exit status.
std::optional<int> refuseRomAsOutput(CliContext& context, const QString& path);
