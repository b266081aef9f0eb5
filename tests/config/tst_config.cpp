/*
 * Tests how integers are parsed from text and how INI files are read, changed and refused, down to
 * the exact bytes left on disk. Tests that touch files make their own TestWorld, put raw bytes in
 * its folder, and open an IniFile on them through iniIn. They then compare what the Read methods
 * return, or what the file holds after WriteString, WriteInteger, WriteBool or EraseSection.
 * Failures arrive as TolvaneError, and errorOf turns them into text so that the whole message can
 * be compared. The later tests do the same for the set of files that ConfigFiles opens, for
 * damaged or oversized input, and for paths that are not regular files.
 */
#include "core/common/TolvaneError.h"
#include "core/config/ConfigFiles.h"
#include "core/config/IniFile.h"
#include "core/config/IniText.h"
#include "core/config/NumberForms.h"
#include "support/TestWorld.h"

#include <QtTest>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Builds the path from the UTF-8 form of name, so a test can name a file that does not exist yet.
// Two calls with the same name give two separate handles on one path, which the tests of shared
// and held contents rely on.
IniFile iniIn(const TestWorld& world, const QString& name = QStringLiteral("Test.ini")) {
    return IniFile(world.folderPath() / name.toStdString());
}

// The text of the TolvaneError the call throws, or a null string when it throws none.
QString errorOf(const std::function<void()>& call) {
    // Only TolvaneError is caught. Any other exception passes through and fails the test instead
    // of being mistaken for a refusal.
    try {
        call();
    } catch (const TolvaneError& e) {
        return e.text();
    }
    // A default-made QString is null, not merely empty, so callers can use isNull() to tell
    // "nothing was thrown" from an error with no text.
    return {};
}

// Takes an fs::path because a file name holding the lone byte E9 is not valid UTF-8 and may not
// survive a trip through QString. Binary mode keeps the line breaks as they are. A file that
// cannot be opened reads as no bytes, so a comparison with the expected contents fails.
QByteArray readRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Replaces the whole contents. The stream is flushed and closed when the function returns, so an
// IniFile opened afterwards sees all the bytes. A failed write is not reported here and shows only
// in the later comparison.
void writeRaw(const fs::path& path, const QByteArray& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
}

// Bytes that look nothing like an INI file: every byte value, NULs, stray brackets and breaks.
QByteArray garbage(int size) {
    // The array starts uninitialized because the loop fills every index from 0 to size - 1.
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    quint32 state = 12345;
    for (int i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which this generator needs; a signed type would
        // overflow with undefined results. From 12345 the first state is 3554416254.
        state = state * 1103515245u + 12345u;
        // Takes bits 23 to 30, since the low bits of such a generator repeat after short cycles.
        // The first state shifted by 23 is 423, and the cast to char keeps its low eight bits,
        // 167, or A7 in hex.
        bytes[i] = char(state >> 23);
    }
    return bytes;
}

// The same without the control bytes of binary files: odd text, still text.
QByteArray textGarbage(int size) {
    // Starts from the same bytes as garbage, so the length and the line breaks stay the same and
    // only the refused control bytes change.
    QByteArray bytes = garbage(size);
    // Moves control bytes up by 0x40 in place: 00 becomes "@" and 1B becomes "[", which adds stray
    // brackets. Tab, CR and LF stay because they are legal in text. The quint8 cast matters where
    // char is signed: without it, bytes from 80 up would be negative and count as below 0x20.
    for (char& c : bytes)
        if (quint8(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') c = char(c + 0x40);
    return bytes;
}

// QTemporaryDir cannot remove a file whose name is not UTF-8, so the test removes it itself.
struct RemovedAtEnd {
    // Declare the object after the TestWorld. Locals are destroyed in reverse order, so the file
    // is then gone before the world removes its folder.
    fs::path path;
    ~RemovedAtEnd() {
        // The error_code form of remove does not throw for a file that is missing or cannot be
        // removed. An exception leaving a destructor would end the program.
        std::error_code ec;
        fs::remove(path, ec);
    }
};

// The same visible name in two encodings: é is the single byte E9 in Latin-1 and the pair C3 A9 in
// UTF-8. On a file system that compares names as bytes these are two different files, so both can
// lie in one folder.
const std::string latin1PokemonsName("Pok\xE9mons.ini");
const std::string utf8PokemonsName("Pok\xC3\xA9mons.ini");
} // namespace

// Qt Test runs the private slots one by one and calls a slot once for each row of the function
// with the same name plus "_data". A failing QCOMPARE or QVERIFY returns from the slot at once, so
// cleanup must not stand after a check. The class is declared in a .cpp file, so the moc output is
// included at the end.
class TestConfig : public QObject {
    Q_OBJECT
private slots:
    // The value column counts only in rows marked valid; the refused rows put 0 there as a filler.
    void integerForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        // 4A10 in hex is 4 * 4096 + 10 * 256 + 1 * 16 + 0 = 18960, the number the other spellings
        // of this offset must give as well.
        QTest::newRow("$ hex") << "$4A10" << true << 18960;
        QTest::newRow("0x hex") << "0x4A10" << true << 18960;
        QTest::newRow("X hex, lower digits") << "X4a10" << true << 18960;
        QTest::newRow("x hex") << "x4A10" << true << 18960;
        QTest::newRow("0X hex") << "0X4A10" << true << 18960;
        QTest::newRow("decimal") << "18960" << true << 18960;
        QTest::newRow("negative") << "-5" << true << -5;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("signed hex") << "-$10" << true << -16;
        // Hex may fill all 32 bits and is taken as a bit pattern, so FFFFFFFF becomes -1. Decimal
        // has no such rule: 2147483648, one past the largest int, is refused further down.
        QTest::newRow("32-bit pattern") << "$FFFFFFFF" << true << -1;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // Written as a subtraction because 2147483648 alone does not fit an int, so negating it
        // would not give an int constant.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
        // Blanks are allowed before the number but not after it, as the row "12 " shows. A value
        // in a file may still end in blanks, because IniFile trims it before it is parsed.
        QTest::newRow("blanks before") << "  12" << true << 12;
        // Hex digits need a prefix. Without one the text counts as decimal and the A makes it
        // invalid; it is not cut short to 4.
        QTest::newRow("no prefix hex") << "4A10" << false << 0;
        QTest::newRow("$ twice") << "$$4A10" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("trailing letters") << "12abc" << false << 0;
        QTest::newRow("too large") << "99999999999" << false << 0;
        QTest::newRow("just past int") << "2147483648" << false << 0;
        QTest::newRow("just past int, negative") << "-2147483649" << false << 0;
        // 100000000 in hex needs 33 bits. It must be refused, not wrapped to 0.
        QTest::newRow("hex past 32 bits") << "$100000000" << false << 0;
        QTest::newRow("prefix only") << "$" << false << 0;
        QTest::newRow("0x only") << "0x" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("two signs") << "+-5" << false << 0;
        QTest::newRow("blank after sign") << "- 5" << false << 0;
        QTest::newRow("blank after digits") << "12 " << false << 0;
        QTest::newRow("inner blank") << "1 2" << false << 0;
        QTest::newRow("hex digit out of range") << "$4G" << false << 0;
        // These are the Arabic-Indic digits one and two. Unicode classes them as digits, so a
        // parser built on a general digit test would let them in.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0661\u0662") << false << 0;
    }
    void integerForms() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const std::optional<int> parsed = parseIntegerText(text);
        QCOMPARE(parsed.has_value(), valid);
        // The check above has already left the function on a mismatch, so when valid is true
        // parsed holds a number. Reading an empty optional would be undefined.
        if (valid) QCOMPARE(*parsed, value);
    }

    void readIntegerFromFile_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected");
        // The reader's default is -1 here, to tell "read as default" from a stored 0.
        QTest::newRow("$ form") << QByteArray("Start offset=$4A10") << 18960;
        QTest::newRow("0x form") << QByteArray("Start offset=0x4A10") << 18960;
        QTest::newRow("decimal form") << QByteArray("Start offset=18960") << 18960;
        // Blanks and tabs around both the key and the value are dropped, so the key is "Start
        // offset" and the value "$4A10".
        QTest::newRow("blanks around") << QByteArray("  Start offset \t=  $4A10  ") << 18960;
        // Text that does not parse gives the caller's default. It is neither an error nor a partly
        // read number such as 4.
        QTest::newRow("no prefix") << QByteArray("Start offset=4A10") << -1;
        QTest::newRow("$ twice") << QByteArray("Start offset=$$4A10") << -1;
        QTest::newRow("empty value") << QByteArray("Start offset=") << -1;
        QTest::newRow("no equals sign") << QByteArray("Start offset") << -1;
        QTest::newRow("key missing") << QByteArray("Other=5") << -1;
    }
    void readIntegerFromFile() {
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        TestWorld world;
        world.writeBytes("Maps.Ini", "[Harbor Town]\r\n" + line + "\r\n");
        // The lookup spells the key "Start Offset" while the file has "Start offset", so each row
        // that finds the key also depends on case being ignored.
        QCOMPARE(iniIn(world, "Maps.Ini").ReadInteger("Harbor Town", "Start Offset", -1), expected);
    }

    void readBool_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("[Settings]\nGrid=1\n") << false << true;
        QTest::newRow("0 over true default") << QByteArray("[Settings]\nGrid=0\n") << true << false;
        // A boolean is read as an integer and any value other than 0 is true, so the hex form
        // works here as well.
        QTest::newRow("any non-zero") << QByteArray("[Settings]\nGrid=$2\n") << false << true;
        // "yes" is no integer, so the default decides. The row is run with both defaults, since
        // with false alone a reader that took unknown words as false would pass too.
        QTest::newRow("not a number, default false")
            << QByteArray("[Settings]\nGrid=yes\n") << false << false;
        QTest::newRow("not a number, default true") << QByteArray("[Settings]\nGrid=yes\n") << true << true;
        QTest::newRow("missing, default true") << QByteArray("[Settings]\n") << true << true;
    }
    void readBool() {
        QFETCH(QByteArray, file);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        TestWorld world;
        world.writeBytes("Test.ini", file);
        QCOMPARE(iniIn(world).ReadBool("Settings", "Grid", defaultValue), expected);
    }

    void namesIgnoreAsciiCase() {
        TestWorld world;
        IniFile ini = iniIn(world, "Maps.Ini");
        ini.WriteString("Harbor Town", "Start Offset", "$4A10");
        QCOMPARE(ini.ReadInteger("harbor town", "start offset", 0), 18960);
        QCOMPARE(ini.ReadInteger("HARBOR TOWN", "START OFFSET", 0), 18960);
        QCOMPARE(ini.ReadString("Harbor Town", "Start offset", ""), QStringLiteral("$4A10"));

        // Written again in another spelling, the key is replaced, not doubled.
        ini.WriteInteger("HARBOR town", "start OFFSET", 19200);
        // The first spelling of both names stays in the file and only the value changes. The
        // section is not added a second time either.
        QCOMPARE(world.readBytes("Maps.Ini"), QByteArray("[Harbor Town]\r\nStart Offset=19200\r\n"));
        QCOMPARE(ini.ReadSections(), QStringList{"Harbor Town"});
    }

    void caseFoldingIsAsciiOnly() {
        TestWorld world;
        // C9 and E9 are É and é in Latin-1. Case is folded for A to Z only, so these are two
        // sections and neither hides the other. The key K is still found as "k".
        world.writeBytes("Test.ini", "[Caf\xC9]\r\nK=upper\r\n[Caf\xE9]\r\nK=lower\r\n");
        IniFile ini = iniIn(world);
        QCOMPARE(ini.ReadSections().size(), 2);
        QCOMPARE(ini.ReadString(QString::fromUtf8("Café"), "k", ""), QStringLiteral("lower"));
        QCOMPARE(ini.ReadString(QString::fromUtf8("CafÉ"), "k", ""), QStringLiteral("upper"));
    }

    void readSection_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("keys 1, 2, 5")
            << QByteArray("1=Harbor Town\r\n2=Harbor Lab\r\n5=Far Away\r\n") << QStringList{"1", "2", "5"};
        QTest::newRow("file order, not sorted")
            << QByteArray("b=1\r\na=2\r\nc=3\r\n") << QStringList{"b", "a", "c"};
        QTest::newRow("comments and blank lines skipped")
            << QByteArray("; maps\r\n1=A\r\n\r\n   \r\n  ;2=B\r\n2=C\r\n") << QStringList{"1", "2"};
        // A line without "=" is listed as a key under its whole text, although it has no value to
        // read.
        QTest::newRow("line without equals sign counts")
            << QByteArray("1=A\r\nstray line\r\n2=B\r\n") << QStringList{"1", "stray line", "2"};
        QTest::newRow("blanks trimmed") << QByteArray("  1  = A\r\n\t2\t=B\r\n") << QStringList{"1", "2"};
        // Key and KEY are one name, reported once, in the spelling and at the place of its first
        // appearance.
        QTest::newRow("a name twice counts once")
            << QByteArray("1=A\r\nKey=B\r\nKEY=C\r\n1=D\r\n") << QStringList{"1", "Key"};
        QTest::newRow("empty section") << QByteArray("") << QStringList{};
    }
    void readSection() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        TestWorld world;
        // The body stands between two other sections, so a reader that started too early or ran on
        // too far would also return x or y. Each body must end in a line break, or [After] would
        // become part of its last line.
        world.writeBytes("Main.Ini", "[Before]\r\nx=1\r\n[Harbor]\r\n" + body + "[After]\r\ny=2\r\n");
        const IniFile ini = iniIn(world, "Main.Ini");
        QCOMPARE(ini.ReadSection("harbor"), names);
        QVERIFY(ini.ReadSection("Nowhere").isEmpty());
    }

    void lineWithoutValueReadsAsDefault() {
        TestWorld world;
        world.writeBytes("Test.ini", "[S]\nlonely\n");
        // A key without "=" has no value, so it reads like a missing key and the default comes
        // back, although ReadSection lists its name.
        QCOMPARE(iniIn(world).ReadString("S", "lonely", "default"), QStringLiteral("default"));
        QCOMPARE(iniIn(world).ReadString("S", "lonely", ""), QString(""));
    }

    void firstOfDuplicatesWins() {
        TestWorld world;
        world.writeBytes("Test.ini", "[S]\nk=first\nK=second\n[s]\nk=third\nother=4\n");
        const IniFile ini = iniIn(world);
        QCOMPARE(ini.ReadString("S", "k", ""), QStringLiteral("first"));
        // Sections of the same name are not merged. [s] repeats [S], so its keys are out of reach
        // even where the first section has no such key.
        QCOMPARE(ini.ReadString("S", "other", "none"), QStringLiteral("none"));
        QCOMPARE(ini.ReadSections(), QStringList{"S"});
    }

    void keysBeforeAnySectionBelongToNone() {
        TestWorld world;
        world.writeBytes("Test.ini", "loose=1\n[S]\nk=2\n");
        const IniFile ini = iniIn(world);
        QCOMPARE(ini.ReadSections(), QStringList{"S"});
        QCOMPARE(ini.ReadSection("S"), QStringList{"k"});
        // An empty section name does not reach the lines above the first header; they belong to no
        // section and read as missing.
        QCOMPARE(ini.ReadString("", "loose", "none"), QStringLiteral("none"));
    }

    void readSectionsInFileOrder() {
        TestWorld world;
        world.writeBytes(
            "Main.Ini",
            "[Zeta]\r\n1=a\r\n; [Commented]\r\n[ alpha ]\r\n[Mid]\r\n1=b\r\n[ALPHA]\r\n[]\r\n[No close\r\n");
        // The commented header is skipped, " alpha " is trimmed, and [ALPHA] repeats alpha and is
        // dropped. "[]" is a section with an empty name, while "[No close" lacks its bracket and
        // is no header at all.
        QCOMPARE(iniIn(world, "Main.Ini").ReadSections(), (QStringList{"Zeta", "alpha", "Mid", ""}));
    }

    void writeThroughSeenByAnotherHandle() {
        TestWorld world;
        IniFile first = iniIn(world, "Events.ini");
        const IniFile second = iniIn(world, "Events.ini");
        QCOMPARE(second.ReadInteger("Harbor Lab", "Warps", 0), 0);
        // A write is on disk when the call returns, and the other handle must notice it. The next
        // step, from 3 to 4, leaves the file size the same, so size alone could not reveal the
        // change.
        first.WriteInteger("Harbor Lab", "Warps", 3);
        QCOMPARE(second.ReadInteger("Harbor Lab", "Warps", 0), 3);
        first.WriteInteger("Harbor Lab", "Warps", 4);
        QCOMPARE(second.ReadInteger("Harbor Lab", "Warps", 0), 4);
        first.EraseSection("Harbor Lab");
        QCOMPARE(second.ReadInteger("Harbor Lab", "Warps", 0), 0);
        QVERIFY(second.ReadSections().isEmpty());
    }

    void changeByAnotherProgramIsSeen() {
        // Rewritten in place with the same size, inode and (coarse) time: only the bytes differ.
        TestWorld world;
        world.writeBytes("Test.ini", "[S]\r\nk=1\r\n");
        const IniFile ini = iniIn(world);
        QCOMPARE(ini.ReadInteger("S", "k", 0), 1);
        world.writeBytes("Test.ini", "[S]\r\nk=2\r\n");
        QCOMPARE(ini.ReadInteger("S", "k", 0), 2);
        // A removed file must also drop what was read from it before, so the read goes back to the
        // default.
        QFile::remove(world.filePath("Test.ini"));
        QCOMPARE(ini.ReadInteger("S", "k", 0), 0);
    }

    void settledFileChangedInPlaceIsSeen() {
        // A file left alone for a few seconds is trusted by its stamp (inode, size, times). An
        // in-place rewrite of the same size that puts the old modification time back must still
        // be seen.
        TestWorld world;
        world.writeBytes("Test.ini", "[S]\r\nk=1\r\n");
        const fs::path path = world.folderPath() / "Test.ini";
        const fs::file_time_type written = fs::last_write_time(path);
        // The wait must be longer than the time for which a file counts as freshly written. With a
        // shorter one the reads below would not rely on the stamp, and the test would pass without
        // covering that case.
        QTest::qSleep(4000);
        const IniFile ini = iniIn(world);
        QCOMPARE(ini.ReadInteger("S", "k", 0), 1);
        // The second read finds an unchanged file, which is the case where earlier contents may be
        // used again.
        QCOMPARE(ini.ReadInteger("S", "k", 0), 1);
        world.writeBytes("Test.ini", "[S]\r\nk=7\r\n");
        // With the size and the modification time as before, neither can give the rewrite away. On
        // Unix the inode's change time still moves, because setting file times updates it.
        fs::last_write_time(path, written);
        QCOMPARE(ini.ReadInteger("S", "k", 0), 7);
    }

    void missingFileReadsEmptyAndIsNotCreated() {
        TestWorld world;
        const QString path = world.filePath("Pokémons.ini");
        IniFile ini = iniIn(world, "Pokémons.ini");
        QCOMPARE(ini.ReadString("Settings", "Grid", "none"), QStringLiteral("none"));
        QCOMPARE(ini.ReadInteger("Settings", "Grid", 5), 5);
        QVERIFY(!ini.ReadBool("Settings", "Grid", false));
        QVERIFY(ini.ReadSection("Settings").isEmpty());
        QVERIFY(ini.ReadSections().isEmpty());
        // Erasing from a missing file does nothing. It must not leave an empty file behind.
        ini.EraseSection("Settings");
        QVERIFY(!QFile::exists(path));

        ini.WriteBool("Settings", "Grid", true);
        QCOMPARE(world.readBytes("Pokémons.ini"), QByteArray("[Settings]\r\nGrid=1\r\n"));
        QVERIFY(ini.ReadBool("Settings", "Grid", false));
    }

    void emptyFile() {
        TestWorld world;
        world.writeBytes("Test.ini", "");
        IniFile ini = iniIn(world);
        QVERIFY(ini.ReadSections().isEmpty());
        ini.WriteString("S", "k", "v");
        // A file with no line break to copy gets CRLF, and the first section is written without a
        // blank line before it.
        QCOMPARE(world.readBytes("Test.ini"), QByteArray("[S]\r\nk=v\r\n"));
    }

    void lineEndingsKept_data() {
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("CRLF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void lineEndingsKept() {
        QFETCH(QByteArray, eol);
        // Puts the break after every line, the last one included, so the input and the expected
        // output are built by one rule.
        auto lines = [&](const QList<QByteArray>& list) {
            QByteArray out;
            for (const QByteArray& line : list)
                out += line + eol;
            return out;
        };
        TestWorld world;
        world.writeBytes("Test.ini", lines({"[A]", "1=x", "", "[B]", "1=y"}));
        IniFile ini = iniIn(world);
        QCOMPARE(ini.ReadString("A", "1", ""), QStringLiteral("x"));
        QCOMPARE(ini.ReadString("B", "1", ""), QStringLiteral("y"));
        ini.WriteString("A", "1", "changed");
        // The new key goes right after the section's last key, ahead of the blank line that
        // separates it from [B]. A new section goes at the end after a blank line, and both use
        // the file's own line break.
        ini.WriteString("A", "2", "added");
        ini.WriteString("C", "1", "new");
        QCOMPARE(world.readBytes("Test.ini"),
                 lines({"[A]", "1=changed", "2=added", "", "[B]", "1=y", "", "[C]", "1=new"}));
    }

    // Every key of the file, as a reader sees them: "section/key=value" lines.
    void lineEndsReadAlike_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray lines[] = {"[Harbor]", "1=Town", "2=Lab", "", "[Cave]", "1=B1F"};
        for (const char* eol : {"\r\n", "\n", "\r"}) {
            QByteArray bytes;
            for (const QByteArray& line : lines)
                bytes += line + eol;
            // For a lone "\r", eol[1] is the terminating zero and so false, which gives the name
            // "CR". For "\r\n" it is the line feed.
            QTest::addRow("%s", eol[0] == '\n' ? "LF" : eol[1] ? "CR LF" : "CR") << bytes;
        }
        // CR LF counts as one break, and the lone CR after it makes an empty line. A reader that
        // split at every CR and LF would see more lines, and one that knew only LF would miss the
        // first header's end.
        QTest::newRow("mixed, no break at the end")
            << QByteArray("[Harbor]\r1=Town\n2=Lab\r\n\r[Cave]\n1=B1F");
        // The three mark bytes stand before the "[". Unless they are skipped, the first line does
        // not look like a header and the section Harbor is lost.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF[Harbor]\r\n1=Town\r\n2=Lab\r\n[Cave]\r\n1=B1F\r\n");
    }
    void lineEndsReadAlike() {
        QFETCH(QByteArray, bytes);
        TestWorld world;
        world.writeBytes("Main.Ini", bytes);
        const IniFile ini = iniIn(world, "Main.Ini");
        QCOMPARE(ini.ReadSections(), (QStringList{"Harbor", "Cave"}));
        QCOMPARE(ini.ReadSection("Harbor"), (QStringList{"1", "2"}));
        QCOMPARE(ini.ReadString("Harbor", "2", ""), QStringLiteral("Lab"));
        QCOMPARE(ini.ReadString("Cave", "1", ""), QStringLiteral("B1F"));
    }

    void byteOrderMarkStaysOnWrite() {
        TestWorld world;
        world.writeBytes("Maps.Ini", "\xEF\xBB\xBF[Town]\r\nX size=4\r\n");
        IniFile ini = iniIn(world, "Maps.Ini");
        ini.WriteString("Town", "X size", "5");
        ini.WriteString("Lab", "X size", "2");
        QCOMPARE(world.readBytes("Maps.Ini"),
                 QByteArray("\xEF\xBB\xBF[Town]\r\nX size=5\r\n\r\n[Lab]\r\nX size=2\r\n"));
        // The section that followed the mark goes, together with the blank line after it. The mark
        // belongs to the file and must stay in front of [Lab].
        ini.EraseSection("Town");
        QCOMPARE(world.readBytes("Maps.Ini"), QByteArray("\xEF\xBB\xBF[Lab]\r\nX size=2\r\n"));
        QCOMPARE(ini.ReadSections(), QStringList{"Lab"});
    }

    void eraseSectionInACrFile() {
        TestWorld world;
        world.writeBytes("Test.ini", "[A]\r1=x\r\r[B]\r1=y\r\r[C]\r1=z\r");
        IniFile ini = iniIn(world);
        ini.EraseSection("B");
        // The blank line after the erased section goes with it and the one before it stays, so A
        // and C remain one blank line apart.
        QCOMPARE(world.readBytes("Test.ini"), QByteArray("[A]\r1=x\r\r[C]\r1=z\r"));
    }

    // Each reader refuses a file that is no INI text, naming the file and the line.
    void noIniTextIsAnError_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The zero byte is appended as a char, because a QByteArray made from a plain literal ends
        // at the first zero. It lies in the third line, which the message must name.
        QTest::newRow("NUL byte") << QByteArray("[Town]\r\nX size=4\r\nY size=") + '\0' + "4\r\n"
                                  << "line 3 holds a NUL byte";
        QTest::newRow("NUL byte after CR-only lines") << QByteArray("[Town]\rX size=4\r") + '\0' + "\r"
                                                      << "line 3 holds a NUL byte";
        QTest::newRow("control byte")
            << QByteArray("[Town]\nComment=\x1B[1m\n") << "line 2 holds the control byte 1B";
        // The explicit lengths here and below keep the embedded zeros. With the mark in front, the
        // message names the encoding; without it, the first zero byte is reported instead.
        QTest::newRow("UTF-16 with its mark") << QByteArray("\xFF\xFE[\0T\0]\0\r\0\n\0", 12)
                                              << "the file is UTF-16 text, and only single-byte text is read";
        QTest::newRow("UTF-16 without a mark") << QByteArray("[\0T\0]\0", 6) << "line 1 holds a NUL byte";
        QTest::newRow("a picture") << QByteArray("BM\x36\0\0\0", 6) << "line 1 holds a NUL byte";
    }
    void noIniTextIsAnError() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        TestWorld world;
        world.writeBytes("Maps.Ini", bytes);
        const IniFile ini = iniIn(world, "Maps.Ini");
        // Passing both texts to one arg call fills them in a single pass, so a "%" within the path
        // is not taken for a placeholder.
        const QString expected = QStringLiteral("Cannot read \"%1\" as an INI file: %2.")
                                     .arg(world.folder() + "/Maps.Ini", reason);
        QCOMPARE(errorOf([&] { ini.ReadSections(); }), expected);
        QCOMPARE(errorOf([&] { ini.ReadSection("Town"); }), expected);
        QCOMPARE(errorOf([&] { ini.ReadString("Town", "X size", ""); }), expected);
        QCOMPARE(errorOf([&] { ini.ReadInteger("Town", "X size", 0); }), expected);
        QCOMPARE(errorOf([&] { ini.ReadBool("Town", "X size", false); }), expected);
        // Read again, from the cache, it is refused all the same.
        QCOMPARE(errorOf([&] { ini.ReadSections(); }), expected);
        // A refused read must leave the damaged file as it was.
        QCOMPARE(world.readBytes("Maps.Ini"), bytes);
    }

    void repairedFileReadsAgain() {
        TestWorld world;
        // The length of 17 takes in the zero byte: 9 for the header line, 4 for "1=To", 1 for the
        // zero and 3 for "wn" and its break.
        world.writeBytes("Main.Ini", QByteArray("[Harbor]\n1=To\0wn\n", 17));
        const IniFile ini = iniIn(world, "Main.Ini");
        QVERIFY(!errorOf([&] { ini.ReadSections(); }).isNull());
        world.writeBytes("Main.Ini", "[Harbor]\n1=Town\n");
        // The same handle recovers once the file is good again; an earlier refusal must not stick
        // to it.
        QCOMPARE(ini.ReadString("Harbor", "1", ""), QStringLiteral("Town"));
    }

    void folderInTheFilesPlaceIsAnError() {
        TestWorld world;
        QVERIFY(QDir(world.folder()).mkdir("Main.Ini"));
        const IniFile ini = iniIn(world, "Main.Ini");
        QCOMPARE(errorOf([&] { ini.ReadSections(); }),
                 QStringLiteral("Cannot read \"%1\": it is a folder.").arg(ini.displayPath()));
    }

    void unreadableFileIsAnError() {
        // The super-user can read a file whatever its permission bits say, so the expected failure
        // would not occur.
        if (::geteuid() == 0) QSKIP("permission bits do not stop the super-user");
        TestWorld world;
        world.writeBytes("Main.Ini", "[Harbor]\n1=Town\n");
        QFile::setPermissions(world.filePath("Main.Ini"), QFileDevice::WriteOwner);
        const IniFile ini = iniIn(world, "Main.Ini");
        QCOMPARE(errorOf([&] { ini.ReadSections(); }),
                 QStringLiteral("Cannot read \"%1\": Permission denied.").arg(ini.displayPath()));
    }

    void heldContentsAreOneViewUntilAWrite() {
        TestWorld world;
        world.writeBytes("Maps.Ini", "[Town]\r\nX size=4\r\n");
        IniFile held = iniIn(world, "Maps.Ini");
        held.holdContents();
        const IniFile other = iniIn(world, "Maps.Ini");
        // This read fixes the value to compare with: after the file is changed from outside, the
        // held handle must still answer 4 and the other one 5.
        QCOMPARE(held.ReadInteger("Town", "X size", 0), 4);
        world.writeBytes("Maps.Ini", "[Town]\r\nX size=5\r\n[Lab]\r\n");
        QCOMPARE(held.ReadInteger("Town", "X size", 0), 4);
        QCOMPARE(held.ReadSections(), QStringList{"Town"});
        QCOMPARE(other.ReadInteger("Town", "X size", 0), 5);
        // The write works on the file as it is now, not on the held view. It would otherwise put X
        // size=4 back and lose the [Lab] header written meanwhile. Afterwards the held view shows
        // the new contents, Town with 5 and Lab.
        held.WriteString("Lab", "X size", "2");
        QCOMPARE(held.ReadSections(), (QStringList{"Town", "Lab"}));
        QCOMPARE(held.ReadInteger("Town", "X size", 0), 5);
    }

    void heldContentsOfABadFileAreStillRefused() {
        TestWorld world;
        world.writeBytes("Maps.Ini", QByteArray("[Town]\r\n") + '\0');
        IniFile held = iniIn(world, "Maps.Ini");
        held.holdContents();
        const QString error = errorOf([&] { held.ReadSections(); });
        QVERIFY(error.contains("line 2 holds a NUL byte"));
        // The held view keeps the refusal as well: a later read gives the same error, not an empty
        // section.
        QCOMPARE(errorOf([&] { held.ReadSection("Town"); }), error);
    }

    void structureBreakingWritesRefused_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        QTest::newRow("LF in value") << "S"
                                     << "k"
                                     << "a\nb"
                                     << "a value cannot contain a line break";
        // A CR alone must be refused too, since the reader accepts files whose lines end in CR
        // only.
        QTest::newRow("CR in value") << "S"
                                     << "k"
                                     << "a\rb"
                                     << "a value cannot contain a line break";
        QTest::newRow("LF in key") << "S"
                                   << "k\nx"
                                   << "v"
                                   << "a key name cannot contain a line break";
        QTest::newRow("CR in key") << "S"
                                   << "k\rx"
                                   << "v"
                                   << "a key name cannot contain a line break";
        // The reader refuses a file holding such a byte: a write must never make one.
        QTest::newRow("NUL in value") << "S"
                                      << "k" << QString(QStringLiteral("a%1b")).arg(QChar(0))
                                      << "names and values cannot contain control characters";
        QTest::newRow("escape in key") << "S"
                                       << "k\x1bx"
                                       << "v"
                                       << "names and values cannot contain control characters";
        QTest::newRow("control byte in section") << "S\x01T"
                                                 << "k"
                                                 << "v"
                                                 << "names and values cannot contain control characters";
        QTest::newRow("= in key") << "S"
                                  << "a=b"
                                  << "v"
                                  << "a key name cannot contain \"=\"";
        QTest::newRow("empty key") << "S"
                                   << ""
                                   << "v"
                                   << "a key name cannot be empty";
        // Blanks around a key are dropped on reading, so a key made only of blanks would come back
        // as an empty one.
        QTest::newRow("blank key") << "S"
                                   << "  "
                                   << "v"
                                   << "a key name cannot be empty";
        // The line would be "[T]=v", which starts like a header and would be read as the section
        // T, cutting S in two.
        QTest::newRow("key starting with [") << "S"
                                             << "[T]"
                                             << "v"
                                             << "a key name cannot start with \"[\"";
        // The line would be read as a comment, so the value just written could not be found again.
        QTest::newRow("key starting with ;") << "S"
                                             << ";k"
                                             << "v"
                                             << "a key name cannot start with \";\"";
        QTest::newRow("key starting with ; after blanks") << "S"
                                                          << "  ;k"
                                                          << "v"
                                                          << "a key name cannot start with \";\"";
        // The header would be "[S]x]". The reader ends a section name at the first "]", so it
        // would come back as S.
        QTest::newRow("] in section") << "S]x"
                                      << "k"
                                      << "v"
                                      << "a section name cannot contain \"]\"";
        QTest::newRow("LF in section") << "S\nT"
                                       << "k"
                                       << "v"
                                       << "a section name cannot contain a line break";
        QTest::newRow("CR in section") << "S\rT"
                                       << "k"
                                       << "v"
                                       << "a section name cannot contain a line break";
        // The reader accepts "[]" in an existing file, but a write may not create such a section.
        QTest::newRow("empty section") << ""
                                       << "k"
                                       << "v"
                                       << "a section name cannot be empty";
    }
    void structureBreakingWritesRefused() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        TestWorld world;
        const QByteArray before("[S]\r\nk=old\r\n; note\r\n");
        world.writeBytes("Test.ini", before);
        IniFile ini = iniIn(world);
        QCOMPARE(errorOf([&] { ini.WriteString(section, key, value); }),
                 QStringLiteral("Cannot write to \"%1\": %2.").arg(ini.displayPath(), reason));
        QCOMPARE(world.readBytes("Test.ini"), before);
        // Hidden files are listed too, so a temporary file left behind by the refused write would
        // show up.
        QCOMPARE(QDir(world.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Test.ini"});

        // A refusal must also come before the file is created, so the same names are tried on a
        // file that does not exist.
        IniFile missing = iniIn(world, "Missing.ini");
        QVERIFY(!errorOf([&] { missing.WriteString(section, key, value); }).isNull());
        QVERIFY(!QFile::exists(world.filePath("Missing.ini")));
    }

    void refusalNamesTheFullPath() {
        TestWorld world;
        IniFile ini = iniIn(world, "Maps.Ini");
        QCOMPARE(errorOf([&] { ini.WriteString("Harbor", "a=b", "1"); }),
                 "Cannot write to \"" + world.folder() + "/Maps.Ini\": a key name cannot contain \"=\".");
    }

    void failedWriteWhereParentIsAFile() {
        TestWorld world;
        world.writeBytes("NotAFolder", "x");
        IniFile ini(world.folderPath() / "NotAFolder" / "Main.Ini");
        const QString path = world.folder() + "/NotAFolder/Main.Ini";
        QCOMPARE(ini.displayPath(), path);
        QCOMPARE(errorOf([&] { ini.WriteString("Harbor", "1", "Harbor Town"); }),
                 "Unable to write to " + path);
        QCOMPARE(errorOf([&] { ini.WriteInteger("Harbor", "1", 1); }), "Unable to write to " + path);
        QCOMPARE(errorOf([&] { ini.WriteBool("Harbor", "1", true); }), "Unable to write to " + path);
        // Nothing can exist below a regular file, so a read treats the path like a missing file
        // and returns nothing, while the writes above fail.
        QVERIFY(ini.ReadSections().isEmpty());
        QCOMPARE(world.readBytes("NotAFolder"), QByteArray("x"));
    }

    void failedWriteWhereFileIsAFolder() {
        TestWorld world;
        QVERIFY(QDir(world.folder()).mkdir("Main.Ini"));
        IniFile ini = iniIn(world, "Main.Ini");
        QCOMPARE(errorOf([&] { ini.ReadSections(); }),
                 QStringLiteral("Cannot read \"%1\": it is a folder.").arg(ini.displayPath()));
        // The system's reason follows the path here, unlike for a path whose parent is a file,
        // where the message ends with the path.
        QCOMPARE(errorOf([&] { ini.WriteString("Harbor", "1", "Harbor Town"); }),
                 "Unable to write to " + ini.displayPath() + ". Is a directory");
        QCOMPARE(errorOf([&] { ini.EraseSection("Harbor"); }),
                 "Unable to write to " + ini.displayPath() + ". Is a directory");
    }

    void failedWriteInReadOnlyFolder() {
        if (::geteuid() == 0) QSKIP("permission bits do not stop the super-user");
        TestWorld world;
        const QByteArray before("[Harbor]\r\n1=Harbor Town\r\n");
        world.writeBytes("Main.Ini", before);
        // Without write permission on the folder no entry can be created or renamed in it. The
        // file itself stays writable, and the write must still fail and keep its contents.
        QFile::setPermissions(world.folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        IniFile ini = iniIn(world, "Main.Ini");
        // Both errors are collected before anything is compared. A failing QCOMPARE would leave
        // the function with the folder still read-only, and the temporary folder could then not be
        // cleared away.
        const QString error = errorOf([&] { ini.WriteString("Harbor", "1", "Harbor Lab"); });
        const QString eraseError = errorOf([&] { ini.EraseSection("Harbor"); });
        QFile::setPermissions(world.folder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(error, "Unable to write to " + ini.displayPath() + ". Permission denied");
        QCOMPARE(eraseError, "Unable to write to " + ini.displayPath() + ". Permission denied");
        QCOMPARE(world.readBytes("Main.Ini"), before);
    }

    void readOnlyFileIsNotReplaced() {
        if (::geteuid() == 0) QSKIP("permission bits do not stop the super-user");
        TestWorld world;
        const QByteArray before("[Harbor]\r\n1=Harbor Town\r\n");
        world.writeBytes("Main.Ini", before);
        // The opposite case: the folder would allow the file to be replaced by a new one, so the
        // file's own permission must be respected separately.
        QFile::setPermissions(world.filePath("Main.Ini"), QFileDevice::ReadOwner);
        IniFile ini = iniIn(world, "Main.Ini");
        QCOMPARE(errorOf([&] { ini.WriteString("Harbor", "1", "Harbor Lab"); }),
                 "Unable to write to " + ini.displayPath() + ". Permission denied");
        QCOMPARE(world.readBytes("Main.Ini"), before);
    }

    void sameValueWritesNothing() {
        TestWorld world;
        world.writeBytes("Test.ini", "[S]\r\nk=1\r\n");
        const fs::path path = world.folderPath() / "Test.ini";
        struct stat before {};
        // The inode is noted because the contents cannot tell "not written" from "written again
        // with the same bytes". A file replaced by a new one has another inode.
        QCOMPARE(::stat(path.c_str(), &before), 0);
        IniFile ini = iniIn(world);
        // "s" and "K" match [S] and k, and the value is already 1, so there is nothing to write.
        ini.WriteInteger("s", "K", 1);
        ini.EraseSection("Absent");
        struct stat after {};
        QCOMPARE(::stat(path.c_str(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(world.readBytes("Test.ini"), QByteArray("[S]\r\nk=1\r\n"));
    }

    void eraseSection() {
        TestWorld world;
        world.writeBytes("Events.ini", "[Harbor Town]\r\nWarps=2\r\n\r\n"
                                       "[Harbor Lab]\r\nWarps=1\r\n; inside\r\nPeoples=2\r\n\r\n"
                                       "; about the cave\r\n[North Cave]\r\nWarps=5\r\n");
        IniFile ini = iniIn(world, "Events.ini");
        // The section's keys, its inner comment and the blank line after it go. The comment about
        // the cave follows that blank line and belongs to the next section, so it stays.
        ini.EraseSection("harbor lab");
        QCOMPARE(world.readBytes("Events.ini"),
                 QByteArray("[Harbor Town]\r\nWarps=2\r\n\r\n"
                            "; about the cave\r\n[North Cave]\r\nWarps=5\r\n"));
        QCOMPARE(ini.ReadSections(), (QStringList{"Harbor Town", "North Cave"}));
        QCOMPARE(ini.ReadInteger("Harbor Lab", "Peoples", 0), 0);

        const QByteArray before = world.readBytes("Events.ini");
        ini.EraseSection("Nowhere");
        QCOMPARE(world.readBytes("Events.ini"), before);

        // Erasing the last section leaves the comment above its header, which is not part of the
        // section.
        ini.EraseSection("North Cave");
        QCOMPARE(world.readBytes("Events.ini"),
                 QByteArray("[Harbor Town]\r\nWarps=2\r\n\r\n; about the cave\r\n"));
    }

    void eraseSectionRemovesEveryCopy() {
        TestWorld world;
        world.writeBytes("Test.ini", "[A]\nk=1\n[B]\nk=2\n[a]\nk=3\n");
        IniFile ini = iniIn(world);
        // Had only the first [A] gone, the second, [a], would take its place and the erased
        // section would seem to come back with k=3.
        ini.EraseSection("A");
        QCOMPARE(world.readBytes("Test.ini"), QByteArray("[B]\nk=2\n"));
        ini.WriteString("A", "k", "4");
        QCOMPARE(world.readBytes("Test.ini"), QByteArray("[B]\nk=2\n\n[A]\nk=4\n"));
    }

    void rewriteKeepsOtherLines() {
        TestWorld world;
        const QByteArray before = "; Maps of the demo\r\n"
                                  "[Harbor Town]\r\n"
                                  "  Start Offset = $4A10   \r\n"
                                  "X Size=10\r\n"
                                  ";Comment=old\r\n"
                                  "Comment = first town\r\n"
                                  "\r\n"
                                  "[Harbor Lab]\r\n"
                                  "Start offset=19200";
        world.writeBytes("Maps.Ini", before);
        IniFile ini = iniIn(world, "Maps.Ini");

        // The line is written anew as key=value: the indent and the blanks around "=" are lost,
        // but the file's spelling "Start Offset" is kept rather than the caller's.
        ini.WriteString("Harbor Town", "start offset", "$5000");
        QByteArray expected = before;
        expected.replace("  Start Offset = $4A10   ", "Start Offset=$5000");
        QCOMPARE(world.readBytes("Maps.Ini"), expected);

        // The new key goes after the last key, Comment, and before the blank line, so the blank
        // line still separates the two sections.
        ini.WriteString("harbor town", "Tileset", "1");
        expected.replace("Comment = first town\r\n", "Comment = first town\r\nTileset=1\r\n");
        QCOMPARE(world.readBytes("Maps.Ini"), expected);

        // The last line has no line break; the key added after it gets one and so does it.
        ini.WriteString("Harbor Lab", "X size", "5");
        expected += "\r\nX size=5\r\n";
        QCOMPARE(world.readBytes("Maps.Ini"), expected);

        // Before a new section comes one blank line. The file ends in a line break after the
        // previous step, so a single further break makes it.
        ini.WriteString("North Cave 1F", "Start Offset", "$5C00");
        expected += "\r\n[North Cave 1F]\r\nStart Offset=$5C00\r\n";
        QCOMPARE(world.readBytes("Maps.Ini"), expected);
        QCOMPARE(ini.ReadString("Harbor Town", "Comment", ""), QStringLiteral("first town"));
    }

    void sectionWithoutKeysGetsItsFirstKey() {
        TestWorld world;
        world.writeBytes("Test.ini", "[Empty]\n[Next]\nk=1\n");
        IniFile ini = iniIn(world);
        ini.WriteString("EMPTY", "k", "2");
        // With no key to follow, the first key goes straight below its header and not into the
        // next section.
        QCOMPARE(world.readBytes("Test.ini"), QByteArray("[Empty]\nk=2\n[Next]\nk=1\n"));
    }

    void latin1Text() {
        TestWorld world;
        IniFile ini = iniIn(world, "Maps.Ini");
        const QString name = QString::fromUtf8("Café Zürich");
        ini.WriteString(name, "Comment", QString::fromUtf8("près de la mer"));
        // Text is stored as one byte for each character: é is E9, ü is FC and è is E8. In UTF-8
        // each would take two.
        QCOMPARE(world.readBytes("Maps.Ini"),
                 QByteArray("[Caf\xE9 Z\xFCrich]\r\nComment=pr\xE8s de la mer\r\n"));
        QCOMPARE(ini.ReadSections(), QStringList{name});
        QCOMPARE(ini.ReadString(name, "comment", ""), QString::fromUtf8("près de la mer"));
    }

    void filePermissionsKept() {
        TestWorld world;
        world.writeBytes("Test.ini", "[S]\nk=1\n");
        const fs::path path = world.folderPath() / "Test.ini";
        // Group may read and others may not, which differs from the usual defaults, so a
        // replacement file made with default permissions would be noticed.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        iniIn(world).WriteString("S", "k", "2");
        QCOMPARE(fs::status(path).permissions(),
                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }

    void writeThroughSymlinkKeepsTheLink() {
        TestWorld world;
        world.writeBytes("Real.ini", "[S]\nk=1\n");
        const fs::path link = world.folderPath() / "Link.ini";
        fs::create_symlink(world.folderPath() / "Real.ini", link);
        IniFile(link).WriteString("S", "k", "2");
        // Putting a new file at the link's own path would turn the link into a plain file and
        // leave Real.ini with the old value. The write must reach the target.
        QVERIFY(fs::is_symlink(link));
        QCOMPARE(world.readBytes("Real.ini"), QByteArray("[S]\nk=2\n"));
    }

    void configFileNames() {
        TestWorld world;
        const ConfigFiles config = ConfigFiles::open(world.folderPath());
        QCOMPARE(config.MainIni.path(), world.folderPath() / "Main.Ini");
        QCOMPARE(config.MapsIni.path(), world.folderPath() / "Maps.Ini");
        QCOMPARE(config.TilesetsIni.path(), world.folderPath() / "Tilesets.ini");
        // With neither spelling of the name in the folder, the UTF-8 one is chosen.
        QCOMPARE(config.PokemonsIni.path(), world.folderPath() / utf8PokemonsName);
        QCOMPARE(config.EventsIni.path(), world.folderPath() / "Events.ini");
        QCOMPARE(config.HideShowIni.path(), world.folderPath() / "HideShow.ini");
        QCOMPARE(tweaksIniPath(world.folderPath()), world.folderPath() / "Tweaks.ini");
        // Opening the set only settles the paths; no file is created until something is written.
        QVERIFY(QDir(world.folder()).isEmpty());
    }

    void latin1PokemonsIniFoundWhenAlone() {
        TestWorld world;
        const fs::path latin1 = world.folderPath() / latin1PokemonsName;
        const RemovedAtEnd cleanup{latin1};
        writeRaw(latin1, "[Settings]\r\nGrid=1\r\n[North Cave 1F]\r\nStart Offset=$6A00\r\n");
        ConfigFiles config = ConfigFiles::open(world.folderPath());
        QCOMPARE(config.PokemonsIni.path(), latin1);
        QVERIFY(config.PokemonsIni.ReadBool("Settings", "Grid", false));
        QCOMPARE(config.PokemonsIni.ReadInteger("north cave 1f", "start offset", 0), 0x6A00);
        // The path for messages shows the byte E9 as é, although the file name is not valid UTF-8.
        QCOMPARE(config.PokemonsIni.displayPath(), world.folder() + QString::fromUtf8("/Pokémons.ini"));

        config.PokemonsIni.WriteBool("Settings", "Grid", false);
        QCOMPARE(readRaw(latin1),
                 QByteArray("[Settings]\r\nGrid=0\r\n[North Cave 1F]\r\nStart Offset=$6A00\r\n"));
        QVERIFY(!fs::exists(world.folderPath() / utf8PokemonsName));
        // A single entry in the folder shows that the write changed the Latin-1 file in place and
        // left neither a second Pokémons file nor a temporary one.
        QCOMPARE(std::distance(fs::directory_iterator(world.folderPath()), fs::directory_iterator()), 1);
    }

    void utf8PokemonsIniPreferred() {
        TestWorld world;
        const RemovedAtEnd cleanup{world.folderPath() / latin1PokemonsName};
        // The two files hold opposite values, so the value read also tells which of them was
        // opened.
        writeRaw(cleanup.path, "[Settings]\r\nGrid=0\r\n");
        writeRaw(world.folderPath() / utf8PokemonsName, "[Settings]\r\nGrid=1\r\n");
        const ConfigFiles config = ConfigFiles::open(world.folderPath());
        QCOMPARE(pokemonsIniPath(world.folderPath()), world.folderPath() / utf8PokemonsName);
        QVERIFY(config.PokemonsIni.ReadBool("Settings", "Grid", false));
    }

    void newPokemonsIniGetsUtf8Name() {
        TestWorld world;
        ConfigFiles config = ConfigFiles::open(world.folderPath());
        config.PokemonsIni.WriteBool("Settings", "Grid", true);
        QVERIFY(QFile::exists(world.filePath(QString::fromUtf8("Pokémons.ini"))));
        QVERIFY(!fs::exists(world.folderPath() / latin1PokemonsName));
    }

    void garbageTextReadsAndKeepsItsBytes() {
        TestWorld world;
        QByteArray bytes = textGarbage(256 * 1024);
        // The leading line break ends whatever line the garbage stopped in, so that [Tail] starts
        // a line of its own.
        bytes += "\n[Tail]\nk=1\n";
        world.writeBytes("Test.ini", bytes);
        IniFile ini = iniIn(world);
        const QStringList sections = ini.ReadSections();
        QVERIFY(sections.contains("Tail"));
        // The results do not matter here; no section name found in the garbage may make a read
        // fail.
        for (const QString& section : sections)
            ini.ReadSection(section);
        QCOMPARE(ini.ReadInteger("Tail", "k", 0), 1);

        ini.WriteString("Tail", "k", "2");
        QByteArray expected = bytes;
        // Removes the final "1" and its line break, so the expected bytes differ from the original
        // in that one digit. The changed line keeps its LF although the garbage holds other breaks
        // too.
        expected.chop(2);
        expected += "2\n";
        QCOMPARE(world.readBytes("Test.ini"), expected);

        ini.WriteString("Fresh Section", "k", "3");
        // Only the start is compared, which leaves open the line break chosen for the added lines.
        // What matters is that no earlier byte moved.
        QVERIFY(world.readBytes("Test.ini").startsWith(expected));
        QCOMPARE(ini.ReadInteger("Fresh Section", "k", 0), 3);
    }

    void binaryGarbageIsRefusedAndAWriteKeepsItsBytes() {
        TestWorld world;
        QByteArray bytes = garbage(256 * 1024);
        bytes += "\n[Tail]\nk=1\n";
        world.writeBytes("Test.ini", bytes);
        IniFile ini = iniIn(world);
        const QString error = errorOf([&] { ini.ReadSections(); });
        // Only the beginning is compared, because the line number and the byte named depend on the
        // garbage.
        QVERIFY2(error.startsWith("Cannot read \"" + ini.displayPath() + "\" as an INI file: line "),
                 qPrintable(error));
        QCOMPARE(errorOf([&] { ini.ReadInteger("Tail", "k", 0); }), error);

        // A write is not refused as a read is. It finds the key among the binary bytes and changes
        // its line alone.
        ini.WriteString("Tail", "k", "2");
        QByteArray expected = bytes;
        expected.chop(2);
        expected += "2\n";
        QCOMPARE(world.readBytes("Test.ini"), expected);
    }

    void oddLinesParseAsWhatTheyLookLike() {
        TestWorld world;
        // The literal is split after \x7F because a hex escape takes in every hex digit that
        // follows, and B is one. The byte 7F is not among the refused control bytes, so it may
        // stand in names and values.
        world.writeBytes("Test.ini", "[A\x7F"
                                     "B]\n\x7Fkey=va\x7Flue\n[\n]\n=\n\r\r\n[C]x]\nk");
        IniFile ini = iniIn(world);
        QCOMPARE(ini.ReadSections(), (QStringList{QString::fromLatin1("A\x7F"
                                                                      "B"),
                                                  "C"}));
        // The lone "[" and "]" are lines without "=" and count as keys, and the line "=" gives a
        // key with an empty name. The CR and the CR LF after it are empty lines and add nothing.
        QCOMPARE(ini.ReadSection(QString::fromLatin1("A\x7F"
                                                     "B")),
                 (QStringList{QString::fromLatin1("\x7Fkey"), "[", "]", ""}));
        QCOMPARE(ini.ReadString(QString::fromLatin1("A\x7F"
                                                    "B"),
                                QString::fromLatin1("\x7Fkey"), ""),
                 QString::fromLatin1("va\x7Flue"));
        QCOMPARE(ini.ReadSection("C"), QStringList{"k"});
        ini.WriteString("C", "k", "v");
        // "[C]x]" is read as section C, yet its header is written back unchanged. The last line
        // had no line break, and replacing its value does not add one.
        QVERIFY(world.readBytes("Test.ini").endsWith("[C]x]\nk=v"));
    }

    void oversizedFileIsRefusedAndLeftAlone() {
        TestWorld world;
        // The first two lines take 8 bytes, so the file is 8 bytes over the limit. A valid key
        // stands at the start, but it must not be read from a file that is refused as a whole.
        QByteArray bytes = "[S]\nk=1\n" + QByteArray(IniText::maxSize, 'x');
        world.writeBytes("Test.ini", bytes);
        IniFile ini = iniIn(world);
        const QString refusal =
            QStringLiteral("Cannot read \"%1\": the file is larger than 16 MiB.").arg(ini.displayPath());
        QCOMPARE(errorOf([&] { ini.ReadSections(); }), refusal);
        QCOMPARE(errorOf([&] { ini.ReadInteger("S", "k", 0); }), refusal);
        QCOMPARE(errorOf([&] { ini.ReadString("S", "k", ""); }), refusal);
        QCOMPARE(errorOf([&] { ini.ReadSection("S"); }), refusal);
        QCOMPARE(
            errorOf([&] { ini.WriteString("S", "k", "2"); }),
            QStringLiteral("Cannot write to \"%1\": the file is larger than 16 MiB.").arg(ini.displayPath()));
        QCOMPARE(QFileInfo(world.filePath("Test.ini")).size(), bytes.size());
        // Uses QVERIFY with == so that a failure does not try to print megabytes of contents.
        QVERIFY(world.readBytes("Test.ini") == bytes);
    }

    void fileAtTheCapIsRead() {
        TestWorld world;
        QByteArray bytes = "[S]\nk=1\n;";
        // Fills the file to exactly maxSize, the largest size still read. The filler follows a
        // ";", so it is one long comment and does not touch the key.
        bytes += QByteArray(IniText::maxSize - bytes.size(), 'x');
        world.writeBytes("Test.ini", bytes);
        QCOMPARE(iniIn(world).ReadInteger("S", "k", 0), 1);
    }

    void fifoDoesNotHang() {
        TestWorld world;
        const QByteArray path = QFile::encodeName(world.filePath("Test.ini"));
        // Opening a FIFO for reading normally waits until a writer opens it, so without a check
        // the read would never return and the test would hang.
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        IniFile ini = iniIn(world);
        QCOMPARE(errorOf([&] { ini.ReadSections(); }),
                 QStringLiteral("Cannot read \"%1\": it is not a regular file.").arg(ini.displayPath()));
        QCOMPARE(errorOf([&] { ini.WriteString("S", "k", "v"); }), "Unable to write to " + ini.displayPath());
    }

    void manyReadsOfManyKeys() {
        // The start-up pattern: 256 hide/show names read one after another, each seen correctly.
        TestWorld world;
        QByteArray bytes = "[Hidden/Shown]\r\n";
        // Only even numbers are stored, 128 keys in all, so the loop below meets a found key and a
        // missing one in turn.
        for (int k = 0; k < 256; k += 2)
            bytes += QByteArray::number(k) + "=flag " + QByteArray::number(k) + "\r\n";
        world.writeBytes("HideShow.ini", bytes);
        const IniFile ini = iniIn(world, "HideShow.ini");
        for (int k = 0; k < 256; ++k) {
            // "shown" is in lower case here and "Shown" in the file, so each lookup also depends
            // on section names ignoring case.
            const QString value = ini.ReadString("Hidden/shown", QString::number(k), "");
            // A missing key returns the empty default. QString treats null and empty as equal, so
            // QString() matches it for the odd numbers.
            QCOMPARE(value, k % 2 == 0 ? "flag " + QString::number(k) : QString());
        }
    }
};

// Runs the tests with a QCoreApplication and no graphical interface, so no display is needed.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
