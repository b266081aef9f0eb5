/*
 * Gives two pages of a tab widget their tool tips and accessible texts, through one helper that
 * finds each page's tab by the page itself and not by a fixed position.
 */
#include "gui/mainwindow/PageDescriptions.h"

#include <QTabBar>
#include <QTabWidget>

namespace {
void describe(QTabWidget& pages, QWidget& page, const QString& name, const QString& tip) {
    const int index = pages.indexOf(&page);
    // A page that is not in this tab widget has index -1 and is left wholly untouched.
    if (index < 0) return;
    pages.setTabToolTip(index, tip);
    pages.tabBar()->setAccessibleTabName(index, name);
    page.setAccessibleName(name);
    page.setAccessibleDescription(tip);
}
} // namespace

void describePages(QTabWidget& pages, QWidget& eventPage, QWidget& wildPage) {
    describe(pages, eventPage, QStringLiteral("Events"),
             QStringLiteral("Events: the map's warps, signposts and people"));
    describe(pages, wildPage, QStringLiteral("Wild Pokémon"),
             QStringLiteral("Wild Pokémon: the map's morning, day and night encounter slots"));
}
