// The about box names the configuration folder in use.
#include "gui/mainwindow/TAboutForm.h"
#include "gui/mainwindow/TMainForm.h"
#include "support/MainFormControls.h"
#include "support/ScriptedPrompts.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

// Checks the configuration line of the about box from two sides. One test opens the box through
// the main window's About action and proves that the folder given to that window reaches it. The
// others build the box alone and call showConfigFolder, or leave that call out, to check fitting,
// literal text and the hidden default. Controls are found by object name, so renaming
// ConfigFolderLabel or Button1 breaks the tests.
class TestAboutConfig : public QObject {
    Q_OBJECT

private slots:
    void namesTheFolderOfTheMainWindow() {
        QTemporaryDir folder;
        ScriptedPrompts prompts;
        TMainForm form(std::filesystem::path(folder.path().toStdString()), prompts);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QString shown;
        QString tip;
        // Queued before trigger(), which does not return while the modal box is open; the timer
        // fires in the box's own event loop and copies the texts out.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            auto* label = modal->findChild<QLabel*>(QStringLiteral("ConfigFolderLabel"));
            if (label && label->isVisible()) {
                shown = label->text();
                tip = label->toolTip();
            }
            modal->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        });
        // Fallback that keeps a box its button did not close from hanging the run.
        QTimer::singleShot(5000, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        ui(form).About1()->trigger();
        QCOMPARE(tip, folder.path());
        QVERIFY2(shown.startsWith(QStringLiteral("Configuration: ")), qPrintable(shown));
    }

    // A long path keeps both ends and stays within the box, left of the button.
    void longFolderFitsBesideTheButton() {
        const QString folder = QStringLiteral("/home/someone/") + QString(40, QLatin1Char('x')) +
                               QStringLiteral("/games/yellow/config");
        TAboutForm about;
        about.showConfigFolder(folder);
        auto* label = about.findChild<QLabel*>(QStringLiteral("ConfigFolderLabel"));
        QVERIFY(label->text().startsWith(QStringLiteral("Configuration: /home")));
        QVERIFY(label->text().endsWith(QStringLiteral("config")));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        QVERIFY(label->geometry().right() < about.findChild<QPushButton*>(QStringLiteral("Button1"))->x());
        QCOMPARE(label->toolTip(), folder);
    }

    // A folder whose name looks like markup is read as it is written, in the line and its tip.
    void aFolderNameIsShownAsWritten() {
        // The tag is left unclosed and would vanish from the text if it were rendered.
        const QString folder = QStringLiteral("/games/<i>yellow/config");
        TAboutForm about;
        about.showConfigFolder(folder);
        auto* label = about.findChild<QLabel*>(QStringLiteral("ConfigFolderLabel"));
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(label);
        QVERIFY(shown);
        QCOMPARE(shown->text(QAccessible::Name), QStringLiteral("Configuration: ") + folder);
        // A tool tip that looks like markup is shown as markup.
        QString tip = label->toolTip();
        // An escaped tip comes back from the document with its tag intact, while a raw tag would
        // be lost and fail the comparison.
        if (Qt::mightBeRichText(tip)) {
            QTextDocument document;
            document.setHtml(tip);
            tip = document.toPlainText();
        }
        QCOMPARE(tip, folder);
    }

    void withoutAFolderTheBoxIsAsDesigned() {
        TAboutForm about;
        // The box is never shown, so isVisible() would be false in any case; isHidden() tells that
        // the label itself is hidden.
        QVERIFY(about.findChild<QLabel*>(QStringLiteral("ConfigFolderLabel"))->isHidden());
    }
};

QTEST_MAIN(TestAboutConfig)
#include "tst_aboutconfig.moc"
