#pragma once

#include "core/document/EditorState.h"
#include "core/document/StateDrawing.h"
#include "core/events/EventDrawing.h"
#include "gui/events/EventPage.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/PaintSurface.h"
#include "support/MainFormControls.h"
#include "support/RomPattern.h"
#include "support/ScriptedPrompts.h"
#include "support/TestWorld.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTabWidget>
#include <QTest>
#include <initializer_list>
#include <memory>

// Where one map's three tables lie and how many records each has.
struct EventLayout {
    int warps = 0, warpOffset = 0;
    int signposts = 0, signpostOffset = 0;
    int people = 0, peopleOffset = 0;
};

// Events.ini holding one section for name.
inline void writeEventsIni(TestWorld& world, const QString& name, const EventLayout& l) {
    world.writeText(
        QStringLiteral("Events.ini"),
        QStringLiteral("[%1]\r\nWarps=%2\r\nWarp offset=%3\r\nSingposts=%4\r\nSingpost offset=%5\r\n"
                       "Peoples=%6\r\nPeople offset=%7\r\n")
            .arg(name)
            .arg(l.warps)
            .arg(l.warpOffset)
            .arg(l.signposts)
            .arg(l.signpostOffset)
            .arg(l.people)
            .arg(l.peopleOffset));
}

inline void put(QByteArray& rom, int offset, std::initializer_list<int> bytes) {
    for (int b : bytes)
        rom[offset++] = char(b);
}

inline QByteArray bytesOf(const std::uint8_t* record, int size) {
    return QByteArray(reinterpret_cast<const char*>(record), size);
}

// Block images 1..count, each one solid colour, so DrawMap has something opaque to draw.
inline QRgb blockColour(int block) {
    return qRgb((block * 53) & 0xFF, (block * 101 + 60) & 0xFF, (block * 29 + 90) & 0xFF);
}
inline void giveBlocks(EditorState& state, int count) {
    state.tileset.BlockCount = count;
    for (int i = 0; i < count; ++i) {
        QImage block(64, 64, QImage::Format_RGB32);
        block.fill(blockColour(i + 1));
        state.tileset.BlockImages[size_t(i)] = block;
    }
}

// A loaded map of width x height blocks; cell (c, r) holds block 1 + (c + r) % 3.
inline void giveMap(EditorState& state, int width, int height) {
    giveBlocks(state, 3);
    state.map.MapWidth = width;
    state.map.MapHeight = height;
    state.map.MapOffset = 0x40;
    state.map.MapData.resize(width * height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            state.map.MapData[r * width + c] = char(1 + (c + r) % 3);
}

// The event view as DrawEvents draws it from the tables, for comparison with the screen.
inline QImage renderEvents(EditorState& state, const EventIcons& icons, QSize size, const QColor& fill) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    DrawEvents(painter, QRect(QPoint(0, 0), size), state, icons, fill);
    return image;
}

// The main window with its property windows and a map of the given size whose events come
// from Events.ini and rom, loaded as the map load does it; the mouse helpers press, move and
// release on the event view through its window, as the desktop delivers them.
struct EventMainWindow {
    TestWorld world;
    ScriptedPrompts prompts;
    std::unique_ptr<TMainForm> form;

    // hideShowIni: the text of HideShow.ini when the windows are created, if any.
    explicit EventMainWindow(const QString& hideShowIni = QString()) {
        if (!hideShowIni.isNull()) world.writeText(QStringLiteral("HideShow.ini"), hideShowIni);
        form = std::make_unique<TMainForm>(world.folderPath(), prompts);
        form->createPropertyWindows();
    }
    EditorState& state() { return form->document().stateForEdit(); }
    EventPage& page() { return form->eventPage(); }
    EventTables& events() { return form->document().stateForEdit().events; }
    PaintSurface* view() { return form->findChild<PaintSurface*>(QStringLiteral("EventBox")); }

    void loadMap(const QString& name, const EventLayout& layout, const QByteArray& rom, int width = 4,
                 int height = 3, const QString& comment = QStringLiteral("Quiet town")) {
        writeEventsIni(world, name, layout);
        state().rom.setBytes(rom);
        giveMap(state(), width, height);
        ui(form).MapBox()->resize(64 * width, 64 * height);
        state().map.eventHint = comment;
        page().LoadEvents(name);
    }
    // Shows the main window on the event page, painted.
    bool showEventPage() {
        ui(form).PageControl1()->setCurrentIndex(1);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) return false;
        QCoreApplication::processEvents();
        return true;
    }
    QPoint inWindow(QPoint p) { return view()->mapTo(form.get(), p); }
    void press(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(form->windowHandle(), button, {}, inWindow(p));
    }
    void move(QPoint p) { QTest::mouseMove(form->windowHandle(), inWindow(p)); }
    void release(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(form->windowHandle(), button, {}, inWindow(p));
    }
    void click(QPoint p) {
        press(p);
        release(p);
    }
    // What the screen shows of the event view right now, repaints done.
    QImage shownView() {
        QCoreApplication::processEvents();
        const QPoint at = inWindow({0, 0});
        const QImage window =
            form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        return window.copy(QRect(at, view()->size()));
    }
    QImage expectedView() {
        return renderEvents(state(), page().icons(), view()->size(),
                            view()->palette().color(QPalette::Button));
    }
};

// A town: warps 1 and 2 at (1, 2) and (3, 2), signposts at (5, 0) and (6, 4), people 1 to 3 at
// (0, 5), (7, 1) and (2, 3) with the bias in their ROM bytes; tables at 0x100, 0x200 and 0x300.
inline QByteArray townRom() {
    QByteArray rom = patternRom(4096);
    put(rom, 0x100, {2, 1, 0, 7, 12, /**/ 2, 3, 1, 7, 13});
    put(rom, 0x200, {0, 5, 0, 9, 20, /**/ 4, 6, 3, 10, 21});
    put(rom, 0x300, {10, 9, 4, 1, 2, 3, 4, 5, 6, 7, 8, 12, 6});
    put(rom, 0x300 + 13, {11, 5, 11, 2, 3, 4, 5, 6, 7, 8, 9, 255, 255});
    put(rom, 0x300 + 26, {12, 7, 6, 3, 4, 5, 6, 7, 8, 9, 10, 40, 1});
    return rom;
}
inline EventLayout townLayout() {
    return {2, 0x100, 2, 0x200, 3, 0x300};
}

// The pixel at the middle of an event cell.
inline QPoint cellCentre(int column, int row) {
    return {32 * column + 16, 32 * row + 16};
}
