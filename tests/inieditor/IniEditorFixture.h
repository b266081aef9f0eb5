#pragma once

#include "gui/inieditor/TIniForm.h"
#include "gui/mainwindow/TMainForm.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QObject>
#include <QString>
#include <QtTest>
#include <memory>

// Base of the configuration editor's tests: a fresh folder and scripted answers for each test,
// the editor opened from a main window over that folder, and its controls found by name.
class IniEditorFixture : public QObject {
protected:
    std::unique_ptr<MapWorld> world;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TIniForm> form;

    // A new empty folder and no answers queued; the test fills the folder before opening.
    void startWorld() {
        world = std::make_unique<MapWorld>();
        prompts = std::make_unique<ScriptedPrompts>();
    }
    // Opens the editor, shown, over a main window that has made its property windows as at start
    // (unless propertyWindows is false), so a test can see what the editor changes in them.
    void open(bool propertyWindows = true) {
        main = std::make_unique<TMainForm>(world->files().folderPath(), *prompts);
        if (propertyWindows) main->createPropertyWindows();
        form = std::make_unique<TIniForm>(*main);
        form->show();
    }
    // Opens the editor without property windows and waits until it is on screen.
    bool openExposed() {
        open(false);
        return QTest::qWaitForWindowExposed(form.get());
    }
    // Closes the editor and then its main window, in that order.
    void close() {
        form.reset();
        main.reset();
    }
    // Closes both at a test's end; false when an answer the test queued was never asked for.
    bool finish() {
        close();
        return prompts->allAnswersUsed();
    }

    template <typename T = QWidget> T* control(const QString& name) {
        T* found = form->findChild<T*>(name);
        if (!found) qFatal("no control %s", qPrintable(name));
        return found;
    }
};
