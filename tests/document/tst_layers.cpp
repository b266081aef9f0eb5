// Folders are the layers: a file includes only files of its own folder and of the layers below,
// never a folder of its own layer, and no folders include each other through others.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {
// The macro must expand to a string literal, because QStringLiteral accepts nothing else. The
// relative paths used below start from this folder.
const QString kSources = QStringLiteral(TOLVANE_SOURCE_DIR);

// Lower layers first. The subsystems of the core sit side by side on the map's types, as do the
// tool windows on the shared widgets; folders of one layer never include each other.
const QHash<QString, int>& layers() {
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        t.insert(QStringLiteral("core/common"), 0);
        for (const char* folder : {"core/config", "core/rom"})
            t.insert(QLatin1String(folder), 1);
        t.insert(QStringLiteral("core/map"), 2);
        for (const char* folder :
             {"core/blocks", "core/events", "core/wild", "core/tweaks", "core/inieditor", "core/patches"})
            t.insert(QLatin1String(folder), 3);
        t.insert(QStringLiteral("core/document"), 4);
        t.insert(QStringLiteral("gui/widgets"), 5);
        for (const char* folder :
             {"gui/map", "gui/blocks", "gui/events", "gui/wild", "gui/tweaks", "gui/inieditor"})
            t.insert(QLatin1String(folder), 6);
        t.insert(QStringLiteral("gui/mainwindow"), 7);
        t.insert(QStringLiteral("app"), 8);
        // The command-line tool stands on the core alone.
        t.insert(QStringLiteral("cli"), 5);
        return t;
    }();
    return table;
}

// "core/document/commands/PaintCommand.h" -> "core/document": a folder's subfolders are the folder.
QString folderOf(const QString& relative) {
    const QStringList parts = relative.split(QLatin1Char('/'));
    // Three parts are needed for a subsystem: "core/x.h" has only two and yields "core", which has
    // no layer, so everyFolderHasALayer rejects a file placed there.
    if (parts.size() >= 3 && (parts[0] == QLatin1String("core") || parts[0] == QLatin1String("gui")))
        return parts[0] + QLatin1Char('/') + parts[1];
    return parts[0];
}

QStringList sourceFiles() {
    QStringList files;
    QDirIterator it(kSources, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(kSources).relativeFilePath(it.next());
    // QDirIterator promises no order; sorting keeps the test rows in the same order on each run.
    files.sort();
    return files;
}

// The project's own files a file includes, as paths below src/.
QStringList projectIncludesOf(const QString& relative) {
    QFile file(kSources + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(relative));
    // MultilineOption lets ^ match at the start of each line, not just of the file. Includes in
    // angle brackets do not match.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QStringList includes;
    auto it = include.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        // Names are looked up from the source root only; one with no file there, such as a
        // generated .moc, is dropped.
        if (QFile::exists(kSources + QLatin1Char('/') + name)) includes << name;
    }
    return includes;
}

// A call that makes a step of the document's history.
const QRegularExpression& pushCall() {
    static const QRegularExpression push(QStringLiteral("(\\.|->)push(WithKeys)?\\s*\\("));
    return push;
}

// Whether the folder graph has a cycle through start; the path found is left in path.
bool cycleFrom(const QString& folder, const QHash<QString, QSet<QString>>& edges, QStringList& path,
               QSet<QString>& done) {
    // The path holds the folders of the current walk, so meeting one again closes a circle. It is
    // appended a second time to show the whole loop: a -> b -> a.
    if (path.contains(folder)) {
        path << folder;
        return true;
    }
    // A folder enters done only after all its edges led to no circle, so it need not be walked
    // again.
    if (done.contains(folder)) return false;
    path << folder;
    for (const QString& next : edges.value(folder))
        if (cycleFrom(next, edges, path, done)) return true;
    // Reached only when no circle was found; on success the path is left whole for the caller's
    // message.
    path.removeLast();
    done.insert(folder);
    return false;
}
} // namespace

class TestLayers : public QObject {
    Q_OBJECT

private slots:
    void everyFolderHasALayer_data() {
        QTest::addColumn<QString>("file");
        const QStringList files = sourceFiles();
        // Fails when the source folder is wrong or empty, which would otherwise leave few or no
        // rows to check.
        QVERIFY(files.size() > 100);
        for (const QString& file : files)
            QTest::newRow(qPrintable(file)) << file;
    }
    void everyFolderHasALayer() {
        QFETCH(QString, file);
        QVERIFY2(layers().contains(folderOf(file)), qPrintable(folderOf(file)));
    }

    void includesGoOnlyDown_data() { everyFolderHasALayer_data(); }
    void includesGoOnlyDown() {
        QFETCH(QString, file);
        const QString from = folderOf(file);
        for (const QString& include : projectIncludesOf(file)) {
            const QString to = folderOf(include);
            if (to == from) continue;
            QVERIFY2(layers().value(to, 99) <= layers().value(from),
                     qPrintable(QStringLiteral("%1 includes %2, a layer above").arg(file, include)));
            QVERIFY2(
                layers().value(to, 99) != layers().value(from),
                qPrintable(QStringLiteral("%1 includes %2, a folder beside its own").arg(file, include)));
            QVERIFY2(!(from == QLatin1String("cli") && !to.startsWith(QLatin1String("core/"))),
                     qPrintable(QStringLiteral("%1 includes %2, outside the core").arg(file, include)));
            QVERIFY2(!(to == QLatin1String("cli")), qPrintable(include));
        }
    }

    void noFolderCircle() {
        QHash<QString, QSet<QString>> edges;
        // Includes within one folder are left out, since an edge from a folder to itself would be
        // reported as a circle.
        for (const QString& file : sourceFiles())
            for (const QString& include : projectIncludesOf(file))
                if (folderOf(include) != folderOf(file)) edges[folderOf(file)].insert(folderOf(include));
        // Shared by all starting folders, while each start gets a fresh path.
        QSet<QString> done;
        for (const QString& folder : edges.keys()) {
            QStringList path;
            QVERIFY2(!cycleFrom(folder, edges, path, done), qPrintable(path.join(QStringLiteral(" -> "))));
        }
    }

    // The checks above would pass on an empty tree or a misread folder name.
    void theFoldersAreReadAsLayers() {
        QCOMPARE(folderOf(QStringLiteral("core/document/commands/PaintCommand.h")),
                 QStringLiteral("core/document"));
        QCOMPARE(folderOf(QStringLiteral("gui/mainwindow/TMainForm.h")), QStringLiteral("gui/mainwindow"));
        QCOMPARE(folderOf(QStringLiteral("app/main.cpp")), QStringLiteral("app"));
        QVERIFY(projectIncludesOf(QStringLiteral("app/main.cpp"))
                    .contains(QStringLiteral("gui/mainwindow/TMainForm.h")));
        // The order the tree is built to: common < config, rom < map < the subsystems < document.
        const auto layer = [](const char* folder) { return layers().value(QLatin1String(folder), -1); };
        QVERIFY(layer("core/common") < layer("core/config") && layer("core/config") == layer("core/rom"));
        QVERIFY(layer("core/rom") < layer("core/map"));
        for (const char* subsystem :
             {"core/blocks", "core/events", "core/wild", "core/tweaks", "core/inieditor", "core/patches"}) {
            QVERIFY(layer("core/map") < layer(subsystem));
            QCOMPARE(layer(subsystem), layer("core/events"));
            QVERIFY(layer(subsystem) < layer("core/document"));
        }
        QHash<QString, QSet<QString>> circle{{"a", {"b"}}, {"b", {"a"}}};
        QSet<QString> done;
        QStringList path;
        QVERIFY(cycleFrom(QStringLiteral("a"), circle, path, done));
    }

    // The document knows of a step only what its own layer says (RomStep, EventsKeys), so the
    // commands, which call the document, and the document never include each other.
    void theDocumentIncludesNoCommand_data() {
        QTest::addColumn<QString>("file");
        const QStringList files = sourceFiles().filter(
            QRegularExpression(QStringLiteral("^core/document/EditorDocument\\w*\\.(h|cpp)$")));
        QVERIFY(files.contains(QStringLiteral("core/document/EditorDocument.h")));
        QVERIFY(files.contains(QStringLiteral("core/document/EditorDocumentHistory.cpp")));
        for (const QString& file : files)
            QTest::newRow(qPrintable(file)) << file;
    }
    void theDocumentIncludesNoCommand() {
        QFETCH(QString, file);
        for (const QString& include : projectIncludesOf(file))
            QVERIFY2(!include.startsWith(QLatin1String("core/document/commands/")),
                     qPrintable(QStringLiteral("%1 includes %2").arg(file, include)));
    }

    // A command file holds its command alone: the gestures and tools that make steps of it are
    // the document's editing operations, so no command file pushes a step.
    void noCommandFilePushesAStep_data() {
        QTest::addColumn<QString>("file");
        const QStringList files =
            sourceFiles().filter(QRegularExpression(QStringLiteral("^core/document/commands/")));
        QVERIFY(files.contains(QStringLiteral("core/document/commands/PaintCommand.cpp")));
        for (const QString& file : files)
            QTest::newRow(qPrintable(file)) << file;
    }
    void noCommandFilePushesAStep() {
        QFETCH(QString, file);
        QFile source(kSources + QLatin1Char('/') + file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch found = pushCall().match(QString::fromUtf8(source.readAll()));
        QVERIFY2(!found.hasMatch(), qPrintable(QStringLiteral("%1 pushes: %2").arg(file, found.captured())));
    }

    // The pattern above would pass on a file it cannot match.
    void aPushIsRecognised_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pushes");
        QTest::newRow("on a reference") << "document.push(new PaintCommand(document, 1, {}, 2));" << true;
        QTest::newRow("through a pointer") << "m_doc->push (step);" << true;
        QTest::newRow("with keys") << "document.pushWithKeys(std::move(step), keys);" << true;
        QTest::newRow("a vector") << "cells.push_back(cell);" << false;
    }
    void aPushIsRecognised() {
        QFETCH(QString, text);
        QFETCH(bool, pushes);
        QCOMPARE(pushCall().match(text).hasMatch(), pushes);
    }
};

// Only files and strings are handled, so the test runs without a display.
QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
