// Writes the seed corpus of every fuzz target: makeseeds <folder>, one subfolder a target.
// Seeds come from the demo, so they follow it when it changes.
#include "FuzzSupport.h"

#include "DemoWorld.h"
#include "core/document/EditorDocument.h"
#include "core/document/MapFileParts.h"
#include "core/inieditor/MapClipboard.h"
#include "core/patches/Patches.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <cstdio>

namespace {
// Fills one target's folder with numbered seed files. Building a second object for the same target
// would delete what the first one wrote.
class Seeds {
public:
    // The old folder goes first, since a run that writes fewer seeds than the last would otherwise
    // leave the higher-numbered ones behind. Files put there by hand are lost as well.
    Seeds(const QString& root, const char* target)
        : m_folder(root + QLatin1Char('/') + QLatin1String(target)) {
        QDir(m_folder).removeRecursively();
        if (!QDir().mkpath(m_folder)) fuzzFailure("cannot create the seed folder", m_folder);
    }
    // Numbers follow the order of the calls, zero-padded to three digits (seed-000, seed-001), so
    // a seed inserted in the middle renames all that come after it.
    void add(const QByteArray& bytes) {
        writeFuzzFile(
            (m_folder + QStringLiteral("/seed-%1").arg(m_count++, 3, 10, QLatin1Char('0'))).toStdString(),
            bytes);
    }

private:
    QString m_folder;
    int m_count = 0;
};

// configSeeds joins the files in this order, and its handwritten seed lists its parts in the same
// order, so the two must change together.
const char* const kConfigFiles[] = {"Main.Ini",   "Maps.Ini",     "Tilesets.ini", "Pokémons.ini",
                                    "Events.ini", "HideShow.ini", "Tweaks.ini"};

// The name is read as UTF-8 because "Pokémons.ini" is not plain ASCII.
QByteArray demo(const char* name) {
    return demoFileBytes(QString::fromUtf8(name));
}

// Brings CRLF down to LF first, so that each line end is replaced once: "a\r\nb" with "\r" becomes
// "a\nb", then "a\rb". Without that step the result would be "a\r\rb".
QByteArray withLineEnds(QByteArray text, const char* eol) {
    return text.replace("\r\n", "\n").replace("\n", eol);
}

void iniSeeds(const QString& root) {
    Seeds seeds(root, "fuzz_ini");
    seeds.add(QByteArray("\x01Harbor Town\nX Size\n21\n") + demo("Maps.Ini"));
    // The length is passed because a QByteArray made from the pointer alone stops at the first
    // zero byte, which here is the very first one.
    seeds.add(QByteArray("\x00Harbor Lab\n\n\n", 15) + demo("Maps.Ini"));
    // The literal is split because "F" and "a" are hexadecimal digits: written in one piece, the
    // escape would run on as \x01Fa.
    seeds.add(QByteArray("\x01"
                         "Faster text\nOffset\n$401\n") +
              withLineEnds(demo("Tweaks.ini"), "\r"));
    // The UTF-8 byte order mark goes where the INI text begins, behind the leading byte and the
    // three lines.
    seeds.add(QByteArray("\x02Settings\nGrid\n1\n") + "\xEF\xBB\xBF" + demo("Pokémons.ini"));
    seeds.add(QByteArray("\x03New\nkey\n value \n") + withLineEnds(demo("Events.ini"), "\n"));
    // Two sections whose names differ only in case, a line without "=", a comment, and no line end
    // at the close.
    seeds.add(
        QByteArray("\x01Hidden/Shown\n5\nname\n; comment\n[Hidden/Shown]\n0=a\n1\n[hidden/shown]\n0=b"));
}

void numberSeeds(const QString& root) {
    Seeds seeds(root, "fuzz_numbers");
    // Well-formed lists stand beside broken ones ("1,,2", "$$1") and limits: 0x7fffffff and
    // -2147483648 are the ends of the signed 32-bit range, and 256 and $100 are one more than a
    // byte holds.
    for (const char* text : {"$3E,$03,$EA,$55,$D3", "2,0,6,0", "-12", "0x7fffffff", "$FFFFFFFF", " \t+x1f",
                             "1,", "1,,2", "-2147483648", "0X00000000F", "$$1", "256,-1,$100"})
        seeds.add(text);
}

void tweakSeeds(const QString& root) {
    Seeds seeds(root, "fuzz_tweaks");
    seeds.add("\x05" + demo("Tweaks.ini"));
    // Three bytes from $FFFE reach $10000, across the 64 KiB mark, and the two byte lists differ
    // in length.
    seeds.add("\xFF" + demo("Tweaks.ini") +
              "\r\n[Past the end]\r\nOffset=$FFFE\r\nDefaultData=1,2,3\r\nChangedData=4\r\n");
    seeds.add(QByteArray("\x01[Bad]\nOffset=-1\nDefaultData=1,x\nChangedData=\n"));
}

// The ROM has to be open before the maps are loaded, and one document serves them all. Each map
// gives two seeds, its whole map file and the first half of it, both behind a byte holding the
// map's index in Maps.Ini.
void mapFileSeeds(const QString& root) {
    Seeds seeds(root, "fuzz_mapfile");
    EditorDocument document(demoFolder());
    document.openRom(demoFile("demo.gb"));
    const QStringList maps = document.state().config.MapsIni.ReadSections();
    for (qsizetype i = 0; i < maps.size(); ++i) {
        if (!document.loadMap(maps[i]).ok()) fuzzFailure("a demo map does not load", maps[i]);
        const QByteArray bytes = mapFileBytes(mapFileParts(document.state()));
        seeds.add(char(i) + bytes);
        seeds.add(char(i) + bytes.left(bytes.size() / 2));
    }
}

// The same map with and without events, then under another name with bare LF line ends, and last
// cut off after 40 bytes.
void clipboardSeeds(const QString& root) {
    Seeds seeds(root, "fuzz_clipboard");
    const QStringList map{QStringLiteral("Harbor Town"), QStringLiteral("$5000"),
                          QStringLiteral("20"),          QStringLiteral("18"),
                          QStringLiteral("1"),           QStringLiteral("a quiet town")};
    const QStringList events{QStringLiteral("5"),    QStringLiteral("3"),    QStringLiteral("4"),
                             QStringLiteral("6000"), QStringLiteral("6019"), QStringLiteral("6028")};
    seeds.add(MapClipboard::text(map, events).toUtf8());
    seeds.add(MapClipboard::text(map, std::nullopt).toUtf8());
    QStringList other = map;
    other[0] = QStringLiteral("Harbor Pier");
    seeds.add(MapClipboard::text(other, events).toUtf8().replace("\r\n", "\n"));
    seeds.add(MapClipboard::text(other, events).toUtf8().left(40));
}

// The format is named because a buffer has no file extension from which Qt could choose one.
QByteArray bmp(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

void tilesSeeds(const QString& root) {
    Seeds seeds(root, "fuzz_tiles");
    // At 48 by 32 no channel overflows: the largest values are 47 * 5 = 235, 31 * 7 = 217 and 63 *
    // 3 = 189.
    QImage rgb(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            rgb.setPixel(x, y, qRgb(x * 5, y * 7, (x ^ y) * 3));
    seeds.add(bmp(rgb));
    seeds.add(bmp(rgb.convertToFormat(QImage::Format_Indexed8)));
    seeds.add(bmp(rgb.convertToFormat(QImage::Format_Mono)));
    seeds.add(bmp(rgb).left(200));
    const QByteArray outdoor = demo("outdoor.bmp");
    seeds.add(outdoor.left(1000));
    // 54 bytes are the length of BMP's 14-byte file header and 40-byte info header together.
    seeds.add(outdoor.left(54));
}

// Streams of the demo's compressed tilesets, each first byte placing the stream in what follows.
void tileStreamSeeds(const QString& root) {
    Seeds seeds(root, "fuzz_tilestream");
    const demo::DemoWorld world = demo::buildDemoWorld();
    for (const demo::TileGraphics& g : world.tileGraphics) {
        // The length of a stream is not looked up: up to 2048 bytes are taken, fewer at the end of
        // the ROM.
        const QByteArray stream = world.rom.mid(g.tilesOffset, 2048);
        seeds.add(QByteArray(1, '\0') + stream);
        // The byte 16 skips the 16 ROM bytes put before the stream, so the stream starts with real
        // data in front of it. This needs a tilesOffset of at least 16, or fewer bytes would
        // precede it than the first byte says.
        seeds.add(QByteArray(1, char(16)) + world.rom.mid(g.tilesOffset - 16, 16) + stream.left(300));
    }
    // fromHex skips the blanks. The leading 00 is the placing byte, so the stream starts right
    // behind it.
    seeds.add(QByteArray::fromHex("00 03 01020304 82 0001 c2 0002 a1 0000 e5 2b 55 ff"));
    seeds.add(QByteArray::fromHex("00 ef ff ef ff ef ff ef ff 20 00 ff"));
}

// The whole ROM, then three copies cut short, so that offsets valid in the full ROM lie past the
// end.
void romSeeds(const QString& root) {
    Seeds seeds(root, "fuzz_rom");
    const QByteArray rom = demo("demo.gb");
    seeds.add(rom);
    seeds.add(rom.left(0x5100));
    seeds.add(rom.left(0x6010));
    seeds.add(rom.left(0x7040));
}

void configSeeds(const QString& root) {
    Seeds seeds(root, "fuzz_config");
    QByteArray all;
    // The separator starts with a line end of its own, so "%%" stands alone on its line even after
    // a file that lacks a final one.
    for (const char* name : kConfigFiles)
        all += (all.isEmpty() ? QByteArray() : QByteArray("\n%%\n")) + demo(name);
    seeds.add(all);
    seeds.add(withLineEnds(all, "\n"));
    // An event table far past the end of the ROM, whose write back would grow it by gigabytes.
    seeds.add(QByteArray(all).replace("Warp Offset=$6000", "Warp Offset=$7FFFFFF0"));
    // Seven parts again, with Pokémons.ini, HideShow.ini and Tweaks.ini left empty. The one warp
    // has the five bytes from $6000 to $6005, and with no signposts the people table shares their
    // offset.
    seeds.add(QByteArray("[A]\n1=M\n%%\n[M]\nStart Offset=$5000\nX Size=3\nY Size=2\nTileset=1\n%%\n") +
              demo("Tilesets.ini") +
              "\n%%\n%%\n[M]\nWarps=1\nSingposts=0\nPeoples=1\nWarp Offset=$6000\n"
              "Singpost Offset=$6005\nPeople Offset=$6005\n%%\n%%\n");
}
void patchSeeds(const QString& root) {
    Seeds seeds(root, "fuzz_patches");
    const QByteArray rom = demo("demo.gb");
    QByteArray edited = rom;
    // Inverting all bits changes the byte whatever the demo holds there.
    edited[0x150] = char(~edited[0x150]);
    // 300 bytes replace 300, so nothing behind them moves; only the append makes the ROM longer.
    edited.replace(0x2000, 300, QByteArray(300, '\x05'));
    edited.append("grown");
    QByteArray cut = rom.left(rom.size() - 100);
    cut[10] = 'x';
    for (PatchFormat format : {PatchFormat::Bps, PatchFormat::Ips}) {
        seeds.add(QByteArray("\x01") + makePatch(format, rom, edited));
        seeds.add(QByteArray("\x01") + makePatch(format, rom, cut));
        // After a first byte of 0 the source text and a line end come before the patch; after a 1
        // the patch follows directly. The zero byte is built by count, as a "\0" literal would add
        // nothing.
        seeds.add(QByteArray(1, char(0)) + "ABCDEFGH\n" +
                  makePatch(format, "ABCDEFGH", "ABzzzzzzzzzzzzzzEF"));
    }
}
} // namespace

// Each call refills a folder of its own, so their order does not matter.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: makeseeds <folder>\n", stderr);
        return 2;
    }
    initFuzzApplication(&argc, &argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    iniSeeds(root);
    numberSeeds(root);
    tweakSeeds(root);
    mapFileSeeds(root);
    clipboardSeeds(root);
    tilesSeeds(root);
    romSeeds(root);
    configSeeds(root);
    patchSeeds(root);
    tileStreamSeeds(root);
    return 0;
}
