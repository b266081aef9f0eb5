// Writes the program's icon as PNG files for the desktop's icon theme:
// makeicons <folder> -> <folder>/<N>x<N>/apps/tolvane.png for every size of appIconSizes().
#include "core/common/SafeFile.h"
#include "gui/widgets/AppIcon.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <cstdio>

// Returns 2 for wrong usage and 1 at the first failure, which leaves the sizes already written in
// place.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: makeicons <folder>\n", stderr);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    try {
        for (int size : appIconSizes()) {
            // One arg() call fills both %2 markers: size 48 gives "48x48/apps".
            const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
            if (!QDir().mkpath(folder))
                throw TolvaneError(QStringLiteral("Cannot create folder \"%1\".").arg(folder));
            // The picture is encoded in memory first, so a failed encoding throws before the icon
            // file is touched.
            QBuffer png;
            png.open(QIODevice::WriteOnly);
            QImageWriter writer(&png, "png");
            if (!writer.write(appIconImage(size))) throw TolvaneError(writer.errorString());
            writeFileSafely(folder + QStringLiteral("/tolvane.png"), png.data(),
                            SafeFileWriter::Durability::Unsynced);
        }
    } catch (const TolvaneError& error) {
        std::fprintf(stderr, "makeicons: %s\n", error.what());
        return 1;
    }
    return 0;
}
