// tolvane-cli run as a user runs it: the real executable on a small world, checked by its
// output and exit status.
#include "CliRun.h"
#include "core/common/TolvaneError.h"
#include "core/config/ConfigFolderOption.h"
#include "core/map/MapDrawing.h"
#include "core/map/MapLoader.h"
#include "core/rom/RomImage.h"
#include "support/FileBytes.h"
#include "support/MapWorld.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {
// "ROM" and "DIR" in args stand for the world's ROM and folder.
QStringList inWorld(QStringList args, MapWorld& world) {
    // The comparison is with the whole argument, so "DIR" alone becomes the folder while
    // "DIR/town.png" stays as it is. Tests with such joined paths replace the placeholder
    // themselves before they call this. The list is taken by value, so a row's own arguments are
    // not changed.
    for (QString& arg : args) {
        if (arg == QLatin1String("ROM")) arg = world.romPath();
        if (arg == QLatin1String("DIR")) arg = world.files().folder();
    }
    return args;
}

// The 16 bytes of a 4 x 4 map whose cells all hold legal blocks (1 to 8).
QByteArray legalBlocks() {
    // Cells are stored row by row, so cell (x, y) of a map at $100 is byte $100 + 4 * y + x. Cell
    // (2, 1), for example, is $106 and holds 07. The eight values run twice, once through rows 0
    // and 1 and again through rows 2 and 3.
    return QByteArray::fromHex("01020304050607080102030405060708");
}

// A clean world: tileset 1 (8 blocks, tiles.bmp) and map "Town", 4 x 4 at $100, in area "Harbor".
void buildCleanWorld(MapWorld& world) {
    // Tests place further data around this layout: Town covers $0100 to $010F, and new bytes
    // inside that range change its blocks. A case that expects exactly one finding relies on this
    // base giving none by itself.
    world.addStandardTileset();
    world.addMap(QStringLiteral("Town"), 0x100, 4, 4, legalBlocks());
    world.defineArea(QStringLiteral("Harbor"), {QStringLiteral("Town")});
}

// The map gets its blocks and its definition, but no area lists it. A test in which the tool must
// reach the map through the areas, as export-all does, has to call defineArea too. The tileset
// number is not looked at here, so 5 gives a map whose tileset does not exist.
void addLegalMap(MapWorld& world, const QString& name, int tileset, int offset) {
    world.setRomBytes(offset, legalBlocks());
    world.defineMap(name, tileset, offset, 4, 4);
}

// Output that is not JSON, or has no "findings", gives an empty array instead of a failure here.
// Callers therefore compare the size first, before they index into the result.
QJsonArray findingsOf(const Result& result) {
    return QJsonDocument::fromJson(result.out.toUtf8()).object().value(QStringLiteral("findings")).toArray();
}

// Four tweaks: "Fast text" off (the ROM holds its DefaultData), "No walls" on (the ROM holds
// neither list), "Broken", whose DefaultData is not a byte list, and "Far", past the ROM's end.
void buildTweakWorld(MapWorld& world) {
    // Tweaks use $200 to $201, $210 and $220, clear of Town's $0100 to $010F, so switching one
    // cannot alter the map. Tests that add a map to this world have to stay clear of these offsets
    // as well.
    buildCleanWorld(world);
    // These two bytes equal the DefaultData "1,2" below, which is what makes the tweak read as
    // off. Switching it on has to turn them into 09 09, a change of two bytes at $0200 and $0201.
    world.setRomBytes(0x200, QByteArray::fromHex("0102"));
    // 07 is neither the 5 of DefaultData nor the 6 of ChangedData. The tool reports such a tweak
    // as on, so the state follows from the bytes differing from DefaultData, not from their
    // matching ChangedData.
    world.setRomBytes(0x210, QByteArray::fromHex("07"));
    world.addSection("Tweaks.ini", "Fast text",
                     {{"Offset", "$200"}, {"DefaultData", "1,2"}, {"ChangedData", "9,9"}});
    world.addSection("Tweaks.ini", "No walls",
                     {{"Offset", "$210"}, {"DefaultData", "5"}, {"ChangedData", "6"}});
    // "zz" cannot be read as a number, so the tweak has no state to show: "tweaks" prints "?" for
    // it, reports the reason on standard error and ends with 1, while the other tweaks are still
    // listed.
    world.addSection("Tweaks.ini", "Broken",
                     {{"Offset", "$220"}, {"DefaultData", "zz"}, {"ChangedData", "1"}});
    // Its bytes would lie past the end of the 4096-byte ROM: the editor cannot switch it there.
    world.addSection("Tweaks.ini", "Far",
                     {{"Offset", "$FFF"}, {"DefaultData", "1,2"}, {"ChangedData", "3,4"}});
}

// The format is given by the caller because a file's name need not tell it: one test writes a BMP
// picture into "b.png", another a PNG picture into "blocks". If loading fails, the image stays
// null with size 0 x 0, which the size comparisons of the callers then catch.
QImage readPicture(const QString& path, const char* format) {
    QImage image;
    image.load(path, format);
    return image;
}

// The clean world and, beside "Town", maps the editor refuses to load, each its own way.
void buildRefusingWorld(MapWorld& world) {
    // Three different causes follow. Lost names tileset 5, which is not defined. Big needs 16
    // bytes from $FF8 (4088), up to 4104, in a ROM of 4096 bytes. Odd has an X size of -1. The
    // data rows that use this world pair each name with its own message.
    buildCleanWorld(world);
    addLegalMap(world, QStringLiteral("Lost"), 5, 0x200);
    world.defineMap(QStringLiteral("Big"), 1, 0xFF8, 4, 4);
    world.defineMap(QStringLiteral("Odd"), 1, 0x200, -1, 4);
}

// Returns true only if chattr ran and ended with 0. A missing chattr, a file system without this
// flag and a user without the right to set it all give false, which the caller takes as a reason
// to skip. Whoever switches the flag on must switch it off again, or the file cannot be deleted
// with its folder.
bool setImmutable(const QString& path, bool on) {
    return QProcess::execute(QStringLiteral("chattr"),
                             {on ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
}

using Setup = void (*)(MapWorld&);
} // namespace

// QTest stores the values of a data column as meta types, and a plain function pointer has to be
// declared as one before addColumn and QFETCH accept it. The macro specialises a Qt template, so
// it stands outside the namespace.
Q_DECLARE_METATYPE(Setup)

class TestCli : public QObject {
    Q_OBJECT

private slots:
    // Columns are the arguments, the first line of the error without its "tolvane-cli: " prefix,
    // and the usage line that follows it. The usage is the general one until a known command has
    // been read, and from then on that command's own.
    void usageErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("usage");
        const QString tool = QStringLiteral("Usage: tolvane-cli COMMAND ROM [ARGUMENTS] [--config DIR]");
        const QString list = QStringLiteral("Usage: tolvane-cli list ROM [--json] [--config DIR]");
        QTest::newRow("no command") << QStringList{} << "no command given" << tool;
        // DIR is consumed as the value of --config. If it were taken for the first plain argument,
        // the message would be about an unknown command instead.
        QTest::newRow("only --config") << QStringList{"--config", "DIR"} << "no command given" << tool;
        QTest::newRow("unknown command")
            << QStringList{"frobnicate", "ROM"} << "unknown command \"frobnicate\"" << tool;
        QTest::newRow("unknown option first")
            << QStringList{"--bogus"} << "unknown option \"--bogus\"" << tool;
        QTest::newRow("missing ROM") << QStringList{"list"} << "missing ROM" << list;
        QTest::newRow("unknown option")
            << QStringList{"list", "ROM", "--bogus"} << "unknown option \"--bogus\"" << list;
        // --write is a real option of tweak and load-map. The row shows that options are accepted
        // per command, not from one list shared by the whole tool.
        QTest::newRow("option of another command")
            << QStringList{"list", "ROM", "--write"} << "unknown option \"--write\"" << list;
        QTest::newRow("extra argument")
            << QStringList{"list", "ROM", "extra"} << "unexpected argument \"extra\"" << list;
        // A value missing at the end of the line and an empty value after "=" are two separate
        // cases with differently worded messages, so this row and the next are both needed.
        QTest::newRow("--config without folder")
            << QStringList{"list", "ROM", "--config"} << "the option --config needs DIR" << list;
        QTest::newRow("--config= without folder")
            << QStringList{"list", "ROM", "--config="} << "The option --config needs a folder." << list;
        // --json is a flag. With "=yes" the option itself is known, so the complaint is about the
        // value and not about an unknown option.
        QTest::newRow("flag with a value")
            << QStringList{"check", "ROM", "--json=yes"} << "the option --json takes no value"
            << "Usage: tolvane-cli check ROM [--json] [--config DIR]";
    }
    void usageErrors() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QFETCH(QString, usage);
        MapWorld world;
        buildCleanWorld(world);
        const Result result = runTool(inWorld(args, world));
        // Exit status 2 stands for a command line the tool could not act on. Status 1 appears
        // elsewhere for a run that began and met a problem, such as a map that cannot be loaded.
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.out, QString());
        // value() gives an empty string for a line that is not there, so too short an error text
        // fails the comparison instead of stopping the program. Lines after the second are not
        // compared, which leaves the tool free to print more help below the usage.
        const QStringList lines = result.err.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("tolvane-cli: ") + message);
        QCOMPARE(lines.value(1), usage);
    }

    // Each expected text must occur somewhere in the output, in no particular order. The leading
    // "\n  " of a command name ties it to the start of an indented line, so a mention of "list"
    // inside a sentence does not satisfy the row.
    void help_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("tool") << QStringList{"--help"}
                              << QStringList{"Usage: tolvane-cli COMMAND ROM [ARGUMENTS] [--config DIR]\n",
                                             "\n  list ", "\n  check ", "--config DIR"};
        QTest::newRow("tool, short") << QStringList{"-h"} << QStringList{"\n  list ", "\n  check "};
        QTest::newRow("list") << QStringList{"list", "--help"}
                              << QStringList{"Usage: tolvane-cli list ROM [--json] [--config DIR]\n",
                                             "--json", "--config DIR"};
        // Help wins over what else is wrong on the line.
        QTest::newRow("check, with a bad option")
            << QStringList{"check", "--bogus", "-h"}
            << QStringList{"Usage: tolvane-cli check ROM [--json] [--config DIR]\n", "Exit status: 0"};
    }
    // No world is built: help has to be printed without a ROM or a configuration folder. It goes
    // to standard output with status 0, whereas a usage error goes to standard error with status
    // 2.
    void help() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        const Result result = runTool(args);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QString());
        for (const QString& text : expected)
            QVERIFY2(result.out.contains(text), qPrintable(result.out));
    }

    // A folder without Main.Ini holds no configuration: every command but check says so, naming
    // the folder and how to choose another, instead of finding nothing there.
    void folderWithoutMainIniIsRefused_data() {
        // The rows are complete command lines that would otherwise get as far as reading the
        // configuration or writing a file. Paths such as "DIR/town.png" hold the placeholder
        // inside an argument, which the test function expands itself.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("list") << QStringList{"list", "ROM"};
        QTest::newRow("tweaks") << QStringList{"tweaks", "ROM"};
        // The world built here is given no tweak called "Fast text". The expected message is still
        // the one about Main.Ini, so the folder is judged before the tweak's name is looked up.
        QTest::newRow("tweak") << QStringList{"tweak", "ROM", "Fast text", "on", "--write"};
        QTest::newRow("export-map") << QStringList{"export-map", "ROM", "Town", "DIR/town.png"};
        QTest::newRow("export-blocks") << QStringList{"export-blocks", "ROM", "1", "DIR/blocks.png"};
        QTest::newRow("export-all") << QStringList{"export-all", "ROM", "DIR"};
        QTest::newRow("dump-map") << QStringList{"dump-map", "ROM", "Town", "DIR/town.map"};
        // Maps.Ini serves as the map file simply because it exists. With a file that is not there,
        // the command could fail for that reason and the row would not show what it is meant to
        // show.
        QTest::newRow("load-map") << QStringList{"load-map", "ROM", "Town", "DIR/Maps.Ini", "--write"};
    }
    void folderWithoutMainIniIsRefused() {
        QFETCH(QStringList, args);
        MapWorld world;
        buildCleanWorld(world);
        // The world is first built whole and then loses this one file, so nothing but the missing
        // Main.Ini can explain the refusal. The listing and the ROM bytes below are taken after
        // the removal and before the run.
        QVERIFY(QFile::remove(world.files().filePath("Main.Ini")));
        const QStringList before = entries(world.files().folder());
        const QByteArray rom = readFile(world.romPath());
        // Here DIR is replaced anywhere inside an argument. The "DIR" of the --config option is
        // appended afterwards and is a whole argument, so inWorld expands that one.
        args.replaceInStrings(QStringLiteral("DIR"), world.files().folder());
        const Result result = runTool(inWorld(args + QStringList{"--config", "DIR"}, world));
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.out, QString());
        // The whole text is compared, so the message must be the only thing on standard error. The
        // folder is expected as an absolute path, even if the option had named it relative to the
        // working directory.
        QCOMPARE(result.err,
                 QStringLiteral("tolvane-cli: The configuration folder \"%1\" holds no Main.Ini. "
                                "Choose the folder of the configuration files with --config DIR.\n")
                     .arg(QFileInfo(world.files().folder()).absoluteFilePath()));
        // An unchanged listing shows that no picture, map file or temporary file was left in the
        // folder, which is also where these rows direct their output.
        QCOMPARE(entries(world.files().folder()), before);
        QCOMPARE(readFile(world.romPath()), rom);
    }

    // check is the exception to the refusal tested above, since missing files are among the things
    // it reports. Status 0 and 1 are both accepted here, because the findings themselves are the
    // matter of other tests; what must not come is status 2.
    void checkReportsOnAFolderWithoutMainIni() {
        MapWorld world;
        buildCleanWorld(world);
        QVERIFY(QFile::remove(world.files().filePath("Main.Ini")));
        const Result result = runTool(inWorld({"check", "ROM", "--config", "DIR"}, world));
        QVERIFY2(!result.err.contains("holds no Main.Ini"), qPrintable(result.err));
        QVERIFY2(result.exitCode == 0 || result.exitCode == 1, qPrintable(result.err));
    }

    // The maps of "harbor" are what prove the sorting. By character code the order would be Beach,
    // Town, lab, because capitals come before small letters; without regard to case it is Beach,
    // lab, Town. The areas would come out as Cave, Forest, harbor either way.
    void listShowsAreasAndMapsSortedWithoutRegardToCase() {
        MapWorld world;
        world.defineArea(QStringLiteral("harbor"),
                         {QStringLiteral("Town"), QStringLiteral("lab"), QStringLiteral("Beach")});
        world.defineArea(QStringLiteral("Cave"), {QStringLiteral("B1F"), QStringLiteral("1F")});
        // An area without maps still gets its own line in the list, with nothing indented below
        // it.
        world.defineArea(QStringLiteral("Forest"), {});
        const Result result = runTool(inWorld({"list", "ROM", "--config", "DIR"}, world));
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("Cave\n  1F\n  B1F\nForest\nharbor\n  Beach\n  lab\n  Town\n"));
    }

    // The JSON list follows the same sorting as the text: Town and Lab go in and come out as Lab,
    // Town. The arrays are compared in order, so the order of the areas is part of the
    // expectation.
    void listAsJson() {
        MapWorld world;
        world.defineArea(QStringLiteral("Harbor"), {QStringLiteral("Town"), QStringLiteral("Lab")});
        // Key "1" missing: the editor's list shows an empty entry, and so does the tool.
        world.addSection(QStringLiteral("Main.Ini"), QStringLiteral("Attic"), {{"2", "Loft"}});
        const Result result = runTool(inWorld({"list", "ROM", "--json", "--config", "DIR"}, world));
        QCOMPARE(result.exitCode, 0);
        const QJsonArray areas =
            QJsonDocument::fromJson(result.out.toUtf8()).object().value(QStringLiteral("areas")).toArray();
        const QJsonArray expected{
            QJsonObject{{"name", "Attic"}, {"maps", QJsonArray{""}}},
            QJsonObject{{"name", "Harbor"}, {"maps", QJsonArray{"Lab", "Town"}}},
        };
        QCOMPARE(areas, expected);
    }

    // The option is given once before the command as two arguments and once at the end as
    // "--config=folder". If the tool fell back to the folder of the ROM, the output would show
    // "Wrong" and "Nope".
    void configOptionNamesTheFolderWherever() {
        MapWorld romWorld; // holds the ROM and a configuration that must not be read
        romWorld.defineArea(QStringLiteral("Wrong"), {QStringLiteral("Nope")});
        MapWorld configWorld;
        configWorld.defineArea(QStringLiteral("Right"), {QStringLiteral("Town")});
        const QStringList before{"--config", configWorld.files().folder(), "list", romWorld.romPath()};
        const QStringList after{"list", romWorld.romPath(), "--config=" + configWorld.files().folder()};
        for (const QStringList& args : {before, after}) {
            const Result result = runTool(args);
            QCOMPARE(result.exitCode, 0);
            QCOMPARE(result.out, QStringLiteral("Right\n  Town\n"));
        }
    }

    // "what" is a keyword that the test function turns into paths, since the world and its folder
    // do not exist yet when the rows are made. list and check are both run against each of the
    // three kinds of bad input.
    void badInput_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("what");
        for (const char* command : {"list", "check"}) {
            QTest::addRow("%s, ROM missing", command) << command << "missing ROM";
            QTest::addRow("%s, ROM is a folder", command) << command << "folder ROM";
            QTest::addRow("%s, configuration folder missing", command) << command << "missing folder";
        }
    }
    void badInput() {
        QFETCH(QString, command);
        QFETCH(QString, what);
        MapWorld world;
        buildCleanWorld(world);
        QString rom = world.romPath();
        QString folder = world.files().folder();
        QString message;
        // One input at a time is bad. In this branch the ROM is good and the folder is missing; in
        // the other the folder is good and the ROM is a missing file or, for "folder ROM", the
        // configuration folder itself.
        if (what == QLatin1String("missing folder")) {
            folder = world.files().filePath(QStringLiteral("no such folder"));
            message = configFolderMissingText(folder);
        } else {
            rom = what == QLatin1String("missing ROM") ? world.files().filePath(QStringLiteral("gone.gb"))
                                                       : folder;
            // The editor's own words for a ROM it cannot open.
            try {
                // The expected text comes from calling the ROM loader in this process, so it
                // follows the loader's wording and whatever the system adds to it. If the load
                // succeeded, QFAIL would end the test here, because there would be no message to
                // compare with.
                RomImage().loadFromFile(rom);
                QFAIL("the ROM should not open");
            } catch (const TolvaneError& e) {
                message = errorBoxText(e.text());
            }
        }
        const Result result = runTool({command, rom, QStringLiteral("--config"), folder});
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, QStringLiteral("tolvane-cli: ") + message + QLatin1Char('\n'));
    }

    // A configuration file the reader refuses stops every command with the reader's words,
    // before anything is written: the file is never taken for an empty one.
    void unreadableConfigurationStopsEveryCommand_data() {
        // For each command the row names a file that this command has to read, so the damage is
        // met during an ordinary run. The other configuration files stay readable.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exitCode");
        // The statuses differ by command: those that load one named map (export-map, dump-map,
        // load-map) end with 1, and the others in this list end with 2. Keep the last number in
        // step with the command when adding a row.
        const QList<std::tuple<const char*, QStringList, const char*, int>> commands = {
            {"list", {"list", "ROM"}, "Main.Ini", 2},
            {"check", {"check", "ROM"}, "Maps.Ini", 2},
            {"check --json", {"check", "ROM", "--json"}, "Tilesets.ini", 2},
            {"export-map", {"export-map", "ROM", "Town", "OUT/town.png"}, "Maps.Ini", 1},
            {"export-blocks", {"export-blocks", "ROM", "1", "OUT/blocks.png"}, "Tilesets.ini", 2},
            {"export-all", {"export-all", "ROM", "OUT"}, "Main.Ini", 2},
            {"dump-map", {"dump-map", "ROM", "Town", "OUT/town.map"}, "Events.ini", 1},
            {"load-map", {"load-map", "ROM", "Town", "IN", "--write"}, "Pok\u00e9mons.ini", 1},
            {"tweaks", {"tweaks", "ROM"}, "Tweaks.ini", 2},
            {"tweak", {"tweak", "ROM", "Fast text", "on", "--write"}, "Tweaks.ini", 2},
        };
        for (const auto& [name, args, file, exitCode] : commands) {
            // The sign of the stored status says how the file is to be damaged: positive for one
            // that is too large, negative for a NUL byte. This works because no status in the list
            // is 0. The test function takes the absolute value before it compares.
            QTest::addRow("%s, over the cap", name) << args << file << exitCode;
            QTest::addRow("%s, a NUL byte", name) << args << file << -exitCode;
        }
    }
    void unreadableConfigurationStopsEveryCommand() {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        // Reads the damage from the sign. A row with status 2 gets an oversized file, and one with
        // -2 gets a NUL byte and still expects status 2.
        const bool oversized = exitCode > 0;
        MapWorld world;
        buildTweakWorld(world);
        // These sections make sure that Events.ini and Pokémons.ini exist and have content, since
        // two of the rows damage them. Without them there would be no first line to insert after.
        world.addSection("Events.ini", "Town", {{"Warps", "0"}, {"Warp offset", "$300"}});
        world.addSection("Pok\u00e9mons.ini", "Town", {{"Start offset", "$300"}});
        const QString outFolder = world.files().filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(outFolder));
        // Sixteen bytes of block 2 make a legal map file that differs from what Town holds. A load
        // that went ahead in spite of the damaged file would therefore show in the ROM comparison
        // below.
        world.files().writeBytes(QStringLiteral("in.map"), filled(16, 2));
        args.replaceInStrings(QStringLiteral("OUT"), outFolder);
        // The pattern is anchored so that it matches an argument that is exactly "IN". A plain
        // replacement would also change a path in which these two letters happen to occur.
        args.replaceInStrings(QRegularExpression(QStringLiteral("^IN$")), world.files().filePath("in.map"));

        const QString path = world.files().filePath(file);
        QString message;
        if (oversized) {
            // Append keeps the sections already in the file, where opening for writing alone would
            // empty it. It is then stretched to 16777217 bytes, one more than 16 MiB, which is the
            // smallest size over the limit. The file is closed at the end of this block, before
            // the tool runs.
            QFile big(path);
            QVERIFY(big.open(QIODevice::Append));
            QVERIFY(big.resize(16 * 1024 * 1024 + 1));
            message = QStringLiteral("Cannot read \"%1\": the file is larger than 16 MiB.").arg(path);
        } else {
            QByteArray bytes = world.files().readBytes(file);
            bytes.insert(bytes.indexOf('\n') + 1, QByteArray("junk=", 5) + '\0' + "\r\n");
            world.files().writeBytes(file, bytes);
            message = QStringLiteral("Cannot read \"%1\" as an INI file: line 2 holds a NUL byte.").arg(path);
        }
        const QByteArray rom = world.rom();
        // Taken after the damage was done, so the last comparison shows that the tool neither
        // repaired nor rewrote the file it refused.
        const QByteArray config = world.files().readBytes(file);
        const Result result = runTool(inWorld(args + QStringList{"--config", "DIR"}, world));
        QCOMPARE(result.err, QStringLiteral("tolvane-cli: ") + message + QLatin1Char('\n'));
        QCOMPARE(result.exitCode, std::abs(exitCode));
        QCOMPARE(result.out, QString());
        // The output folder was created empty and must still be empty. Together with the two
        // comparisons after it this covers the places a command could have written to: a new
        // output file, the ROM and the configuration.
        QCOMPARE(QDir(outFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QCOMPARE(world.files().readBytes(QStringLiteral("rom.gb")), rom);
        QVERIFY(world.files().readBytes(file) == config);
    }

    // Every configuration file with CR-only line ends and a UTF-8 byte-order mark: the same
    // results as with the files as they were.
    void lineEndsAndByteOrderMarkReadAlike_data() {
        // "OUT" stands for the picture's path and is expanded in the test function, once for each
        // of the two worlds.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("list") << QStringList{"list", "ROM"};
        QTest::newRow("check") << QStringList{"check", "ROM", "--json"};
        QTest::newRow("tweaks") << QStringList{"tweaks", "ROM"};
        QTest::newRow("export-map") << QStringList{"export-map", "ROM", "Town", "OUT"};
    }
    void lineEndsAndByteOrderMarkReadAlike() {
        QFETCH(QStringList, args);
        QList<Result> results;
        QList<QByteArray> pictures;
        // Two equal worlds are built, the first left as written and the second converted before
        // the tool runs. Index 0 of both lists is therefore the reference, and index 1 is the
        // result to compare with it.
        for (bool converted : {false, true}) {
            MapWorld world;
            buildTweakWorld(world);
            world.addSection("Main.Ini", "Cave", {{"1", "Town"}, {"2", "Pier"}});
            // Pier lies at $0300, away from Town and from the tweak bytes at $0200 to $0220, so
            // the added map causes no finding of its own and no overlap.
            addLegalMap(world, QStringLiteral("Pier"), 1, 0x300);
            if (converted) {
                const QDir folder(world.files().folder());
                for (const QString& name : folder.entryList({"*.ini", "*.Ini"}, QDir::Files)) {
                    QByteArray bytes = world.files().readBytes(name);
                    // Pairs are replaced first, and single line feeds after them. In the opposite
                    // order "\r\n" would become "\r\r", an extra empty line at every line end, and
                    // the files would no longer have the same lines.
                    bytes.replace("\r\n", "\r").replace('\n', '\r');
                    world.files().writeBytes(name, "\xEF\xBB\xBF" + bytes);
                }
            }
            const QString out = world.files().filePath(QStringLiteral("town.png"));
            QStringList full = args;
            full.replaceInStrings(QRegularExpression(QStringLiteral("^OUT$")), out);
            Result result = runTool(inWorld(full + QStringList{"--config", "DIR"}, world));
            // The two worlds do not share a folder, so a path in the output would differ for that
            // reason alone. Putting the placeholder back makes the texts comparable.
            result.out.replace(world.files().folder(), QStringLiteral("DIR"));
            results.append(result);
            // This matters for the export-map row, the one that writes town.png. For the other
            // rows no picture is made and the two entries are alike.
            pictures.append(world.files().readBytes(QStringLiteral("town.png")));
        }
        QCOMPARE(results[1].out, results[0].out);
        QCOMPARE(results[1].err, results[0].err);
        QCOMPARE(results[1].exitCode, results[0].exitCode);
        QVERIFY(pictures[1] == pictures[0]);
        // The areas, the maps and the tweaks are all there to compare.
        if (args.first() == QLatin1String("list"))
            QCOMPARE(results[1].out, QStringLiteral("Cave\n  Pier\n  Town\nHarbor\n  Town\n"));
        // Equal results could also mean that both runs printed nothing. Four lines, one for each
        // tweak of the world, rule that out; the list row is compared with its full text for the
        // same reason.
        if (args.first() == QLatin1String("tweaks")) QCOMPARE(results[1].out.count(QLatin1Char('\n')), 4);
    }

    // The same world is checked twice, as text and as JSON, because the two forms are printed
    // differently. Both must give status 0, and the ROM must be unchanged after both runs.
    void checkOnACleanWorldFindsNothing() {
        MapWorld world;
        buildCleanWorld(world);
        const QByteArray rom = world.rom();
        const Result text = runTool(inWorld({"check", "ROM", "--config", "DIR"}, world));
        QCOMPARE(text.exitCode, 0);
        QCOMPARE(text.out, QStringLiteral("No problems found.\n"));
        const Result json = runTool(inWorld({"check", "ROM", "--json", "--config", "DIR"}, world));
        QCOMPARE(json.exitCode, 0);
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        // The default of -1 separates a count of zero from a count that is not there: if
        // "problems" were missing, toInt would give -1 and the comparison would fail.
        QCOMPARE(object.value("problems").toInt(-1), 0);
        QCOMPARE(object.value("findings").toArray(), QJsonArray());
        QCOMPARE(world.files().readBytes(QStringLiteral("rom.gb")), rom);
    }

    void checkFinds_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("severity");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("exitCode");
        // The expected status is derived from the severity: a note leaves it at 0 and a problem
        // makes it 1. The setups are passed as lambdas without captures, as no others convert to
        // the plain function pointer of the column.
        auto row = [](const char* name, Setup setup, const char* severity, const char* map,
                      const char* text) {
            QTest::newRow(name) << setup << severity << map << text
                                << (QByteArray(severity) == "note" ? 0 : 1);
        };
        // The 16 blocks are written to the start of the ROM and are legal ones. The offset of 0 is
        // thus the only thing wrong, and no finding about block bytes can come with it.
        row(
            "start offset 0", [](MapWorld& w) { addLegalMap(w, "Empty", 1, 0); }, "problem", "Empty",
            "\"Start offset\" is missing or 0 in Maps.Ini, so the editor cannot load this map.");
        // This map lacks "Y size" as well, yet one finding is expected. A map without a start
        // offset is reported for that, and nothing about its size is added.
        row(
            "start offset missing",
            [](MapWorld& w) {
                w.addSection("Maps.Ini", "Bare", {{"Tileset", "1"}, {"X size", "2"}});
            },
            "problem", "Bare",
            "\"Start offset\" is missing or 0 in Maps.Ini, so the editor cannot load this map.");
        row(
            "negative size", [](MapWorld& w) { w.defineMap("Odd", 1, 0x200, -1, 4); }, "problem", "Odd",
            "The \"X size\" or \"Y size\" of \"Odd\" in Maps.ini is negative. Loading will be cancelled.");
        // A size of 0 and a negative size are different findings. With 0 the text speaks of a map
        // without blocks; with -1, in the row above, it is the refusal that loading the map gives.
        row(
            "X size 0", [](MapWorld& w) { w.defineMap("Flat", 1, 0x200, 0, 4); }, "problem", "Flat",
            "\"X size\" is missing or 0 in Maps.Ini, so the map has no blocks to show or export.");
        row(
            "Y size missing",
            [](MapWorld& w) {
                w.addSection("Maps.Ini", "Thin",
                             {{"Start offset", "$200"}, {"Tileset", "1"}, {"X size", "4"}});
            },
            "problem", "Thin",
            "\"Y size\" is missing or 0 in Maps.Ini, so the map has no blocks to show or export.");
        // When both sizes are 0 they share one finding with a plural text. Two separate findings
        // would fail the count of 1.
        row(
            "both sizes 0", [](MapWorld& w) { w.defineMap("Dot", 1, 0x200, 0, 0); }, "problem", "Dot",
            "\"X size\" and \"Y size\" are missing or 0 in Maps.Ini, so the map has no blocks to show or "
            "export.");
        // 4 x 4 blocks are 16 bytes. $0FF8 is 4088, so the last byte would be at 4103, while the
        // ROM ends at 4095.
        row(
            "map past the end", [](MapWorld& w) { w.defineMap("Big", 1, 0xFF8, 4, 4); }, "problem", "Big",
            "Its 16 bytes at offset $0FF8 run past the end of the ROM (4096 bytes)");
        // Town covers $0100 to $010F and Pier $0108 to $0117, so they share eight bytes. Writing
        // Pier's blocks puts 01 to 08 over the 01 to 08 that Town already has in its lower two
        // rows, so Town stays legal.
        row(
            "partial overlap", [](MapWorld& w) { addLegalMap(w, "Pier", 1, 0x108); }, "problem", "Pier",
            "Its bytes $0108 to $0117 partly overlap those of \"Town\" ($0100 to $010F)");
        // Two maps with the same offset and size are reported as a note, not as a problem, and the
        // status stays 0. defineMap is used alone because the bytes are those of Town and must not
        // be changed.
        row(
            "same bytes", [](MapWorld& w) { w.defineMap("Town copy", 1, 0x100, 4, 4); }, "note", "Town copy",
            "Shares all its bytes with \"Town\" (same offset and size).");
        // The offset spells out the cell: row 1 times 4 cells, plus column 2, is byte 6 of the
        // map. That cell held 07 before. Block numbers start at 1, which makes 0 illegal.
        row(
            "block byte 0", [](MapWorld& w) { w.setRomBytes(0x100 + 4 * 1 + 2, filled(1, 0)); }, "problem",
            "Town", "Illegal block byte 00 at cell (2, 1): tileset 1 has blocks 1 to 8.");
        // The upper edge of the same rule: $10F is byte 15, the last cell (3, 3), and 9 is the
        // first number above the tileset's 8 blocks.
        row(
            "block byte above the count", [](MapWorld& w) { w.setRomBytes(0x10F, filled(1, 9)); }, "problem",
            "Town", "Illegal block byte 09 at cell (3, 3): tileset 1 has blocks 1 to 8.");
        // Findings about a tileset have no map of their own and name the maps that use it in the
        // text. The empty map in this row becomes a check for JSON null in the test function.
        row(
            "tileset missing", [](MapWorld& w) { addLegalMap(w, "Lost", 5, 0x200); }, "problem", "",
            "Tileset 5 (used by Lost) has no \"Start offset\" in Tilesets.ini, so its maps cannot be "
            "loaded.");
        // A block takes 16 bytes, so 8 blocks from $0FF8 (4088) would reach 4216, past the 4096
        // bytes of the ROM. The map itself lies at $0200 and is in order, so the blockset is the
        // single cause.
        row(
            "blockset past the end",
            [](MapWorld& w) {
                w.defineTileset(2, "$FF8", "8", "tiles.bmp");
                addLegalMap(w, "Edge", 2, 0x200);
            },
            "problem", "",
            "Tileset 2 (used by Edge): its 8 blocks at \"Start offset\" $0FF8 run past the end");
        row(
            "tiles picture missing",
            [](MapWorld& w) {
                w.defineTileset(2, "$800", "8", "gone.bmp");
                addLegalMap(w, "Cave", 2, 0x200);
            },
            "problem", "", "Tileset 2 (used by Cave): Cannot open the tiles picture");
        // Tiles are 16 pixels wide, four to a side of a 64-pixel block. A picture of 144 x 96
        // pixels holds 9 x 6 of them, while the blocks need 16 x 8. The picture itself can be
        // read, so the finding is about its size and not about opening it.
        row(
            "tiles picture too small",
            [](MapWorld& w) {
                w.files().writeTiles("small.bmp", 144, 96);
                w.defineTileset(2, "$800", "8", "small.bmp");
                addLegalMap(w, "Cave", 2, 0x200);
            },
            "problem", "",
            "Tileset 2 (used by Cave): the tiles picture \"small.bmp\" is 144 x 96 pixels, but its blocks "
            "use "
            "tiles that need 256 x 128.");
        // Main.Ini and Maps.Ini disagree here: the area lists a name that has no section in
        // Maps.Ini. The finding is filed under the name that was listed, although no such map
        // exists.
        row(
            "area names an unknown map", [](MapWorld& w) { w.defineArea("Far", {"Nowhere"}); }, "problem",
            "Nowhere", "Area \"Far\" in Main.Ini lists this map, but Maps.Ini does not define it.");
        // The area has a key "2" but no key "1". There is no map name to file this under, so the
        // finding names the area and the key in its text and leaves the map null.
        row(
            "area entry empty",
            [](MapWorld& w) {
                w.addSection("Main.Ini", "Odd", {{"2", "Town"}});
            },
            "problem", "", "Area \"Odd\" in Main.Ini has no map for key \"1\".");
        // 300 is over the 255 that a table can count. The text is about the number itself, so no
        // second finding about where so long a table would end may come with it.
        row(
            "event count above capacity",
            [](MapWorld& w) {
                w.addSection("Events.ini", "Town", {{"Warps", "300"}, {"Warp offset", "$300"}});
            },
            "problem", "Town", "\"Warps\" in Events.ini is 300; a table holds 0 to 255 events.");
        // The 13 bytes are one person record. Its second byte is a coordinate with 4 added, and 02
        // is less than that bias. The third, 08, is high enough, so a single byte causes the
        // finding.
        row(
            "person below the bias",
            [](MapWorld& w) {
                w.setRomBytes(0x400, QByteArray::fromHex("01020808080808080808080808"));
                w.addSection("Events.ini", "Town", {{"Peoples", "1"}, {"People offset", "$400"}});
            },
            "problem", "Town",
            "A person's coordinate byte in the table at \"People offset\" $0400 is below the bias of 4");
        // Signpost records have 5 bytes, so four of them take 20. From $0FF0 (4080) they would
        // reach 4100, four bytes more than the ROM has.
        row(
            "event table past the end",
            [](MapWorld& w) {
                w.addSection("Events.ini", "Town", {{"Singposts", "4"}, {"Singpost offset", "$FF0"}});
            },
            "problem", "Town",
            "The table at \"Singpost offset\" $0FF0 runs past the end of the ROM (4096 bytes): saving this "
            "map "
            "would grow the ROM file.");
        // Person records past the end read as zeros; only the table's place is wrong.
        row(
            "people table past the end",
            [](MapWorld& w) {
                w.addSection("Events.ini", "Town", {{"Peoples", "1"}, {"People offset", "$FFA"}});
            },
            "problem", "Town",
            "The table at \"People offset\" $0FFA runs past the end of the ROM (4096 bytes)");
        // The wild data are three tables of 14 bytes, 42 in all. From $0FE0 (4064) they would
        // reach 4106, past the end at 4096.
        row(
            "wild table past the end",
            [](MapWorld& w) {
                w.addSection("Pok\u00e9mons.ini", "Town", {{"Start offset", "$FE0"}});
            },
            "problem", "Town",
            "Its wild data at \"Start offset\" $0FE0 in Pok\u00e9mons.ini runs past the end of the ROM (4096 "
            "bytes): saving this map would grow the ROM file.");
    }
    void checkFinds() {
        QFETCH(Setup, setup);
        QFETCH(QString, severity);
        QFETCH(QString, map);
        QFETCH(QString, text);
        QFETCH(int, exitCode);
        MapWorld world;
        // The clean world comes first and the setup adds a single fault to it. Because exactly one
        // finding is expected below, a new setup must not bring a second one along, for instance
        // through an overlap with Town or through illegal blocks.
        buildCleanWorld(world);
        setup(world);
        const Result result = runTool(inWorld({"check", "ROM", "--json", "--config", "DIR"}, world));
        QCOMPARE(result.exitCode, exitCode);
        const QJsonArray findings = findingsOf(result);
        QCOMPARE(findings.size(), 1);
        const QJsonObject finding = findings.first().toObject();
        QCOMPARE(finding.value("severity").toString(), severity);
        QCOMPARE(finding.value("map").toString(), map);
        // toString() gives an empty string for JSON null and for "" alike, so the comparison above
        // cannot tell them apart. This one requires null when no map is meant, and a value that is
        // not null otherwise.
        QCOMPARE(finding.value("map").isNull(), map.isEmpty());
        // The rows may give just the start of a text, as several do that stop before the part on
        // what to do about it. The full text is printed when the start does not match.
        QVERIFY2(finding.value("text").toString().startsWith(text),
                 qPrintable(finding.value("text").toString()));
    }

    // The tiles picture of tileset 1 cut to its first 1000 bytes: decoded, its missing rows
    // would be black.
    void cutTilesPictureIsAnErrorEverywhere_data() {
        // DIR and OUT also occur inside the expected texts here, because the tool prints the full
        // path of the tiles picture and of the output folder. The test function expands them in
        // both texts and in the arguments.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The shared sentence states the arithmetic of the picture's header: 256 pixels of 3 bytes
        // make a row of 768 bytes, and 256 such rows after byte 54 need 196662 bytes. check
        // appends a hint about Tilesets.ini, while the commands that export end it with a full
        // stop.
        const QString cut = QStringLiteral(
            "The tiles picture \"DIR/tiles.bmp\" is cut short: its header gives 256 rows of 768 bytes of "
            "pixels from byte 54 on, but the file ends after 1000 bytes");
        QTest::newRow("check") << QStringList{"check", "ROM"} << 1
                               << "problem: Tileset 1 (used by Town): " + cut +
                                      ". Check \"Tiles\" in Tilesets.ini.\n1 problem.\n"
                               << "";
        QTest::newRow("export-map") << QStringList{"export-map", "ROM", "Town", "OUT/town.png"} << 1 << ""
                                    << "tolvane-cli: " + cut + ".\n";
        QTest::newRow("export-blocks")
            << QStringList{"export-blocks", "ROM", "1", "OUT/blocks.bmp"} << 2 << ""
            << "tolvane-cli: " + cut + ".\n";
        // export-all goes on after a map that fails. It puts the map's name before the reason on
        // standard error, still prints its summary to standard output, and ends with 1.
        QTest::newRow("export-all") << QStringList{"export-all", "ROM", "OUT"} << 1
                                    << "Wrote 0 of 1 map pictures to \"OUT\"; 1 failed.\n"
                                    << "tolvane-cli: Town: " + cut + ".\n";
    }
    void cutTilesPictureIsAnErrorEverywhere() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        MapWorld world;
        buildCleanWorld(world);
        const QString outFolder = world.files().filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(outFolder));
        // The first 1000 bytes keep the whole header, so the picture still states its full size.
        // What is missing is most of the pixel data, and the tool has to notice this from the
        // length of the file.
        world.files().writeBytes("tiles.bmp", world.files().readBytes("tiles.bmp").left(1000));
        for (QString* text : {&out, &err}) {
            text->replace(QStringLiteral("DIR"), world.files().folder());
            text->replace(QStringLiteral("OUT"), outFolder);
        }
        args.replaceInStrings(QStringLiteral("OUT"), outFolder);
        const Result result = runTool(inWorld(args + QStringList{"--config", "DIR"}, world));
        QCOMPARE(result.err, err);
        QCOMPARE(result.out, out);
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(QDir(outFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // The ROM comes from one world and the configuration folder from another that holds no files.
    // Although every file is absent there, two are reported: Main.Ini and Maps.Ini. The text is
    // compared in full, so a finding about any other file would fail here.
    void checkOnAnEmptyFolderSaysWhichFilesAreMissing() {
        MapWorld romWorld;
        TestWorld empty;
        const Result result = runTool({"check", romWorld.romPath(), "--config", empty.folder()});
        QCOMPARE(result.exitCode, 1);
        const QString where =
            QStringLiteral(" was not found in the configuration folder \"%1\".\n").arg(empty.folder());
        QCOMPARE(result.out, QStringLiteral("problem: Main.Ini") + where +
                                 QStringLiteral("problem: Maps.Ini") + where +
                                 QStringLiteral("2 problems.\n"));
    }

    void checkTextNamesSeverityAndMapAndCounts() {
        MapWorld world;
        buildCleanWorld(world);
        // The byte belongs to both maps, because Town copy is defined on the same offset. It
        // therefore shows up twice as a problem, once under each name, before the note about the
        // shared bytes. The summary uses the plural for two problems and the singular for one
        // note.
        world.setRomBytes(0x100, filled(1, 0));
        world.defineMap(QStringLiteral("Town copy"), 1, 0x100, 4, 4);
        const Result result = runTool(inWorld({"check", "ROM", "--config", "DIR"}, world));
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out,
                 QStringLiteral("problem: Town: Illegal block byte 00 at cell (0, 0): tileset 1 has "
                                "blocks 1 to 8.\n"
                                "problem: Town copy: Illegal block byte 00 at cell (0, 0): tileset 1 "
                                "has blocks 1 to 8.\n"
                                "note: Town copy: Shares all its bytes with \"Town\" (same offset and "
                                "size).\n"
                                "2 problems, 1 note.\n"));
    }

    // All 16 cells are illegal. Ten get a finding of their own and the eleventh finding counts the
    // rest, 16 - 10 = 6. Index 9 is the tenth cell listed: byte 9 of the map is row 2, column 1,
    // which the text gives as (1, 2).
    void checkListsTenIllegalCellsThenHowManyMore() {
        MapWorld world;
        buildCleanWorld(world);
        world.setRomBytes(0x100, filled(16, 0));
        const Result result = runTool(inWorld({"check", "ROM", "--json", "--config", "DIR"}, world));
        QCOMPARE(result.exitCode, 1);
        const QJsonArray findings = findingsOf(result);
        QCOMPARE(findings.size(), 11);
        QVERIFY(findings.at(9).toObject().value("text").toString().contains("at cell (1, 2)"));
        QCOMPARE(findings.at(10).toObject().value("text").toString(),
                 QStringLiteral("6 more cells hold illegal block bytes."));
    }
    void tweaksListsEveryTweakWithItsState() {
        MapWorld world;
        buildTweakWorld(world);
        const Result result = runTool(inWorld({"tweaks", "ROM", "--config", "DIR"}, world));
        // One tweak without a readable state makes the whole command end with 1. The list on
        // standard output is complete all the same, and the reason stands alone on standard error.
        // "Far" counts as off although its bytes do not lie inside the ROM.
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QStringLiteral("off Fast text\non  No walls\n?   Broken\noff Far\n"));
        QCOMPARE(result.err, QStringLiteral("tolvane-cli: Broken: 'zz' is not a valid integer value.\n"));
    }

    // The two commands that change the ROM write it only with --write, or a copy with --output.
    void romWritesGoOnlyWhereTold_data() {
        // Both commands are held to the same texts and the same results. RANGE and COPY are
        // placeholders in the expected output; the test function fills them in, since the offsets
        // depend on the command and the path on the world.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("romChanged");
        QTest::addColumn<bool>("copyWritten");
        for (const QString& command : {QStringLiteral("tweak"), QStringLiteral("load-map")}) {
            // Without --write or --output the run is a rehearsal: it ends with 0, says what would
            // change and names the two options that make it happen.
            QTest::addRow("%s, report only", qPrintable(command))
                << command << QStringList{}
                << "Would change 2 bytes (RANGE).\nNothing was written: give --write to change the ROM, or "
                   "--output FILE for a changed copy.\n"
                << false << false;
            QTest::addRow("%s, --write", qPrintable(command))
                << command << QStringList{"--write"} << "Changed 2 bytes (RANGE).\n"
                << true << false;
            QTest::addRow("%s, --output", qPrintable(command))
                << command << QStringList{"--output", "COPY"} << "Wrote \"COPY\": changed 2 bytes (RANGE).\n"
                << false << true;
        }
    }
    void romWritesGoOnlyWhereTold() {
        QFETCH(QString, command);
        QFETCH(QStringList, options);
        QFETCH(QString, out);
        QFETCH(bool, romChanged);
        QFETCH(bool, copyWritten);
        MapWorld world;
        QStringList arguments;
        QByteArray after;
        if (command == QStringLiteral("tweak")) {
            buildTweakWorld(world);
            // The expected ROM is a copy with two bytes replaced, compared as a whole later. A
            // change anywhere else in the ROM would therefore be noticed too.
            after = world.rom();
            // "No walls" stays as the ROM has it, neither its DefaultData nor its ChangedData.
            after.replace(0x200, 2, QByteArray::fromHex("0909"));
            out.replace(QStringLiteral("RANGE"), QStringLiteral("$0200-$0201"));
            // The tweak is defined as "Fast text", so this spelling also shows that names are
            // found without regard to case.
            arguments = {"tweak", "ROM", "fast TEXT", "on"};
        } else {
            buildCleanWorld(world);
            // A map file of the first two cells only: the rest of the map keeps its bytes.
            world.files().writeBytes(QStringLiteral("in.map"), QByteArray::fromHex("0807"));
            after = world.rom();
            after.replace(0x100, 2, QByteArray::fromHex("0807"));
            // The range in the message includes its last byte: two bytes from $0100 end at $0101.
            // Town held 01 02 there, so both bytes really change.
            out.replace(QStringLiteral("RANGE"), QStringLiteral("$0100-$0101"));
            arguments = {"load-map", "ROM", "Town", world.files().filePath("in.map")};
        }
        const QByteArray before = world.rom();
        const QString copy = world.files().filePath(QStringLiteral("copy.gb"));
        options.replaceInStrings(QStringLiteral("COPY"), copy);
        out.replace(QStringLiteral("COPY"), copy);
        const Result result = runTool(inWorld(arguments + QStringList{"--config", "DIR"} + options, world));
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, out);
        // The ROM may differ from what it was only in the --write rows. With --output the change
        // must be in the copy alone, and the copy must be the complete changed ROM.
        QCOMPARE(world.files().readBytes(QStringLiteral("rom.gb")), romChanged ? after : before);
        QCOMPARE(QFileInfo::exists(copy), copyWritten);
        if (copyWritten) QCOMPARE(world.files().readBytes(QStringLiteral("copy.gb")), after);
    }

    // $210 held 07 before, which is neither of the tweak's two values, so switching off has
    // something to write. The second run finds the 5 already there, has nothing to change and
    // still succeeds, so the command can be repeated.
    void tweakOffWritesTheDefaultData() {
        MapWorld world;
        buildTweakWorld(world);
        const Result result =
            runTool(inWorld({"tweak", "ROM", "No walls", "off", "--write", "--config", "DIR"}, world));
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(world.files().readBytes(QStringLiteral("rom.gb")).at(0x210), char(5));
        const Result again =
            runTool(inWorld({"tweak", "ROM", "No walls", "off", "--write", "--config", "DIR"}, world));
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out, QStringLiteral("Nothing to change: the ROM already holds these bytes.\n"));
    }

    // Status 2 marks what is wrong on the command line itself: a state other than on or off, or
    // two options that exclude each other. Status 1 marks what the configuration or the ROM does
    // not allow.
    void tweakRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown tweak")
            << QStringList{"Fly", "on", "--write"} << 1 << "There is no tweak \"Fly\" in \"DIR/Tweaks.ini\".";
        QTest::newRow("bad state") << QStringList{"Fast text", "yes", "--write"} << 2
                                   << "the state must be \"on\" or \"off\", not \"yes\"";
        QTest::newRow("bad byte list")
            << QStringList{"Broken", "off", "--write"} << 1 << "'zz' is not a valid integer value.";
        // At $0FFF (4095) the first byte would still fit and the second would not. The tweak is
        // refused as a whole, so the fitting byte must not be written either.
        QTest::newRow("data past the end")
            << QStringList{"Far", "on", "--write"} << 1
            << "The tweak \"Far\" cannot be switched on: its data for that state is empty or does not lie "
               "inside the ROM.";
        QTest::newRow("--write and --output") << QStringList{"Fast text", "on", "--write", "--output", "x.gb"}
                                              << 2 << "give either --write or --output FILE, not both";
    }
    void tweakRefusals() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        MapWorld world;
        buildTweakWorld(world);
        const QByteArray before = world.rom();
        message.replace(QStringLiteral("DIR"), world.files().folder());
        // Each row asks for a write, except that the last one gives both ways of writing at once.
        // The comparison of the ROM at the end thus shows that the refusal came before anything
        // was written.
        const Result result =
            runTool(inWorld(QStringList{"tweak", "ROM"} + args + QStringList{"--config", "DIR"}, world));
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, QStringLiteral("tolvane-cli: ") + message + QLatin1Char('\n'));
        QCOMPARE(world.files().readBytes(QStringLiteral("rom.gb")), before);
    }

    // The rows cover how the format is chosen: from the extension in any case of letters, or from
    // --format, which wins over the extension and is needed when there is none. Its value may be
    // in capitals or small letters.
    void exportBlocksFormats_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("format");
        QTest::newRow("png by extension") << "b.png" << QStringList{} << "PNG";
        QTest::newRow("bmp by extension") << "b.BMP" << QStringList{} << "BMP";
        QTest::newRow("--format overrides") << "b.png" << QStringList{"--format", "bmp"} << "BMP";
        QTest::newRow("--format without extension") << "blocks" << QStringList{"--format=PNG"} << "PNG";
    }
    void exportBlocksFormats() {
        QFETCH(QString, file);
        QFETCH(QStringList, options);
        QFETCH(QString, format);
        MapWorld world;
        buildCleanWorld(world);
        const QString path = world.files().filePath(file);
        const Result result = runTool(
            inWorld(QStringList{"export-blocks", "ROM", "1", path, "--config", "DIR"} + options, world));
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        const QImage picture = readPicture(path, qPrintable(format));
        // The blocks stand one below another in a single column, 64 pixels each, so block n starts
        // at row 64 * (n - 1). The 8 blocks of the tileset give a picture of 64 x 512.
        QCOMPARE(picture.size(), QSize(64, 64 * MapWorld::kBlocks));
        // Block 1 is tile bytes 0 to 15: its top-left tile is tile 0.
        QCOMPARE(picture.pixel(1, 1), TestWorld::tileColor(0));
    }

    void exportBlocksGridDrawsOutlines() {
        MapWorld world;
        buildCleanWorld(world);
        const QString plain = world.files().filePath(QStringLiteral("plain.png"));
        const QString grid = world.files().filePath(QStringLiteral("grid.png"));
        QCOMPARE(runTool(inWorld({"export-blocks", "ROM", "1", plain, "--config", "DIR"}, world)).exitCode,
                 0);
        QCOMPARE(runTool(inWorld({"export-blocks", "ROM", "1", grid, "--grid", "--config", "DIR"}, world))
                     .exitCode,
                 0);
        const QImage withGrid = readPicture(grid, "PNG");
        // Row 64 is the first row of block 2, whose top-left tile is tile 16. Without the grid the
        // pixel has that tile's colour; with it the same pixel belongs to the outline and is
        // black. Comparing both shows that the option makes the difference.
        QCOMPARE(readPicture(plain, "PNG").pixel(0, 64), TestWorld::tileColor(16));
        QCOMPARE(withGrid.pixel(0, 64), qRgb(0, 0, 0));
    }

    // The second argument of each row is just a file name. The test function puts it into the
    // world's folder, both on the command line and in the message, so the rows can be read without
    // paths.
    void exportBlocksRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("tileset not defined")
            << QStringList{"7", "b.png"} << 1
            << "Tileset 7 was not found in \"Tilesets.ini\". Loading will be cancelled.";
        QTest::newRow("not a number")
            << QStringList{"one", "b.png"} << 2 << "TILESET must be a number from 0 to 255, not \"one\"";
        // 256 is the first number past the range. Together with the row above it shows that text
        // and a number out of range get the same message and status 2, while a valid number
        // without a tileset gives 1.
        QTest::newRow("too large") << QStringList{"256", "b.png"} << 2
                                   << "TILESET must be a number from 0 to 255, not \"256\"";
        QTest::newRow("unknown extension")
            << QStringList{"1", "b.jpg"} << 2
            << "cannot tell the picture format of \"b.jpg\" from its extension: name it .png or .bmp, or "
               "give --format png|bmp";
        QTest::newRow("unknown format") << QStringList{"1", "b.png", "--format", "gif"} << 2
                                        << "unknown picture format \"gif\": use png or bmp";
    }
    void exportBlocksRefusals() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        MapWorld world;
        buildCleanWorld(world);
        QStringList full = QStringList{"export-blocks", "ROM"} + args + QStringList{"--config", "DIR"};
        const QString picture = world.files().filePath(args.at(1));
        // Index 3 is the output file: the command, the ROM and the tileset come before it.
        // Changing the order in which the list above is built would put the path in the wrong
        // place.
        full[3] = picture;
        message.replace(args.at(1), picture);
        const Result result = runTool(inWorld(full, world));
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.err, QStringLiteral("tolvane-cli: ") + message + QLatin1Char('\n'));
        QVERIFY(!QFileInfo::exists(picture));
    }
    void exportMapWritesThePicture_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QRgb>("corner");
        // Cell (0, 0) holds block 1, whose top-left tile is tile 0; the grid outlines it in black.
        QTest::newRow("png") << "town.png" << QStringList{} << "PNG" << TestWorld::tileColor(0);
        QTest::newRow("bmp with grid") << "town.bmp" << QStringList{"--grid"} << "BMP" << qRgb(0, 0, 0);
        QTest::newRow("--format bmp")
            << "town.png" << QStringList{"--format", "bmp"} << "BMP" << TestWorld::tileColor(0);
    }
    void exportMapWritesThePicture() {
        QFETCH(QString, file);
        QFETCH(QStringList, options);
        QFETCH(QString, format);
        QFETCH(QRgb, corner);
        MapWorld world;
        buildCleanWorld(world);
        const QString path = world.files().filePath(file);
        const Result result = runTool(
            inWorld(QStringList{"export-map", "ROM", "Town", path, "--config", "DIR"} + options, world));
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        const QImage picture = readPicture(path, qPrintable(format));
        // Town has 4 x 4 cells of 64 pixels, so the picture is 256 x 256 without any margin for
        // the grid.
        QCOMPARE(picture.size(), QSize(256, 256));
        // The very first pixel tells the rows apart: it is part of the outline when the grid is
        // drawn, and tile 0 otherwise.
        QCOMPARE(picture.pixel(0, 0), corner);
        // Cell (1, 0) holds block 2: tile 16 at its top-left corner.
        QCOMPARE(picture.pixel(64 + 2, 2), TestWorld::tileColor(16));
    }

    // --palette writes indexed PNG pictures that decode to the RGB pictures' pixels.
    void paletteWritesIndexedPictures_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("file");
        QTest::newRow("export-map") << QStringList{"export-map", "ROM", "Town"} << "town.png";
        QTest::newRow("export-map, grid") << QStringList{"export-map", "ROM", "Town", "--grid"} << "town.png";
        QTest::newRow("export-blocks") << QStringList{"export-blocks", "ROM", "1"} << "blocks.png";
        QTest::newRow("export-all") << QStringList{"export-all", "ROM"} << "Town.png";
    }
    void paletteWritesIndexedPictures() {
        QFETCH(QStringList, command);
        QFETCH(QString, file);
        MapWorld world;
        buildCleanWorld(world);
        const bool all = command.first() == QLatin1String("export-all");
        auto run = [&](const QString& folder, const QStringList& extra) {
            QDir().mkpath(world.files().filePath(folder));
            QStringList args = command;
            // The output path follows the map or tileset, at index 3. export-all takes neither, so
            // its path goes to index 2 and is the folder, in which the tool names the file itself.
            // Inserting it, not appending it, keeps a --grid from the row behind the path.
            args.insert(all ? 2 : 3,
                        all ? world.files().filePath(folder) : world.files().filePath(folder + "/" + file));
            return runTool(inWorld(args + extra + QStringList{"--config", "DIR"}, world));
        };
        const Result rgb = run(QStringLiteral("rgb"), {});
        const Result indexed = run(QStringLiteral("indexed"), {QStringLiteral("--palette")});
        QCOMPARE(indexed.err, QString());
        QCOMPARE(indexed.exitCode, 0);
        // Apart from the folder, the two runs must print the same text, so --palette adds no
        // message when the colours fit. The text is copied first because replace changes the
        // string it is called on.
        QCOMPARE(indexed.out, QString(rgb.out).replace(QStringLiteral("/rgb"), QStringLiteral("/indexed")));
        const QByteArray bytes = world.files().readBytes(QStringLiteral("indexed/") + file);
        // A PNG file starts with a signature of 8 bytes, then the length and name of the header
        // chunk (8 bytes), width and height (8) and the bit depth (1). The colour type is
        // therefore byte 25: 3 for indexed, 2 for RGB.
        QCOMPARE(int(quint8(bytes.at(25))), 3); // colour type: indexed
        QCOMPARE(int(quint8(world.files().readBytes(QStringLiteral("rgb/") + file).at(25))), 2);
        const QImage picture = readPicture(world.files().filePath(QStringLiteral("indexed/") + file), "PNG");
        QVERIFY(!picture.isNull());
        // Two images of different formats never compare equal, so both are converted first. What
        // remains is the comparison of the decoded colours, pixel by pixel.
        QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
                 readPicture(world.files().filePath(QStringLiteral("rgb/") + file), "PNG")
                     .convertToFormat(QImage::Format_RGB32));
    }

    // Pictures of more than 256 colours are written as RGB, with a note; the command succeeds.
    void paletteOfTooManyColoursWritesRgbWithANote_data() {
        // The expected notes differ in how they name the picture: by map for export-map and
        // export-all, by tileset number for export-blocks.
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("note");
        QTest::newRow("export-map")
            << QStringList{"export-map", "ROM", "Town"} << "town.png"
            << "The picture of \"Town\" holds more than 256 colours: written as RGB, not "
               "indexed";
        QTest::newRow("export-blocks")
            << QStringList{"export-blocks", "ROM", "1"} << "blocks.png"
            << "The blocks picture of tileset 1 holds more than 256 colours: written as "
               "RGB, not indexed";
        QTest::newRow("export-all")
            << QStringList{"export-all", "ROM"} << "Town.png"
            << "The picture of \"Town\" holds more than 256 colours: written as RGB, not "
               "indexed";
    }
    void paletteOfTooManyColoursWritesRgbWithANote() {
        QFETCH(QStringList, command);
        QFETCH(QString, file);
        QFETCH(QString, note);
        MapWorld world;
        buildCleanWorld(world);
        // Red is the column and green the row, so no two pixels share a colour. A single tile of
        // 16 x 16 pixels already has 256 different colours, and any second tile goes over the
        // limit of a palette.
        QImage tiles(256, 256, QImage::Format_RGB32);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                tiles.setPixel(x, y, qRgb(x, y, (x + y) & 0xFF));
        QVERIFY(tiles.save(world.files().filePath(QStringLiteral("tiles.bmp")), "BMP"));
        const bool all = command.first() == QLatin1String("export-all");
        QStringList args = command;
        const QString folder = world.files().filePath(QStringLiteral("out"));
        QDir().mkpath(folder);
        args.insert(all ? 2 : 3, all ? folder : folder + "/" + file);
        const Result result = runTool(inWorld(args + QStringList{"--palette", "--config", "DIR"}, world));
        // The note goes to standard error and the status is still 0: --palette is a wish that can
        // go unmet without the command failing. Byte 25 below must then be 2, the colour type of
        // an ordinary RGB picture.
        QCOMPARE(result.err, QStringLiteral("tolvane-cli: ") + note + QLatin1Char('\n'));
        QCOMPARE(result.exitCode, 0);
        const QByteArray bytes = world.files().readBytes(QStringLiteral("out/") + file);
        QCOMPARE(int(quint8(bytes.at(25))), 2);
        QVERIFY(!readPicture(folder + "/" + file, "PNG").isNull());
    }

    // The format is found to be BMP in two ways, by the extension and by --format over a .png
    // name. The refusal has to depend on the format that results, not on the name alone.
    void paletteIsRefusedForBmp_data() {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("export-map by extension") << QStringList{"export-map", "ROM", "Town", "OUT.bmp"};
        QTest::newRow("export-map --format")
            << QStringList{"export-map", "ROM", "Town", "OUT.png", "--format", "bmp"};
        QTest::newRow("export-blocks") << QStringList{"export-blocks", "ROM", "1", "OUT.bmp"};
    }
    void paletteIsRefusedForBmp() {
        QFETCH(QStringList, command);
        MapWorld world;
        buildCleanWorld(world);
        // OUT is no placeholder in this test: "OUT.bmp" is used as the real file name, so that its
        // extension is kept. Only the folder is put before it.
        const QString out = world.files().filePath(command.at(3));
        command[3] = out;
        const Result result = runTool(inWorld(command + QStringList{"--palette", "--config", "DIR"}, world));
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err,
                 QStringLiteral(
                     "tolvane-cli: --palette writes PNG pictures only: BMP pictures are always 24-bit\n"));
        QVERIFY(!QFileInfo::exists(out));
    }

    void exportMapNamesIllegalBlocks() {
        MapWorld world;
        buildCleanWorld(world);
        // Block 0 does not exist, so cell (0, 0) has nothing to draw. The export succeeds all the
        // same and gives a hint on standard error. Pixel (32, 32) is the middle of that cell,
        // which must be white.
        world.setRomBytes(0x100, filled(1, 0));
        const QString path = world.files().filePath(QStringLiteral("town.png"));
        const Result result = runTool(inWorld({"export-map", "ROM", "Town", path, "--config", "DIR"}, world));
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QStringLiteral("tolvane-cli: Town: ") + QLatin1String(kIllegalBlockHint) + '\n');
        QCOMPARE(readPicture(path, "PNG").pixel(32, 32), qRgb(255, 255, 255));
    }

    // Every command that loads a map refuses what the editor refuses, in its words, and writes
    // nothing: no output file, no change to the ROM.
    void mapCommandsRefuseWhatTheEditorRefuses_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("message");
        // Each pair is a map of the refusing world, or a name that it does not define, with the
        // expected message. Two of the messages come from the program's own functions and
        // constants, so they follow a change of wording there.
        const QList<QPair<const char*, QString>> refusals = {
            {"Nope", mapNotFoundText(QStringLiteral("Nope"))},
            {"Lost",
             QStringLiteral("Tileset 5 was not found in \"Tilesets.ini\". Loading will be cancelled.")},
            {"Big", QLatin1String(kMapTooBigText)},
            {"Odd", QStringLiteral("The \"X size\" or \"Y size\" of \"Odd\" in Maps.ini is negative. Loading "
                                   "will be cancelled.")},
        };
        for (const char* command : {"export-map", "dump-map", "load-map"})
            for (const auto& [map, message] : refusals)
                QTest::addRow("%s %s", command, map) << command << map << message;
    }
    void mapCommandsRefuseWhatTheEditorRefuses() {
        QFETCH(QString, command);
        QFETCH(QString, map);
        QFETCH(QString, message);
        MapWorld world;
        buildRefusingWorld(world);
        const QString mapFile = world.files().filePath(QStringLiteral("in.map"));
        // The map file is complete and its blocks are legal, so load-map has no reason to refuse
        // other than the map it is told to load into.
        world.files().writeBytes(QStringLiteral("in.map"), filled(16, 1));
        const QString out = world.files().filePath(QStringLiteral("out.png"));
        const QByteArray rom = world.rom();
        // The fourth argument is an input for load-map and an output for the other two commands.
        // --write is added for load-map alone, because without it an unchanged ROM would prove
        // nothing.
        const QString file = command == QLatin1String("load-map") ? mapFile : out;
        QStringList args{command, "ROM", map, file, "--config", "DIR"};
        if (command == QLatin1String("load-map")) args.append(QStringLiteral("--write"));
        const Result result = runTool(inWorld(args, world));
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, QStringLiteral("tolvane-cli: ") + message + QLatin1Char('\n'));
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(world.files().readBytes(QStringLiteral("rom.gb")), rom);
    }

    void dumpMapWritesTheMapFile() {
        MapWorld world;
        buildCleanWorld(world);
        // These five bytes are the single warp record. They lie at $0400, far from the blocks, so
        // finding them right behind the blocks in the map file shows that the events were
        // collected through Events.ini.
        world.setRomBytes(0x400, QByteArray::fromHex("0102030405"));
        world.addSection("Events.ini", "Town",
                         {{"Warps", "1"},
                          {"Warp offset", "$400"},
                          {"Singposts", "0"},
                          {"Singpost offset", "$410"},
                          {"Peoples", "0"},
                          {"People offset", "$420"}});
        const QString path = world.files().filePath(QStringLiteral("town.map"));
        const Result result = runTool(inWorld({"dump-map", "ROM", "Town", path, "--config", "DIR"}, world));
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        const QByteArray bytes = world.files().readBytes(QStringLiteral("town.map"));
        // The blocks, the one warp of 5 bytes, then the three wild tables of 14 bytes.
        QCOMPARE(bytes.size(), 16 + 5 + 3 * 14);
        // The first 16 bytes are the blocks in the order they have in the ROM, and the next 5 the
        // warp. With the wild tables of 42 bytes this makes the 63 bytes that the message reports.
        QCOMPARE(bytes.left(21), legalBlocks() + QByteArray::fromHex("0102030405"));
        QCOMPARE(result.out,
                 QStringLiteral("Wrote the map file of \"Town\" (63 bytes) to \"%1\".\n").arg(path));
    }

    void loadMapRoundTripsADumpedMap() {
        MapWorld world;
        buildCleanWorld(world);
        addLegalMap(world, QStringLiteral("Pier"), 1, 0x300);
        // The first two blocks are changed from 01 02 to 08 08 so that Pier differs from Town. If
        // both held the same blocks, loading would change nothing and the comparison at the end
        // would hold without it.
        world.setRomBytes(0x300, QByteArray::fromHex("0808"));
        const QString file = world.files().filePath(QStringLiteral("pier.map"));
        QCOMPARE(runTool(inWorld({"dump-map", "ROM", "Pier", file, "--config", "DIR"}, world)).exitCode, 0);
        const Result result =
            runTool(inWorld({"load-map", "ROM", "Town", file, "--write", "--config", "DIR"}, world));
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(world.files().readBytes(QStringLiteral("rom.gb")).mid(0x100, 16),
                 world.rom().mid(0x300, 16));
    }

    // Town with a warp, a signpost and two people (at (2, 1) and (5, 6), plus 4 in the ROM).
    static void addTownEvents(MapWorld& world, const QString& peoples) {
        world.setRomBytes(0x500, QByteArray::fromHex("0102030405"));
        world.setRomBytes(0x510, QByteArray::fromHex("0102000304"));
        // The two records have 13 bytes each, and y comes before x. In the first, 05 and 06 are y
        // 1 and x 2 plus 4; in the second, at $052D, 0A and 09 are y 6 and x 5 plus 4. The table
        // ends at $0539. The number of people is a parameter, so a caller can claim more than are
        // here.
        world.setRomBytes(0x520, QByteArray::fromHex("0105060000000000000000FFFF010A090000000000000000FFFF"));
        world.addSection("Events.ini", "Town",
                         {{"Warps", "1"},
                          {"Warp offset", "$500"},
                          {"Singposts", "1"},
                          {"Singpost offset", "$510"},
                          {"Peoples", peoples},
                          {"People offset", "$520"}});
    }

    // A map file may hold any byte, but the ROM stores a person's x and y plus 4 in one byte.
    void loadMapRefusesCoordinatesTheRomCannotHold_data() {
        // "at" counts from the start of the people records, 13 bytes each: 2 is the x of the first
        // person, and 13 + 1 the y of the second. An empty message means that the load must
        // succeed.
        QTest::addColumn<int>("at"); // in the people piece
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("message");
        const QString text =
            QStringLiteral("tolvane-cli: Person %1 of the map file has the %2 coordinate %3 ($%4), "
                           "which the ROM cannot store: with the bias of 4 it holds 251 at most. "
                           "The map file was not loaded.\n");
        QTest::newRow("x FD") << 2 << 0xFD << text.arg(1).arg("X").arg(253).arg("FD");
        QTest::newRow("y FE of the second") << 13 + 1 << 0xFE << text.arg(2).arg("Y").arg(254).arg("FE");
        // The limit from the accepted side: $FB is 251, and 251 + 4 = 255 still fits in a byte.
        // $FD is 253 and would need 257.
        QTest::newRow("x FB") << 2 << 0xFB << "";
    }
    void loadMapRefusesCoordinatesTheRomCannotHold() {
        QFETCH(int, at);
        QFETCH(int, value);
        QFETCH(QString, message);
        MapWorld world;
        buildCleanWorld(world);
        addTownEvents(world, "2");
        const QString file = world.files().filePath(QStringLiteral("town.map"));
        QCOMPARE(runTool(inWorld({"dump-map", "ROM", "Town", file, "--config", "DIR"}, world)).exitCode, 0);
        QByteArray bytes = world.files().readBytes("town.map");
        // The people follow 16 bytes of blocks, one warp and one signpost of 5 bytes each, so they
        // start at byte 26 of the map file. This sum has to change if addTownEvents gets more
        // events.
        bytes[16 + 5 + 5 + at] = char(value);
        world.files().writeBytes("town.map", bytes);
        const QByteArray rom = world.rom();
        const Result result =
            runTool(inWorld({"load-map", "ROM", "Town", file, "--write", "--config", "DIR"}, world));
        QCOMPARE(result.err, message);
        if (message.isEmpty()) {
            QCOMPARE(result.exitCode, 0);
            // The map file holds the plain coordinate and the ROM the one with the bias, so $FB in
            // the file must arrive as $FF at the same place in the table.
            QCOMPARE(quint8(world.files().readBytes("rom.gb").at(0x520 + at)), quint8(value + 4));
            return;
        }
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QString());
        QCOMPARE(world.files().readBytes(QStringLiteral("rom.gb")), rom);
    }

    // "Peoples" 3 where the table holds 2: the third record's bytes belong to what follows. Its
    // y byte 01, below the bias, is written back as it was, so the map's own dump changes nothing.
    void loadMapWarnsOfATableLargerThanItsCount() {
        MapWorld world;
        buildCleanWorld(world);
        addTownEvents(world, "3");
        // $053A is the first byte after the two real records of 13 bytes from $0520, which makes
        // it the start of the third. The 01 lands on that record's y byte, which is below 4.
        world.setRomBytes(0x53A, QByteArray::fromHex("0001"));
        const QString file = world.files().filePath(QStringLiteral("town.map"));
        QCOMPARE(runTool(inWorld({"dump-map", "ROM", "Town", file, "--config", "DIR"}, world)).exitCode, 0);
        // The dump is loaded back without --write, and the answer must be that there is nothing to
        // change. A warning does not stop the command: it goes to standard error and the status
        // stays 0.
        const Result result = runTool(inWorld({"load-map", "ROM", "Town", file, "--config", "DIR"}, world));
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err,
                 QStringLiteral("tolvane-cli: warning: Town: A person's coordinate byte in the table at "
                                "\"People offset\" $0520 is below the bias of 4: the offset or "
                                "\"Peoples\" in Events.ini is probably wrong.\n"));
        QVERIFY2(result.out.startsWith(QStringLiteral("Nothing to change")), qPrintable(result.out));
    }

    // A ROM made read-only stays as it is, also for the super-user, whom the system lets write it.
    void writeIntoAReadOnlyRomLeavesItUnchanged_data() {
        // Two kinds of protection are needed because the super-user may write to a file in spite
        // of its mode, but not to one with the immutable flag. Either command must respect both.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("immutable");
        const QStringList loadMap{"load-map", "ROM", "Town", "IN", "--write"};
        const QStringList tweak{"tweak", "ROM", "Fast text", "on", "--write"};
        QTest::newRow("load-map, mode r--r--r--") << loadMap << false;
        QTest::newRow("load-map, immutable") << loadMap << true;
        QTest::newRow("tweak, mode r--r--r--") << tweak << false;
        QTest::newRow("tweak, immutable") << tweak << true;
    }
    void writeIntoAReadOnlyRomLeavesItUnchanged() {
        QFETCH(QStringList, args);
        QFETCH(bool, immutable);
        MapWorld world;
        buildCleanWorld(world);
        world.addSection(QStringLiteral("Tweaks.ini"), QStringLiteral("Fast text"),
                         {{"Offset", "$200"}, {"DefaultData", "0"}, {"ChangedData", "9"}});
        world.files().writeBytes(QStringLiteral("in.map"), QByteArray::fromHex("0807"));
        args.replaceInStrings(QRegularExpression(QStringLiteral("^IN$")), world.files().filePath("in.map"));
        const QByteArray rom = world.rom();
        const QByteArray native = QFile::encodeName(world.romPath());
        struct stat before {};
        // The inode number is kept for later. The contents alone would not show a ROM that was
        // replaced by a new file with the same bytes.
        QCOMPARE(::stat(native.constData(), &before), 0);
        // Setting the flag needs special rights and a file system that knows it. Where it fails,
        // the row is skipped, since the protection it is about cannot be set up.
        if (immutable && !setImmutable(world.romPath(), true)) QSKIP("chattr +i is not possible here");
        if (!immutable) QCOMPARE(::chmod(native.constData(), 0444), 0);
        const Result result = runTool(inWorld(args + QStringList{"--config", "DIR"}, world));
        // The flag is taken off directly after the run, before any result is judged. A failed
        // comparison leaves the function at once, and the world's folder could then not be
        // removed.
        if (immutable) QVERIFY(setImmutable(world.romPath(), false));
        QVERIFY(result.exitCode != 0);
        QVERIFY2(result.err.startsWith(QStringLiteral("tolvane-cli: ")), qPrintable(result.err));
        QVERIFY2(result.err.contains(world.romPath()), qPrintable(result.err));
        QCOMPARE(result.out, QString());
        struct stat after {};
        QCOMPARE(::stat(native.constData(), &after), 0);
        // Renaming a new file over the ROM needs rights on the folder, not on the file, and would
        // get round the read-only mode. The same inode number shows that this did not happen.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(world.files().readBytes(QStringLiteral("rom.gb")), rom);
    }

    void loadMapOfAMissingFileChangesNothing() {
        MapWorld world;
        buildCleanWorld(world);
        const QByteArray rom = world.rom();
        const QString missing = world.files().filePath(QStringLiteral("gone.map"));
        const Result result =
            runTool(inWorld({"load-map", "ROM", "Town", missing, "--write", "--config", "DIR"}, world));
        QVERIFY(result.exitCode != 0);
        // Just the start is compared, because what follows may be the system's own explanation.
        // The path must be the one that was given.
        QVERIFY2(result.err.startsWith(QStringLiteral("tolvane-cli: Cannot open file \"%1\"").arg(missing)),
                 qPrintable(result.err));
        QCOMPARE(world.files().readBytes(QStringLiteral("rom.gb")), rom);
    }

    void exportAllWritesEveryMapAndListsTheFailures_data() {
        // The result must not depend on how many maps are worked on at once, so the same
        // expectations hold without the option, with one job and with three. The rows also use
        // both spellings of an option with a value.
        QTest::addColumn<QStringList>("options");
        QTest::newRow("one core each") << QStringList{};
        QTest::newRow("--jobs 1") << QStringList{"--jobs", "1"};
        QTest::newRow("--jobs 3") << QStringList{"--jobs=3"};
    }
    void exportAllWritesEveryMapAndListsTheFailures() {
        QFETCH(QStringList, options);
        MapWorld world;
        buildCleanWorld(world);
        addLegalMap(world, QStringLiteral("Old Town"), 1, 0x200);
        // A slash cannot stand in a file name. Like the space in "Old Town" it becomes "_", and
        // the two maps would then share the name Old_Town.png; the second one gets "_2" instead of
        // overwriting the first.
        addLegalMap(world, QStringLiteral("Old/Town"), 1, 0x300);
        // The two maps with like names get different blocks. Should their files be swapped, the
        // comparison of the pictures at the end would fail.
        world.setRomBytes(0x300, QByteArray::fromHex("0808"));
        addLegalMap(world, QStringLiteral("Lost"), 5, 0x400);
        // "Nowhere" is not in Maps.Ini: whatever a job loaded before, it fails as it does alone.
        world.defineArea(QStringLiteral("Old"),
                         {QStringLiteral("Old Town"), QStringLiteral("Old/Town"), QStringLiteral("Town"),
                          QStringLiteral("Lost"), QStringLiteral("Nowhere")});
        // Neither "pictures" nor "new" exists yet, so the command has to create both levels.
        const QString folder = world.files().filePath(QStringLiteral("pictures/new"));
        const Result result =
            runTool(inWorld(QStringList{"export-all", "ROM", folder, "--config", "DIR"} + options, world));
        QCOMPARE(result.exitCode, 1);
        // Failures appear in a fixed order, whatever the number of jobs, although several jobs may
        // finish in any order. Each line names its map, since one run can report several.
        QCOMPARE(result.err, QStringLiteral("tolvane-cli: Lost: Tileset 5 was not found in \"Tilesets.ini\". "
                                            "Loading will be cancelled.\n"
                                            "tolvane-cli: Nowhere: ") +
                                 mapNotFoundText(QStringLiteral("Nowhere")) + QLatin1Char('\n'));
        // Town is listed in Harbor and in Old but counts once: the five are Old Town, Old/Town,
        // Town, Lost and Nowhere.
        QCOMPARE(result.out, QStringLiteral("Wrote 3 of 5 map pictures to \"%1\"; 2 failed.\n").arg(folder));
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
                 (QStringList{"Old_Town.png", "Old_Town_2.png", "Town.png"}));
        // Each picture is the one export-map writes for that map.
        const QStringList maps{"Old Town", "Old/Town", "Town"};
        const QStringList files{"Old_Town.png", "Old_Town_2.png", "Town.png"};
        for (qsizetype i = 0; i < maps.size(); ++i) {
            const QString alone = world.files().filePath(QStringLiteral("alone.png"));
            QCOMPARE(
                runTool(inWorld({"export-map", "ROM", maps[i], alone, "--config", "DIR"}, world)).exitCode,
                0);
            // The files are compared byte for byte. "alone.png" is written anew in each pass, so
            // it holds the picture of the map that is being compared.
            QCOMPARE(world.files().readBytes(QStringLiteral("pictures/new/") + files[i]),
                     world.files().readBytes(QStringLiteral("alone.png")));
        }
    }

    void exportAllRefusals_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("--jobs 0") << QStringList{"--jobs", "0"}
                                  << "--jobs needs a number of 1 or more, not \"0\"";
        QTest::newRow("--jobs many") << QStringList{"--jobs", "many"}
                                     << "--jobs needs a number of 1 or more, not \"many\"";
        QTest::newRow("folder is a file") << QStringList{} << "Cannot create the folder \"OUT\".";
    }
    void exportAllRefusals() {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        MapWorld world;
        buildCleanWorld(world);
        world.files().writeBytes(QStringLiteral("file"), "x");
        // Without options the row is the one about the folder, and the path is an existing file,
        // under which no folder can be made. The --jobs rows get a path that is still free.
        const QString out = options.isEmpty() ? world.files().filePath(QStringLiteral("file"))
                                              : world.files().filePath(QStringLiteral("out"));
        message.replace(QStringLiteral("OUT"), out);
        const Result result =
            runTool(inWorld(QStringList{"export-all", "ROM", out, "--config", "DIR"} + options, world));
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err, QStringLiteral("tolvane-cli: ") + message + QLatin1Char('\n'));
        // A bad --jobs value has to be refused before the output folder is created, or an empty
        // folder would be left behind.
        QVERIFY(!QFileInfo::exists(world.files().filePath(QStringLiteral("out"))));
    }

    void helpNamesEveryCommand() {
        const Result result = runTool({"--help"});
        QCOMPARE(result.exitCode, 0);
        // The space after the name matters: with it "tweak" is not found in the line of "tweaks",
        // so each of the two needs its own line in the help.
        for (const char* command : {"list", "check", "export-map", "export-blocks", "export-all", "dump-map",
                                    "load-map", "tweaks", "tweak"})
            QVERIFY2(result.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command))), command);
        const Result loadMap = runTool({"load-map", "--help"});
        QVERIFY2(
            loadMap.out.startsWith("Usage: tolvane-cli load-map ROM NAME IN.map [--write] [--output FILE] "
                                   "[--config DIR]\n"),
            qPrintable(loadMap.out));
    }
    // What can be no Game Boy ROM is refused before it is read: a file over 8 MiB, named with its
    // size, and a FIFO, which an ordinary open would wait on for ever.
    void romThatCannotBeOneIsRefusedBeforeItIsRead_data() {
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<QString>("reason");
        QTest::newRow("3 GiB")
            << false << "It is 3221225472 bytes (3 GiB), more than a Game Boy ROM can have (8 MiB).";
        QTest::newRow("a FIFO") << true << "It is not a file.";
    }
    void romThatCannotBeOneIsRefusedBeforeItIsRead() {
        QFETCH(bool, fifo);
        QFETCH(QString, reason);
        MapWorld world;
        buildCleanWorld(world);
        const QString rom = world.files().filePath(QStringLiteral("big.gb"));
        if (fifo) {
            // Opening a FIFO for reading waits until someone opens it for writing, and nobody does
            // here. If the tool did that, runTool would end it after two minutes and the status
            // would be -1 instead of 2.
            QCOMPARE(::mkfifo(QFile::encodeName(rom).constData(), 0600), 0);
        } else {
            QFile file(rom);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The shift is done in 64 bits, as 3 << 30 = 3221225472 is more than a 32-bit int
            // holds. resize only sets the length; on most file systems no data are stored for it.
            QVERIFY(file.resize(qint64(3) << 30));
        }
        const Result result = runTool(inWorld({"list", rom, "--config", "DIR"}, world));
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, QStringLiteral("tolvane-cli: Cannot open file \"%1\". %2\n").arg(rom, reason));
    }

    void outputOverTheRomIsRefused_data() {
        // Each command that writes a file is pointed at the ROM it reads. The picture commands
        // carry --format, because the ROM's name has no picture extension and they could otherwise
        // stop at that first.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("export-map") << QStringList{"export-map", "ROM", "Town", "ROM", "--format", "png"};
        QTest::newRow("export-blocks") << QStringList{"export-blocks", "ROM", "1", "ROM", "--format", "bmp"};
        QTest::newRow("dump-map") << QStringList{"dump-map", "ROM", "Town", "ROM"};
        QTest::newRow("tweak --output") << QStringList{"tweak", "ROM", "Fast text", "on", "--output", "ROM"};
        QTest::newRow("tweak --output, a link to the ROM")
            << QStringList{"tweak", "ROM", "Fast text", "on", "--output", "LINK"};
        QTest::newRow("tweak --output, another name of the ROM")
            << QStringList{"tweak", "ROM", "Fast text", "on", "--output", "HARDLINK"};
        QTest::newRow("load-map --output")
            << QStringList{"load-map", "ROM", "Town", "MAP", "--output", "ROM"};
        QTest::newRow("load-map --output=, another name of the ROM")
            << QStringList{"load-map", "ROM", "Town", "MAP", "--output=HARDLINK"};
    }
    void outputOverTheRomIsRefused() {
        QFETCH(QStringList, args);
        MapWorld world;
        buildCleanWorld(world);
        world.addSection(QStringLiteral("Tweaks.ini"), QStringLiteral("Fast text"),
                         {{"Offset", "$200"}, {"DefaultData", "0"}, {"ChangedData", "9"}});
        world.files().writeBytes(QStringLiteral("town.map"), QByteArray(16, '\x03'));
        const QString link = world.files().filePath(QStringLiteral("link.gb"));
        const QString hardLink = world.files().filePath(QStringLiteral("other.gb"));
        // The two other names are different in kind. The symbolic link is a file of its own that
        // leads to the ROM; the hard link is a second name of the same file, with no path to
        // follow. Comparing path names would miss the latter.
        QVERIFY(QFile::link(world.romPath(), link));
        QCOMPARE(
            ::link(QFile::encodeName(world.romPath()).constData(), QFile::encodeName(hardLink).constData()),
            0);
        QString output = world.romPath();
        for (QString& arg : args) {
            if (arg.endsWith(QLatin1String("LINK"))) {
                // "HARDLINK" also ends in "LINK", so the longer word has to be tried first. The
                // test is on the end of the argument so that "--output=HARDLINK" is found as well.
                // What is put into the message is the name given on the command line, not the
                // ROM's.
                output = arg.endsWith(QLatin1String("HARDLINK")) ? hardLink : link;
                arg.replace(arg.endsWith(QLatin1String("HARDLINK")) ? "HARDLINK" : "LINK", output);
            }
            if (arg == QLatin1String("MAP")) arg = world.files().filePath(QStringLiteral("town.map"));
        }
        const QByteArray rom = world.rom();
        const Result result = runTool(inWorld(args + QStringList{"--config", "DIR"}, world));
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err,
                 QStringLiteral("tolvane-cli: \"%1\" is the ROM itself: choose another file to write\n")
                     .arg(output));
        QCOMPARE(result.out, QString());
        QCOMPARE(world.files().readBytes(QStringLiteral("rom.gb")), rom);
    }
    // Under a terminal (script gives the tool one) export-all shows how far it is; through a pipe,
    // as in every other test, it does not.
    void exportAllShowsProgressOnlyOnATerminal() {
        // The test needs the script program to provide a terminal. Without it the test is skipped,
        // since a plain QProcess connects the tool to pipes.
        if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
            QSKIP("no script command here");
        MapWorld world;
        buildCleanWorld(world);
        addLegalMap(world, QStringLiteral("Pier"), 1, 0x200);
        world.defineArea(QStringLiteral("Sea"), {QStringLiteral("Pier")});
        const QString folder = world.files().filePath(QStringLiteral("out"));
        // script hands the command to a shell as one string, so the paths are quoted to keep
        // spaces and special characters in them together.
        auto quoted = [](const QString& s) { return QLatin1Char('\'') + s + QLatin1Char('\''); };
        const QString command = QStringList{quoted(QStringLiteral(TOLVANE_CLI_PATH)),
                                            "export-all",
                                            quoted(world.romPath()),
                                            quoted(folder),
                                            "--jobs",
                                            "1",
                                            "--config",
                                            quoted(world.files().folder())}
                                    .join(QLatin1Char(' '));
        QProcess process;
        // -q leaves out script's own messages, -e makes it end with the status of the command,
        // without which the check below would not see the tool's own, and -c names the command.
        // The recording goes to /dev/null; what the terminal shows arrives on standard output.
        process.start(QStringLiteral("script"), {"-qec", command, "/dev/null"});
        QVERIFY(process.waitForFinished(120000));
        const QString shown = QString::fromUtf8(process.readAllStandardOutput());
        QCOMPARE(process.exitCode(), 0);
        // The carriage return moves back to the start of the line, so each count overwrites the
        // one before it on screen. In the captured bytes both remain, which is why both can be
        // looked for.
        QVERIFY2(shown.contains(QStringLiteral("\rExporting maps: 1 of 2")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("\rExporting maps: 2 of 2")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("Wrote 2 of 2 map pictures")), qPrintable(shown));
    }
};

// The main function made here starts a QCoreApplication, which needs no display; QImage works
// without one. It runs each private slot as a test, once for every row of the slot with the same
// name and "_data", if there is one.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
