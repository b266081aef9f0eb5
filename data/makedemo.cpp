// Generates the demo into the program folder: makedemo <program folder> [--preview <folder>]
#include "DemoOutput.h"

#include <QString>
#include <cstdio>
#include <exception>

namespace {

int usage() {
    // The message goes to stderr and status 2 marks a bad command line, apart from the 1 that main
    // returns when generation fails.
    std::fputs("usage: makedemo <program folder> [--preview <folder>]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    // A lone "--preview" without its folder makes argc 3, so it gets the usage text too.
    if (argc != 2 && argc != 4) return usage();
    if (argc == 4 && QString::fromLocal8Bit(argv[2]) != QLatin1String("--preview")) return usage();
    try {
        // The world is built whole before the first file is written, so an exception here leaves
        // the folder untouched; both writers then share it.
        const demo::DemoWorld world = demo::buildDemoWorld();
        demo::writeDemoFiles(world, QString::fromLocal8Bit(argv[1]));
        if (argc == 4) demo::writeDemoPreviews(world, QString::fromLocal8Bit(argv[3]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "makedemo: %s\n", error.what());
        return 1;
    }
    return 0;
}
