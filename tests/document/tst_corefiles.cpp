// The core knows nothing of windows: no file of tolvane_core includes a widget header or a file
// of the shell, and no page or tool window reaches into the main window.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

namespace {
// Reads the source tree as text and checks the layering rules with regular expressions. Helpers
// list the files under kSources, extract their includes and classify an include or a file's text;
// the tests apply them to those lists. Four rules get a row for each file from their _data slot,
// which also demands a minimum number of rows, so that an empty list cannot pass unnoticed. Tests
// on fixed strings check the classifiers themselves, since one that never matched would let the
// rules pass.
const QString kSources = QStringLiteral(TOLVANE_SOURCE_DIR);

QString readText(const QString& path) {
    QFile file(path);
    // qFatal ends the whole run: empty text in place of an unreadable file would satisfy the rules
    // that look for forbidden text.
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// The files each library's target_sources lists, as "folder/File.cpp".
QStringList filesOf(const QString& library) {
    QStringList files;
    // The capture runs from PRIVATE to the first closing parenthesis, so the list itself may hold
    // none. The library name goes into the pattern unescaped and has to be a plain word.
    const QRegularExpression block(
        QStringLiteral("target_sources\\(\\s*%1\\s+PRIVATE([^)]*)\\)").arg(library));
    // Only the folders directly under kSources are searched for a CMakeLists.txt. The folder is
    // put before each listed name: "map/A.cpp" listed in core becomes "core/map/A.cpp", the
    // spelling that the prefix checks below expect.
    for (const QString& folder : QDir(kSources).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString cmake = kSources + QLatin1Char('/') + folder + QStringLiteral("/CMakeLists.txt");
        if (!QFile::exists(cmake)) continue;
        auto it = block.globalMatch(readText(cmake));
        while (it.hasNext())
            for (const QString& name :
                 it.next().captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                files << folder + QLatin1Char('/') + name;
    }
    return files;
}

// Keeps the delimiters, as in <QDir> or "core/map/A.h", because the callers tell library headers
// from project files by the first character. The pattern is anchored to the start of a line, so an
// include behind // is not returned.
QStringList includesOf(const QString& file) {
    QStringList includes;
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"][^>\"]+[>\"])"),
                                     QRegularExpression::MultilineOption);
    auto it = include.globalMatch(readText(kSources + QLatin1Char('/') + file));
    while (it.hasNext())
        includes << it.next().captured(1);
    return includes;
}

// Asks the installed Qt instead of keeping a list of names: an include in angle brackets is a
// widget header if the QtWidgets header folder holds an entry of that name. For <QWidget> the name
// looked up is QWidget.
bool isWidgetHeader(const QString& include) {
    static const QDir widgets(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    if (!include.startsWith(QLatin1Char('<'))) return false;
    QString name = include.mid(1, include.size() - 2);
    // Catches <QtWidgets> and <QtWidgets/QComboBox> by their prefix, as the lookup below expects a
    // name relative to that folder.
    if (name.startsWith(QStringLiteral("QtWidgets"))) return true;
    return widgets.exists(name);
}
// Every source file under the source folder, as a path relative to it ("app/TMainForm.h").
QStringList sourceFiles() {
    QStringList files;
    const QDir root(kSources);
    QDirIterator it(kSources, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    // QDirIterator promises no order; sorting keeps the test rows the same from run to run.
    files.sort();
    return files;
}

// Finds the header by file name alone, so the rule about its folder follows it if it moves. The
// result is empty when there is none, and callers have to check for that.
QString mainWindowHeader(const QStringList& files) {
    for (const QString& file : files)
        if (QFileInfo(file).fileName() == QStringLiteral("TMainForm.h")) return file;
    return {};
}

// Compares the whole file name and ignores the folder, so "app/NotTMainForm.h" does not count
// although it ends in the same letters.
bool includesMainWindow(const QString& include) {
    return include.startsWith(QLatin1Char('"')) &&
           QFileInfo(include.mid(1, include.size() - 2)).fileName() == QStringLiteral("TMainForm.h");
}

// The editor's main() builds the main window.
bool definesMain(const QString& file) {
    static const QRegularExpression main(QStringLiteral("^int\\s+main\\s*\\("),
                                         QRegularExpression::MultilineOption);
    return QFile::exists(kSources + QLatin1Char('/') + file) &&
           main.match(readText(kSources + QLatin1Char('/') + file)).hasMatch();
}
// Whether text can change the editor's state: the document layer's own accessor, or a reference
// or pointer to a state that is not const.
bool writesState(const QString& text) {
    // The lookbehind lets "const EditorState&" pass only with a single space after const. The
    // search covers the whole text, so a comment that quotes such a declaration counts as a write
    // too.
    static const QRegularExpression mutableState(QStringLiteral(
        "stateForEdit\\s*\\(|const_cast\\s*<\\s*EditorState|(?<!const )\\bEditorState\\s*[&*]"));
    return mutableState.match(text).hasMatch();
}
} // namespace

class TestCoreFiles : public QObject {
    Q_OBJECT

private slots:
    // Guards the lookup in the Qt folder: if the headers were not found there, <QWidget> would
    // pass as harmless and the include rule would hold for any file. QUndoStack is the
    // counterexample, as Qt 6 has it in Qt Gui.
    void theWidgetHeadersAreFound() {
        QVERIFY(isWidgetHeader(QStringLiteral("<QWidget>")));
        QVERIFY(isWidgetHeader(QStringLiteral("<QtWidgets/QComboBox>")));
        QVERIFY(!isWidgetHeader(QStringLiteral("<QUndoStack>")));
        QVERIFY(!isWidgetHeader(QStringLiteral("\"app/TMainForm.h\"")));
    }

    void aWriteOfTheStateIsRecognised_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("writes");
        QTest::newRow("the document's accessor") << "EditorState& s = document.stateForEdit();" << true;
        QTest::newRow("a mutable reference") << "void f(EditorState& state);" << true;
        QTest::newRow("a mutable pointer") << "EditorState* m_state = nullptr;" << true;
        QTest::newRow("a cast") << "const_cast<EditorState&>(document.state())" << true;
        QTest::newRow("a const reference") << "const EditorState& state = document.state();" << false;
        QTest::newRow("a const parameter") << "void f(const EditorState &state);" << false;
    }
    void aWriteOfTheStateIsRecognised() {
        QFETCH(QString, text);
        QFETCH(bool, writes);
        QCOMPARE(writesState(text), writes);
    }

    // The document is the only writer of the state: everything else reads it, and changes it
    // through the document's operations and commands.
    void onlyTheDocumentWritesTheState_data() {
        QTest::addColumn<QString>("file");
        int rows = 0;
        for (const QString& file : sourceFiles()) {
            // The document layer owns the state, so its files get no row.
            if (file.startsWith(QStringLiteral("core/document/"))) continue;
            QTest::newRow(qPrintable(file)) << file;
            ++rows;
        }
        QVERIFY(rows > 100);
    }
    void onlyTheDocumentWritesTheState() {
        QFETCH(QString, file);
        QVERIFY2(!writesState(readText(kSources + QLatin1Char('/') + file)), qPrintable(file));
    }

    void coreFilesIncludeNoWidgetNorShellFile_data() {
        QTest::addColumn<QString>("file");
        const QStringList core = filesOf(QStringLiteral("tolvane_core"));
        QVERIFY(core.size() > 20);
        for (const QString& file : core)
            QTest::newRow(qPrintable(file)) << file;
    }
    void coreFilesIncludeNoWidgetNorShellFile() {
        QFETCH(QString, file);
        const QStringList shell = filesOf(QStringLiteral("tolvane_gui"));
        for (const QString& include : includesOf(file)) {
            QVERIFY2(!isWidgetHeader(include), qPrintable(include));
            const QString quoted = include.mid(1, include.size() - 2);
            // A quoted include counts as a shell file when its spelling equals a listed path,
            // folder included.
            QVERIFY2(!(include.startsWith(QLatin1Char('"')) && shell.contains(quoted)), qPrintable(include));
        }
    }

    // The subsystems work on their own structs; the sequences over the whole editor state sit
    // above them in the document, with the undo commands.
    void subsystemCoreFilesIncludeNoDocumentFile_data() {
        QTest::addColumn<QString>("file");
        // The closing slash keeps a prefix such as core/map/ from also taking in a folder whose
        // name merely begins with map.
        const QStringList subsystems = {QStringLiteral("core/map/"),    QStringLiteral("core/events/"),
                                        QStringLiteral("core/wild/"),   QStringLiteral("core/blocks/"),
                                        QStringLiteral("core/tweaks/"), QStringLiteral("core/inieditor/")};
        int rows = 0;
        for (const QString& file : filesOf(QStringLiteral("tolvane_core"))) {
            if (!std::any_of(subsystems.begin(), subsystems.end(),
                             [&](const QString& folder) { return file.startsWith(folder); }))
                continue;
            QTest::newRow(qPrintable(file)) << file;
            ++rows;
        }
        QVERIFY(rows > 20);
    }
    void subsystemCoreFilesIncludeNoDocumentFile() {
        QFETCH(QString, file);
        for (const QString& include : includesOf(file)) {
            QVERIFY2(!include.startsWith(QStringLiteral("\"core/document/")), qPrintable(include));
            QVERIFY2(!include.contains(QStringLiteral("EditorState")), qPrintable(include));
        }
        // Searches the text as well, because a forward declaration of EditorState needs no
        // include.
        QVERIFY2(!readText(kSources + QLatin1Char('/') + file).contains(QStringLiteral("EditorState")),
                 qPrintable(file));
    }

    // Map draws and loads without knowing events: events includes map, never the other way.
    void mapIncludesNoEventsFile() {
        for (const QString& file : filesOf(QStringLiteral("tolvane_core"))) {
            if (!file.startsWith(QStringLiteral("core/map/"))) continue;
            for (const QString& include : includesOf(file))
                QVERIFY2(!include.startsWith(QStringLiteral("\"core/events/")),
                         qPrintable(file + QLatin1Char(' ') + include));
        }
    }

    // Pages and tool windows reach the main window through small host interfaces; only its own
    // folder and the executable's main() see the class itself.
    void noFileOutsideTheMainWindowIncludesIt_data() {
        QTest::addColumn<QString>("file");
        const QStringList files = sourceFiles();
        const QString header = mainWindowHeader(files);
        QVERIFY2(!header.isEmpty(), "TMainForm.h not found");
        const QString ownFolder = QFileInfo(header).path();
        int checked = 0;
        for (const QString& file : files) {
            // Exempts files directly in the header's folder, not those in folders below it.
            if (QFileInfo(file).path() == ownFolder || definesMain(file)) continue;
            QTest::newRow(qPrintable(file)) << file;
            ++checked;
        }
        QVERIFY(checked > 50);
    }
    void noFileOutsideTheMainWindowIncludesIt() {
        QFETCH(QString, file);
        for (const QString& include : includesOf(file))
            QVERIFY2(!includesMainWindow(include), qPrintable(include));
    }

    void theMainWindowIncludesAreFound() {
        QVERIFY(includesMainWindow(QStringLiteral("\"app/TMainForm.h\"")));
        QVERIFY(includesMainWindow(QStringLiteral("\"gui/mainwindow/TMainForm.h\"")));
        QVERIFY(includesMainWindow(QStringLiteral("\"TMainForm.h\"")));
        QVERIFY(!includesMainWindow(QStringLiteral("\"app/PageHost.h\"")));
        QVERIFY(!includesMainWindow(QStringLiteral("\"app/NotTMainForm.h\"")));
        const QStringList files = sourceFiles();
        // Checks definesMain both ways: the header must not be exempted, and at least one file
        // must be.
        QVERIFY(!definesMain(mainWindowHeader(files)));
        QVERIFY(std::any_of(files.begin(), files.end(), definesMain));
    }

    void mainWindowMethodsLiveInTheMainWindowFolder() {
        // A definition starts in the first column and has no semicolon before the class name:
        // "void TMainForm::f()" matches, an indented "&TMainForm::f" does not.
        const QRegularExpression definition(QStringLiteral("^\\S[^\\n;]*\\bTMainForm::"),
                                            QRegularExpression::MultilineOption);
        for (const QString& file :
             filesOf(QStringLiteral("tolvane_gui")) + filesOf(QStringLiteral("tolvane_core"))) {
            // This folder is written out here, unlike in the include rule, so moving the main
            // window means changing this line.
            if (file.startsWith(QStringLiteral("gui/mainwindow/"))) continue;
            QVERIFY2(!definition.match(readText(kSources + QLatin1Char('/') + file)).hasMatch(),
                     qPrintable(file));
        }
    }
};

// The tests only read files, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestCoreFiles)
#include "tst_corefiles.moc"
