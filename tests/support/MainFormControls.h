/*
 * Gives tests typed access to the controls of a window by looking them up by object name. ui()
 * wraps a window in a light MainFormControls, whose accessors all go through find(). Nothing is
 * cached: each call searches the window's object tree again, so a control created later is found
 * as well. The pointers returned still belong to the window and are valid only as long as it keeps
 * them.
 */
#pragma once

#include "gui/widgets/PaintSurface.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <memory>

// The main window's controls, found by their designed object names as a user's script would
// find them. A name the window lacks fails the test at once.
class MainFormControls {
public:
    explicit MainFormControls(const QObject& form) : m_form(form) {}

    // Each accessor passes its own name as the object name. The compiler cannot check that string,
    // so renaming a control in the window shows up only when a test runs the lookup.
    QAction* LoadRom1() const { return find<QAction>("LoadRom1"); }
    QAction* SaveRom1() const { return find<QAction>("SaveRom1"); }
    QAction* SaveRomAs1() const { return find<QAction>("SaveRomAs1"); }
    QAction* RecentRoms1() const { return find<QAction>("RecentRoms1"); }
    QMenu* RecentRomsMenu() const { return find<QMenu>("RecentRomsMenu"); }
    QAction* LoadMap1() const { return find<QAction>("LoadMap1"); }
    QAction* SaveMap1() const { return find<QAction>("SaveMap1"); }
    QAction* Exit1() const { return find<QAction>("Exit1"); }
    QAction* Undo1() const { return find<QAction>("Undo1"); }
    QAction* Redo1() const { return find<QAction>("Redo1"); }
    QAction* Grid1() const { return find<QAction>("Grid1"); }
    QAction* BlockEditor1() const { return find<QAction>("BlockEditor1"); }
    QAction* ReBuildEvents1() const { return find<QAction>("ReBuildEvents1"); }
    QAction* GameTweaks1() const { return find<QAction>("GameTweaks1"); }
    QAction* SaveMapPic1() const { return find<QAction>("SaveMapPic1"); }
    QAction* SaveTilesetPic1() const { return find<QAction>("SaveTilesetPic1"); }
    QAction* TryMap1() const { return find<QAction>("TryMap1"); }
    QAction* Inieditor1() const { return find<QAction>("Inieditor1"); }
    QAction* About1() const { return find<QAction>("About1"); }
    QAction* CopyBlocks1() const { return find<QAction>("CopyBlocks1"); }
    QAction* PasteBlocks1() const { return find<QAction>("PasteBlocks1"); }
    QAction* DropStamp1() const { return find<QAction>("DropStamp1"); }
    QToolBar* MapTools1() const { return find<QToolBar>("MapTools1"); }
    QAction* PaintTool1() const { return find<QAction>("PaintTool1"); }
    QAction* FillTool1() const { return find<QAction>("FillTool1"); }
    QAction* SelectTool1() const { return find<QAction>("SelectTool1"); }
    QAction* Shortcuts1() const { return find<QAction>("Shortcuts1"); }
    QAction* ZoomIn1() const { return find<QAction>("ZoomIn1"); }
    QAction* ZoomOut1() const { return find<QAction>("ZoomOut1"); }
    QAction* ZoomReset1() const { return find<QAction>("ZoomReset1"); }

    // Asking for the base type QWidget accepts a widget of any derived class under this name.
    QWidget* Panel1() const { return find<QWidget>("Panel1"); }
    QComboBox* MainBox() const { return find<QComboBox>("MainBox"); }
    QComboBox* SubBox() const { return find<QComboBox>("SubBox"); }
    QTabWidget* PageControl1() const { return find<QTabWidget>("PageControl1"); }
    QWidget* TabSheet1() const { return find<QWidget>("TabSheet1"); }
    QWidget* TabSheet2() const { return find<QWidget>("TabSheet2"); }
    QWidget* TabSheet3() const { return find<QWidget>("TabSheet3"); }
    QScrollArea* MapScrollBox() const { return find<QScrollArea>("MapScrollBox"); }
    PaintSurface* MapBox() const { return find<PaintSurface>("MapBox"); }
    QScrollArea* BlockPaletteScrollBox() const { return find<QScrollArea>("BlockPaletteScrollBox"); }
    PaintSurface* BlockPalette() const { return find<PaintSurface>("BlockPalette"); }
    QLabel* StatusPanel1() const { return find<QLabel>("StatusPanel1"); }
    QLabel* StatusPanel2() const { return find<QLabel>("StatusPanel2"); }
    QLabel* StatusPanel3() const { return find<QLabel>("StatusPanel3"); }

    // Any control of the window by its object name.
    template <typename Control> Control* find(const char* name) const {
        // The search covers children at every depth but not the window itself. Both name and type
        // must match: a QLabel called "MainBox" would not be found as a QComboBox.
        Control* control = m_form.findChild<Control*>(QLatin1String(name));
        // qFatal ends the whole test program, not just the current test function, so callers may
        // use the result without a null check.
        if (!control) qFatal("the main window has no control %s of the type the test expects", name);
        return control;
    }

private:
    // Held by reference and not owned, so this object must not outlive the window.
    const QObject& m_form;
};

// ui(form).MainBox() for a window held by reference, pointer or unique_ptr.
inline MainFormControls ui(const QObject& form) {
    return MainFormControls(form);
}
// The pointer is dereferenced at once and must not be null.
inline MainFormControls ui(const QObject* form) {
    return MainFormControls(*form);
}
// A unique_ptr does not convert to a plain pointer by itself, hence this overload. It must hold a
// window, so check that the start succeeded before calling it.
template <typename Form> MainFormControls ui(const std::unique_ptr<Form>& form) {
    return MainFormControls(*form);
}
