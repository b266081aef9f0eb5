/*
 * Defines the commands of the tool as data: what each is called, what it takes, how its help reads
 * and which function does the work. The runner finds a command here, checks the command line
 * against its entry and prints help from it, so editing an entry changes both what is accepted and
 * what is shown. Small builder functions supply the options that several commands share, which
 * keeps their wording the same. Entries are filled by position, in the order in which CliCommand
 * declares its fields, so a field added or moved there must be followed in every entry here.
 */
#include "cli/CliCommand.h"
#include "cli/RomOutput.h"

namespace {
// The phrase passed in completes the help sentence: "the list" gives "Writes the list as JSON."
// The empty value name makes this a flag, so the parser refuses "--json=x".
CliOption jsonOption(const QString& what) {
    return {QStringLiteral("--json"), {}, QStringLiteral("Writes %1 as JSON.").arg(what)};
}
// The value name is what makes the option take a value. "png|bmp" is only shown to the user: the
// parser passes on whatever was typed, so the run function has to check it. The same goes for
// argument names such as "on|off".
CliOption formatOption() {
    return {QStringLiteral("--format"), QStringLiteral("png|bmp"),
            QStringLiteral("The picture format (default: by OUT's extension, .png or .bmp).")};
}
// The help is broken by hand, because the table writer does not wrap long lines; it only indents
// what follows a line end to match the column. The map, block and export-all commands share this
// option.
CliOption paletteOption() {
    return {QStringLiteral("--palette"),
            {},
            QStringLiteral("Writes a PNG of at most 256 colours as an indexed picture, much smaller\n"
                           "(1, 2, 4 or 8 bits a pixel); one of more colours stays RGB, with a note.")};
}
// A flag without a value, shared by the same three commands as the palette option, so a change of
// wording here reaches all of them.
CliOption gridOption() {
    return {QStringLiteral("--grid"), {}, QStringLiteral("Draws the grid outlines.")};
}
} // namespace

// The table is built once, on the first call, and not changed afterwards, so callers may keep
// pointers and references to its entries. Being local to the function, it also does not depend on
// the order in which globals of other source files are initialised.
const QList<CliCommand>& cliCommands() {
    static const QList<CliCommand> commands = {
        {QStringLiteral("list"),
         {},
         {jsonOption(QStringLiteral("the list"))},
         QStringLiteral("Lists the areas and their maps."),
         QStringLiteral("Lists the areas of Main.Ini and the maps of each, sorted as the editor's lists show "
                        "them."),
         runList,
         true},
        {QStringLiteral("check"),
         {},
         {jsonOption(QStringLiteral("the findings"))},
         QStringLiteral("Checks the configuration against the ROM."),
         QStringLiteral("Checks every map, tileset, area entry, event table and wild-data table of the\n"
                        "configuration against the ROM and says what is wrong.\n"
                        "Exit status: 0 when nothing is wrong, 1 when problems were found, 2 when the\n"
                        "check could not run."),
         runCheck},
        {QStringLiteral("export-map"),
         {QStringLiteral("NAME"), QStringLiteral("OUT")},
         {formatOption(), gridOption(), paletteOption()},
         QStringLiteral("Exports the picture of a map."),
         QStringLiteral("Loads map NAME as the editor does and writes its picture to OUT, 64 pixels a\n"
                        "block, illegal cells white with a black outline."),
         runExportMap,
         true},
        {QStringLiteral("export-blocks"),
         {QStringLiteral("TILESET"), QStringLiteral("OUT")},
         {formatOption(), gridOption(), paletteOption()},
         QStringLiteral("Exports the blocks of a tileset."),
         QStringLiteral("Builds the blocks of tileset number TILESET (0 to 255) and writes them to OUT\n"
                        "in a column, 64 pixels a block."),
         runExportBlocks,
         true},
        {QStringLiteral("export-all"),
         {QStringLiteral("OUTDIR")},
         {{QStringLiteral("--jobs"), QStringLiteral("N"),
           QStringLiteral("Exports at most N maps at once (default: one a core).")},
          gridOption(),
          paletteOption()},
         QStringLiteral("Exports the picture of every map named in an area."),
         QStringLiteral("Writes a PNG picture of every map named in an area of Main.Ini into OUTDIR\n"
                        "(made when missing), each map once, named after the map: every character\n"
                        "other than A-Z, a-z, 0-9, '.', '-' and '_' becomes '_', and '.png' is\n"
                        "appended; names that collide get a numbered suffix (\"Town_2.png\").\n"
                        "A map that fails is listed with its reason; the others are still written.\n"
                        "Exit status: 0 when every map was written, 1 when any failed."),
         runExportAll,
         true},
        {QStringLiteral("dump-map"),
         {QStringLiteral("NAME"), QStringLiteral("OUT.map")},
         {},
         QStringLiteral("Writes the map file of a map."),
         QStringLiteral("Loads map NAME as the editor does and writes its map file (blocks, events and\n"
                        "wild slots) to OUT.map."),
         runDumpMap,
         true},
        {QStringLiteral("load-map"),
         {QStringLiteral("NAME"), QStringLiteral("IN.map")},
         romWriteOptions(),
         QStringLiteral("Reads a map file into a map of the ROM."),
         QStringLiteral("Loads map NAME, reads the map file IN.map into it and saves the map into the\n"
                        "ROM as the editor does. Without --write or --output only says what would\n"
                        "change."),
         runLoadMap,
         true},
        {QStringLiteral("tweaks"),
         {},
         {},
         QStringLiteral("Lists the tweaks of Tweaks.ini and their states."),
         QStringLiteral("Lists every tweak of Tweaks.ini: \"on\" when the ROM does not hold its\n"
                        "DefaultData, else \"off\"; \"?\" when its byte lists cannot be read."),
         runTweaks,
         true},
        {QStringLiteral("tweak"),
         {QStringLiteral("NAME"), QStringLiteral("on|off")},
         romWriteOptions(),
         QStringLiteral("Switches one tweak on or off."),
         QStringLiteral("Writes the ChangedData (on) or DefaultData (off) of tweak NAME into the ROM,\n"
                        "leaving the other tweaks as they are. Without --write or --output only says\n"
                        "what would change."),
         runTweak,
         true},
        {QStringLiteral("make-patch"),
         {QStringLiteral("ORIGINAL"), QStringLiteral("ROM"), QStringLiteral("OUT.bps|OUT.ips")},
         {},
         QStringLiteral("Writes the patch from an original ROM to ROM."),
         QStringLiteral("Writes the patch that makes ROM of the original ROM ORIGINAL: a BPS patch\n"
                        "(checksummed) unless OUT ends in .ips, then an IPS patch (which cannot reach\n"
                        "16 MiB or more)."),
         runMakePatch},
        {QStringLiteral("apply-patch"),
         {QStringLiteral("PATCH")},
         romWriteOptions(),
         QStringLiteral("Applies a BPS or IPS patch to the ROM."),
         QStringLiteral("Applies the BPS or IPS patch PATCH to ROM; a BPS patch made for another ROM is\n"
                        "refused by its CRC-32. Without --write or --output only says what would change.\n"
                        "Exit status: 1 when the patch is refused or cannot be read; nothing is written."),
         runApplyPatch},
        {QStringLiteral("make-tiles"),
         {QStringLiteral("TILESET\u2026")},
         {{QStringLiteral("--all"),
           {},
           QStringLiteral("Makes the picture of every tileset that has a \"Tiles offset\".")},
          {QStringLiteral("--replace"), {}, QStringLiteral("Replaces pictures that exist already.")}},
         QStringLiteral("Makes tiles pictures from the tile graphics in the ROM."),
         QStringLiteral(
             "Makes the tiles picture of each tileset named (numbers 0 to 255), or with --all of\n"
             "every tileset, from its keys in Tilesets.ini (\"Tiles offset\", \"Tiles compressed\",\n"
             "\"Tiles count\", \"Palette map offset\", \"Colours\", \"Palettes offset\") and writes\n"
             "it as the 24-bit BMP file its \"Tiles\" key names. A picture that exists already is\n"
             "kept unless --replace is given. Tilesets without \"Tiles offset\" are named and\n"
             "skipped.\n"
             "Exit status: 0 when every picture asked for was written, 1 when any was not."),
         runMakeTiles,
         true},
        {QStringLiteral("show-tiles"),
         {QStringLiteral("OFFSET"), QStringLiteral("OUT")},
         {{QStringLiteral("--compressed"), {}, QStringLiteral("The data at OFFSET is a compressed stream.")},
          {QStringLiteral("--count"), QStringLiteral("N"),
           QStringLiteral("Tiles shown, 1 to 256 (default: 256, or what the stream makes).")},
          {QStringLiteral("--colours"), QStringLiteral("LIST"),
           QStringLiteral("4 or 32 colours RRGGBB, comma-separated (default: four greys).")},
          {QStringLiteral("--palette-map"), QStringLiteral("OFFSET"),
           QStringLiteral("Where the palette map lies (default: palette 0 for every tile).")},
          {QStringLiteral("--palettes"), QStringLiteral("OFFSET"),
           QStringLiteral("Where 8 palettes of 4 colour words lie (used without --colours).")}},
         QStringLiteral("Draws the tile graphics found at an offset."),
         QStringLiteral(
             "Draws whatever lies at OFFSET of the ROM as Game Boy tiles into OUT (.png or .bmp),\n"
             "laid out as a tiles picture: 16 tiles a row, each pixel 2 x 2, tiles past the data\n"
             "black. Offsets are decimal or hexadecimal behind $ or 0x."),
         runShowTiles},
    };
    // Returned by reference, so the runner's lookups and help share this one list without copying
    // it.
    return commands;
}
