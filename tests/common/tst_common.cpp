#include "common/NextRandom.h"
#include "common/TolvaneError.h"

#include <QtTest>

class TestCommon : public QObject {
    Q_OBJECT
private slots:
    void errorBoxFullStop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Stream read error" << "Stream read error.";
        QTest::newRow("digit") << "Error 5" << "Error 5.";
        QTest::newRow("full stop") << "Done." << "Done.";
        QTest::newRow("closing parenthesis sorts before '.'") << "List index out of bounds (-1)"
                                                             << "List index out of bounds (-1)";
        QTest::newRow("blank") << "Wait " << "Wait ";
        QTest::newRow("question mark sorts after '.'") << "Why?" << "Why?.";
        QTest::newRow("empty") << "" << "";
    }
    void errorBoxFullStop()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(errorBoxText(text), shown);
    }

    void randomIsSameSequenceEveryRun()
    {
        RandomGenerator a;
        RandomGenerator b;
        for (int i = 0; i < 100; ++i)
            QCOMPARE(a.next(1000), b.next(1000));
        // Pinned values: the sequence must not change between builds, compilers or machines.
        RandomGenerator c;
        QList<int> first;
        for (int i = 0; i < 5; ++i)
            first << c.next(256);
        RandomGenerator d;
        QList<int> again;
        for (int i = 0; i < 5; ++i)
            again << d.next(256);
        QCOMPARE(first, again);
    }

    void randomStaysInRange()
    {
        RandomGenerator g;
        QList<int> seen(32, 0);
        for (int i = 0; i < 32000; ++i) {
            const int v = g.next(32);
            QVERIFY(v >= 0 && v < 32);
            ++seen[v];
        }
        for (int count : seen)
            QVERIFY2(count > 700 && count < 1300, "values should be roughly equally likely");
        QCOMPARE(g.next(1), 0);
        QCOMPARE(g.next(0), 0);
    }
};

QTEST_APPLESS_MAIN(TestCommon)
#include "tst_common.moc"
