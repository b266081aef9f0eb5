/*
 * Pins down two small helpers by fixed results: the full stop that errorBoxText adds to a message,
 * and the number sequence of RandomGenerator. The generator tests depend on a new object starting
 * from the same state each time, so a change to its arithmetic or its start shows up as different
 * numbers.
 */
#include "core/common/NextRandom.h"
#include "core/common/TolvaneError.h"

#include <QtTest>

class TestCommon : public QObject {
    Q_OBJECT
private slots:
    void errorBoxFullStop_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Stream read error"
                                << "Stream read error.";
        QTest::newRow("digit") << "Error 5"
                               << "Error 5.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        // The stop is added when the last character has a higher code than "." (2E): ")" is 29 and
        // a blank 20, so both stay as they are, while "?" is 3F and gets one.
        QTest::newRow("closing parenthesis sorts before '.'") << "List index out of bounds (-1)"
                                                              << "List index out of bounds (-1)";
        QTest::newRow("blank") << "Wait "
                               << "Wait ";
        QTest::newRow("question mark sorts after '.'") << "Why?"
                                                       << "Why?.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorBoxFullStop() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(errorBoxText(text), shown);
    }

    void randomIsSameSequenceEveryRun() {
        // Pinned values: the sequence must be the same in every run, with every compiler.
        RandomGenerator g;
        QList<int> first;
        for (int i = 0; i < 8; ++i)
            first << g.next(256);
        QCOMPARE(first, QList<int>({141, 23, 134, 128, 48, 52, 139, 165}));
        RandomGenerator h;
        QList<int> small;
        for (int i = 0; i < 5; ++i)
            small << h.next(32);
        // These are the first values above modulo 32: 141 gives 13, 134 gives 6, 48 gives 16.
        QCOMPARE(small, QList<int>({13, 23, 6, 0, 16}));
        g.reset();
        QCOMPARE(g.next(256), 141);
    }

    void randomStaysInRange() {
        RandomGenerator g;
        QList<int> seen(32, 0);
        for (int i = 0; i < 32000; ++i) {
            const int v = g.next(32);
            QVERIFY(v >= 0 && v < 32);
            ++seen[v];
        }
        // 32000 draws over 32 values make 1000 each on average. The sequence is fixed, so the
        // bounds cannot fail by chance.
        for (int count : seen)
            QVERIFY2(count > 700 && count < 1300, "values should be roughly equally likely");
        QCOMPARE(g.next(1), 0);
        // A range of 0 gives 0 as a range of 1 does.
        QCOMPARE(g.next(0), 0);
    }
};

QTEST_APPLESS_MAIN(TestCommon)
#include "tst_common.moc"
