// The configuration editor's lists show their entries whole in the font in use.
#include "IniEditorFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace {
// The names are long on purpose, so that a list sized for short entries would cut them off. This
// one has 29 characters.
const QString kLongMap = QStringLiteral("Celadon Mansion Roof House 2F");
const QString kLongArea = QStringLiteral("Seafoam Islands Lower Caves");
const QString kLongName = QStringLiteral("ball by the underground pool in the cave");
const char* const kLists[] = {"CategoryList", "ContentsList", "MapList",
                              "EventList",    "PokemonList",  "ShowHideList"};
} // namespace

class TestIniEditorLists : public IniEditorFixture {
    Q_OBJECT

    QListWidget* list(const char* name) { return form->findChild<QListWidget*>(QLatin1String(name)); }
    // Every entry of the list lies whole inside its view, with no scrolling sideways.
    static void verifyEntriesWhole(QListWidget* list) {
        // Widths are measured in the list's own font, so the check follows the font in use. Text
        // exactly as wide as the viewport already fails, because the comparison is strict.
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < list->count(); ++row) {
            const QString text = list->item(row)->text();
            QVERIFY2(metrics.horizontalAdvance(text) < list->viewport()->width(), qPrintable(text));
        }
        QVERIFY2(!list->horizontalScrollBar()->isVisible(), qPrintable(list->objectName()));
    }

private slots:
    // Runs before every test and every data row. The world gets its maps, area and sections before
    // the form opens.
    void init() {
        startWorld();
        world->defineMap(QStringLiteral("Town"), 1, 0x400, 4, 4);
        world->defineMap(kLongMap, 1, 0x500, 4, 4);
        world->defineArea(kLongArea, {QStringLiteral("Town"), kLongMap});
        world->addSection(QStringLiteral("Events.ini"), kLongMap, {{"Warps", "0"}});
        world->addSection(QStringLiteral("Pokémons.ini"), kLongMap, {{"Start offset", "$600"}});
        world->addSection(QStringLiteral("HideShow.ini"), QStringLiteral("Hidden/Shown"), {{"0", kLongName}});
        QVERIFY(openExposed());
    }
    void cleanup() { QVERIFY(finish()); }

    void entriesShownWhole_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : kLists)
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void entriesShownWhole() {
        QFETCH(QString, name);
        QListWidget* shown = list(qPrintable(name));
        QVERIFY(shown);
        // An empty list would pass verifyEntriesWhole() without a single comparison, so at least
        // one entry is required first.
        QVERIFY(shown->count() > 0);
        verifyEntriesWhole(shown);
    }

    // A longer name given to a map later widens the lists too.
    void aLongerNewNameIsShownWhole() {
        // Ten more characters make 39, longer than any name set up in init().
        const QString longer = kLongMap + QStringLiteral(" East Wing");
        auto* nameEdit = form->findChild<QLineEdit*>("NameEdit");
        nameEdit->setText(longer);
        QTest::mouseClick(form->findChild<QPushButton*>("NewMapButton"), Qt::LeftButton);
        // Proves that the click added the entry. Otherwise the width check below would look only
        // at the old, shorter names and prove nothing about the new one.
        QVERIFY(!list("MapList")->findItems(longer, Qt::MatchExactly).isEmpty());
        verifyEntriesWhole(list("MapList"));
    }
};

QTEST_MAIN(TestIniEditorLists)
#include "tst_inieditorlists.moc"
