// The clipboard text of a map definition and the editor's number and name rules, without a window.
#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/inieditor/IniEditorRules.h"
#include "core/inieditor/MapClipboard.h"
#include "support/TestWorld.h"

#include <QtTest>

// Checks the functions that turn a map definition into clipboard lines and back, read hexadecimal
// fields, and compare or vet the names and values meant for an INI file. A slot ending in _data
// fills a table, and Qt Test runs the slot of the same name once per row, which fetches its
// columns by name. The name tests build a TestWorld for every row and open Maps.Ini in its folder;
// the others need no file. Refusals arrive as TolvaneError, and several tests compare or search
// its text, so rewording a message breaks them.
class TestMapClipboard : public QObject {
    Q_OBJECT
private slots:
    void textHasCrLfAfterEveryLine() {
        // Six fields make up a map, so the text has 1 marker + 6 fields + "no events" = 8 lines,
        // the last one ended by a break as well.
        const QStringList map{"Town", "4A10", "10", "9", "1", "c"};
        QCOMPARE(
            MapClipboard::text(map, std::nullopt),
            QStringLiteral("Querrel Clipboard Data\r\nTown\r\n4A10\r\n10\r\n9\r\n1\r\nc\r\nno events\r\n"));
        const QString withEvents = MapClipboard::text(map, QStringList{"1", "2", "3", "A", "B", "C"});
        // 1 marker + 6 fields + 6 event lines = 13. The break after the last line must not count
        // as the start of a fourteenth, empty line.
        QCOMPARE(MapClipboard::lines(withEvents).size(), 13);
    }

    void splitting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("lf") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("cr") << "a\rb" << QStringList{"a", "b"};
        // Only CR followed by LF is one break. In the reverse order each character ends a line,
        // which leaves an empty line between them.
        QTest::newRow("lf cr is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("empty lines kept") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
        // Empty text gives no lines at all rather than one empty line.
        QTest::newRow("empty") << "" << QStringList{};
    }
    void splitting() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(MapClipboard::lines(text), lines);
    }

    void completeness_data() {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<bool>("events");
        QTest::addColumn<QString>("error"); // empty: complete
        QTest::newRow("8 without events") << 8 << false << "";
        // The number in the message is the index, counted from 0, of the first line that is
        // missing: with 7 lines present, index 7 is the one not found.
        QTest::newRow("7 lines") << 7 << false << "List index out of bounds (7)";
        QTest::newRow("13 with events") << 13 << true << "";
        QTest::newRow("12 with events") << 12 << true << "List index out of bounds (12)";
        // Eight lines are enough only when the eighth says "no events". Here it holds "3", so
        // event lines up to the thirteenth are needed and index 8 is the first one missing.
        QTest::newRow("8 with events") << 8 << true << "List index out of bounds (8)";
    }
    void completeness() {
        QFETCH(int, lineCount);
        QFETCH(bool, events);
        QFETCH(QString, error);
        QStringList lines{MapClipboard::kMarker, "n", "0", "1", "1", "1", ""};
        lines.append(events ? "3" : "no events");
        // The list is always filled to 13 lines and then cut to lineCount, so a row can end the
        // text at any point.
        for (int i = 8; i < 13; ++i)
            lines.append("1");
        lines = lines.mid(0, lineCount);
        try {
            MapClipboard::requireComplete(lines);
            QVERIFY2(error.isEmpty(), "a short text was accepted");
        } catch (const TolvaneError& e) {
            QCOMPARE(e.text(), error);
        }
    }

    void markerComparedExactly() {
        QVERIFY(MapClipboard::hasMarker({"Querrel Clipboard Data"}));
        QVERIFY(!MapClipboard::hasMarker({"querrel clipboard data"}));
        QVERIFY(!MapClipboard::hasMarker({"Querrel Clipboard Data "}));
        // With no first line to compare, the call throws instead of answering false.
        QVERIFY_THROWS_EXCEPTION(TolvaneError, MapClipboard::hasMarker({}));
    }

    void hexField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: refused
        QTest::newRow("plain") << "4A10" << 0x4A10;
        QTest::newRow("lower case") << "4a10" << 0x4A10;
        QTest::newRow("dollar typed") << "$4A10" << -1;
        QTest::newRow("0x typed") << "0x10" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("not hex") << "4G" << -1;
        QTest::newRow("blank") << " 10" << -1;
    }
    void hexField() {
        QFETCH(QString, text);
        QFETCH(int, value);
        if (value >= 0) {
            QCOMPARE(parseHexField(text), value);
            return;
        }
        try {
            parseHexField(text);
            QFAIL("accepted");
        } catch (const TolvaneError& e) {
            // The message puts a $ before the text as typed, so an empty field is reported as '$'
            // and a typed "$4A10" as '$$4A10'.
            QCOMPARE(e.text(), QStringLiteral("'$%1' is not a valid integer value").arg(text));
        }
    }

    void endOffset() {
        // The end offset is that of the map's last byte, not the one after it: 10 x 9 = 90 blocks,
        // and 4A10 + 5A - 1 = 4A69 in hexadecimal.
        QCOMPARE(endOffsetCaption(0x4A10, 10, 9), QStringLiteral("End Offset: 4A69"));
        QCOMPARE(hexDisplay(0), QStringLiteral("0"));
    }

    // A name is compared as the INI file stores it: written under one spelling, the section is
    // found under the other exactly when the editor calls the two the same name.
    void namesAsStored_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("looked");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("same");
        QTest::newRow("blank after, blank before") << "Harbor Town "
                                                   << " Harbor Town"
                                                   << "Harbor Town" << true;
        QTest::newRow("case") << "harbor town"
                              << "HARBOR TOWN"
                              << "harbor town" << true;
        QTest::newRow("tabs") << "\tCave\t"
                              << "cave"
                              << "Cave" << true;
        // Blanks are dropped only at the ends of a name. Inside it they count, so two blanks and
        // one blank make different sections.
        QTest::newRow("inner blanks count") << "Harbor  Town"
                                            << "Harbor Town"
                                            << "Harbor  Town" << false;
        QTest::newRow("no-break space is a character")
            << QString::fromUtf8("Cave\u00A0") << "Cave" << QString::fromUtf8("Cave\u00A0") << false;
        QTest::newRow("other name") << "Cave"
                                    << "Cove"
                                    << "Cave" << false;
    }
    void namesAsStored() {
        QFETCH(QString, written);
        QFETCH(QString, looked);
        QFETCH(QString, stored);
        QFETCH(bool, same);
        TestWorld world;
        IniFile file(world.folderPath() / "Maps.Ini");
        file.WriteString(written, QStringLiteral("X Size"), QStringLiteral("4"));
        QCOMPARE(file.ReadSections(), QStringList{stored});
        QCOMPARE(storedName(written), stored);
        QCOMPARE(sameStoredName(written, looked), same);
        QCOMPARE(sameStoredName(looked, written), same);
        // The default of 0 differs from the 4 written above, so reading 4 proves that the section
        // was found under the other spelling.
        QCOMPARE(file.ReadInteger(looked, QStringLiteral("X Size"), 0) == 4, same);
    }

    void storable_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem");
        QTest::newRow("bracket") << "A]B"
                                 << "v"
                                 << "\"]\"";
        QTest::newRow("line break in value") << "A"
                                             << "v\rw"
                                             << "line break";
        QTest::newRow("empty name") << ""
                                    << "v"
                                    << "empty";
        // Characters beyond Latin-1 are refused and named by code point. The é of a later row is
        // U+00E9 and passes, while the euro sign, U+20AC, does not.
        QTest::newRow("euro in value") << "A" << QString::fromUtf8("5€") << "U+20AC";
        QTest::newRow("cyrillic name") << QString::fromUtf8("Д") << "v"
                                       << "U+0414";
        // The reader refuses a file holding one: a paste that wrote it would leave the file unreadable.
        QTest::newRow("NUL in value")
            << "A" << QString(QStringLiteral("v%1w")).arg(QChar(0)) << "control characters";
        QTest::newRow("escape in name") << "A\x1b"
                                        << "v"
                                        << "control characters";
        QTest::newRow("tab is fine") << "A"
                                     << "v\tw"
                                     << "";
        QTest::newRow("latin-1 is fine") << QString::fromUtf8("Pokémon") << QString::fromUtf8("é") << "";
    }
    void storable() {
        QFETCH(QString, section);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        TestWorld world;
        IniFile file(world.folderPath() / "Maps.Ini");
        try {
            requireStorable(file, section, {value});
            QVERIFY2(problem.isEmpty(), "refusal expected");
        } catch (const TolvaneError& e) {
            // Needed before the search below: every text contains the empty string, so an
            // unexpected refusal would otherwise pass as a match.
            QVERIFY2(!problem.isEmpty(), qPrintable(e.text()));
            QVERIFY2(e.text().contains(problem), qPrintable(e.text()));
            QVERIFY(e.text().contains(file.displayPath()));
        }
    }
};

QTEST_GUILESS_MAIN(TestMapClipboard)
#include "tst_mapclipboard.moc"
