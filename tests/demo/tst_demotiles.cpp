// The demo carries its tiles in the ROM: making its pictures from there gives them back exactly.
#include "DemoOutput.h"

#include "core/config/ConfigFiles.h"
#include "core/map/TilesFromRom.h"
#include "gui/map/TTilesPictureForm.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedPrompts.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

// Builds the demo world in memory, writes its files to a temporary folder for each test, and works
// from there, so no test depends on another. Two tests delete the tileset pictures, have them made
// again from demo.gb, one through the command-line tool and one through the window's form, and
// compare them with the images still in memory. The last reads the tileset settings to see which
// kinds of tiles those two cover.
class TestDemoTiles : public QObject {
    Q_OBJECT

private slots:
    void makeTilesGivesBackTheDemoPictures() {
        const demo::DemoWorld world = demo::buildDemoWorld();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        demo::writeDemoFiles(world, dir.path());
        // The removal has to succeed: a picture left behind would pass the comparison without
        // having been made.
        for (const demo::DemoTileset& t : world.tilesets)
            QVERIFY(QFile::remove(dir.filePath(t.tilesFileName)));
        QProcess tool;
        tool.start(QStringLiteral(TOLVANE_CLI_PATH),
                   {"make-tiles", dir.filePath("demo.gb"), "--all", "--config", dir.path()});
        QVERIFY(tool.waitForFinished(120000));
        // Compared before the exit code, so that a failing run shows the tool's own message.
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()), QString());
        QCOMPARE(tool.exitCode(), 0);
        for (const demo::DemoTileset& t : world.tilesets) {
            // QImage equality also compares the pixel format, so both sides are brought to RGB32
            // first. A file that was not made loads as a null image and fails here.
            const QImage made = QImage(dir.filePath(t.tilesFileName)).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(made, t.tiles.convertToFormat(QImage::Format_RGB32));
        }
    }

    void theWindowGivesBackTheDemoPictures() {
        const demo::DemoWorld world = demo::buildDemoWorld();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        demo::writeDemoFiles(world, dir.path());
        for (const demo::DemoTileset& t : world.tilesets)
            QVERIFY(QFile::remove(dir.filePath(t.tilesFileName)));
        ScriptedPrompts prompts;
        auto form = startMainWindow(dir.path().toStdString(), prompts, dir.filePath("demo.gb"));
        QVERIFY(form);
        for (const demo::DemoTileset& t : world.tilesets) {
            TTilesPictureForm maker(*form, std::uint8_t(t.number));
            // click() does nothing on a disabled button, so this is checked first, with the form's
            // message as the reason.
            QVERIFY2(maker.MakeButton->isEnabled(), qPrintable(maker.MessageLabel->text()));
            maker.MakeButton->click();
            const QImage made = QImage(dir.filePath(t.tilesFileName)).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(made, t.tiles.convertToFormat(QImage::Format_RGB32));
        }
        QCOMPARE(prompts.shown().size(), 0);
        QVERIFY(finishMainWindow(form, prompts));
    }

    // At least one tileset of each kind, so that both readers are what gives the pictures back.
    void theDemoHoldsRawAndCompressedTiles() {
        const demo::DemoWorld world = demo::buildDemoWorld();
        QTemporaryDir dir;
        demo::writeDemoFiles(world, dir.path());
        const ConfigFiles config = ConfigFiles::open(std::filesystem::path(dir.path().toStdString()));
        int raw = 0, compressed = 0, withPalettesInRom = 0;
        for (const demo::DemoTileset& t : world.tilesets) {
            const TilesKeys keys = readTilesKeys(config.TilesetsIni, std::uint8_t(t.number));
            QVERIFY(keys.defined && keys.ok());
            ++(keys.source.compressed ? compressed : raw);
            // Counts a compressed tileset only if both palette offsets are set and no colours are
            // listed in the settings.
            if (keys.source.compressed && keys.source.paletteMapOffset && keys.source.palettesOffset &&
                keys.source.colours.isEmpty())
                ++withPalettesInRom;
        }
        QVERIFY(raw >= 1);
        QVERIFY(compressed >= 1);
        QVERIFY(withPalettesInRom >= 1);
    }
};

QTEST_MAIN(TestDemoTiles)
#include "tst_demotiles.moc"
