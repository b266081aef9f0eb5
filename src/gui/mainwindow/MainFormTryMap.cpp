// The main window's side of the map tester.
#include "gui/events/EventPage.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/map/TTryForm.h"
#include "gui/widgets/PaintSurface.h"
#include "gui/widgets/Prompts.h"
#include "gui/wild/WildPage.h"

#include <QComboBox>
#include <QScrollArea>
#include <QSignalBlocker>

void TMainForm::TryMap1Click() {
    auto* tester = new TTryForm(*this, [this](const MapTestRequest& request) { testMap(request); });
    // The window has no owner: it goes with the main window.
    connect(this, &QObject::destroyed, tester, [tester] { delete tester; });
    tester->show();
}

void TMainForm::testMap(const MapTestRequest& request) {
    AcceptAnswer answer = AcceptAnswer::No;
    // Asked only for a test that will go ahead: a refused one leaves the map shown as it was.
    if (m_document.needsAcceptQuestion() && m_document.checkMapTest(request).shown()) {
        const Prompts::Answer asked =
            m_prompts.confirm(QStringLiteral("Accept changes?"), acceptChangesDetail());
        if (asked == Prompts::Answer::Cancel) return;
        if (asked == Prompts::Answer::Yes) answer = AcceptAnswer::Yes;
    }
    showMapTest(m_document.testMap(request, answer));
}

void TMainForm::showMapTest(const MapTestReport& report) {
    using Outcome = MapTestReport::Outcome;
    if (!showTileset(report.tileset)) return;
    if (report.error) throw *report.error;
    if (report.outcome == Outcome::TilesetNotDefined) {
        m_prompts.error(report.message);
        return;
    }
    if (!report.shown()) {
        m_prompts.warning(report.message);
        return;
    }
    {
        // The map shown is no listed map; a refused test leaves the lists naming the map still shown.
        const QSignalBlocker blocker(SubBox);
        SubBox->setCurrentIndex(-1);
    }
    setCaption(QString::fromLatin1(kTestMapCaption));
    m_listedMap = -1;
    refreshViewHints();
    eventPage().showNoEventsNote();
    wildPage().showNoWildData();
    showMapView();
    // Their records belong to the map shown before, as after a map load.
    eventPage().hidePropertyWindows();
    scrollPaletteToChosenBlock();
}
