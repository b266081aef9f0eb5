// The File menu's Recent ROMs: the ROMs opened or saved as last, each opened as the Open dialog
// would open it.
#include "gui/mainwindow/TMainForm.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {
QString menuText(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

void TMainForm::buildRecentRomsMenu(QMenu* file) {
    RecentRomsMenu = new QMenu(QStringLiteral("Recent ROMs"), file);
    RecentRomsMenu->setObjectName(QStringLiteral("RecentRomsMenu"));
    RecentRoms1 = file->addMenu(RecentRomsMenu);
    RecentRoms1->setObjectName(QStringLiteral("RecentRoms1"));
    RecentRoms1->setStatusTip(QStringLiteral("Open one of the ROMs opened or saved last."));
    // A fixed set of entries, refilled in place: an entry's own choice may refill the menu.
    for (int n = 1; n <= RecentRoms::kMost; ++n) {
        QAction* entry = RecentRomsMenu->addAction(QString());
        entry->setObjectName(QStringLiteral("RecentRom%1").arg(n));
        connect(entry, &QAction::triggered, this, [this, entry] { openRomPath(entry->data().toString()); });
    }
    RecentRomsMenu->addSeparator();
    QAction* clear = RecentRomsMenu->addAction(QStringLiteral("Clear List"));
    clear->setObjectName(QStringLiteral("ClearRecentRoms"));
    clear->setStatusTip(QStringLiteral("Forget the ROMs listed here; the files stay as they are."));
    connect(clear, &QAction::triggered, this, [this] {
        m_recentRoms.clear();
        refillRecentRomsMenu();
    });
    // A file may have gone or come back since the menu was filled.
    connect(RecentRomsMenu, &QMenu::aboutToShow, this, [this, file] {
        if (RecentRomsMenu->style() != file->style()) RecentRomsMenu->setStyle(file->style());
        refillRecentRomsMenu();
    });
    // Only a ROM read or written whole is listed: a failed open or save never gets here.
    connect(&m_document, &EditorDocument::romFileSynced, this, [this](const QString& path) {
        m_recentRoms.add(path);
        refillRecentRomsMenu();
    });
    refillRecentRomsMenu();
}

void TMainForm::refillRecentRomsMenu() {
    const QStringList paths = m_recentRoms.paths();
    const QList<QAction*> entries = RecentRomsMenu->actions();
    for (int i = 0; i < RecentRoms::kMost; ++i) {
        QAction* entry = entries[i];
        entry->setVisible(i < paths.size());
        if (i >= paths.size()) continue;
        const QString shownPath = QDir::toNativeSeparators(paths[i]);
        const bool present = QFileInfo(paths[i]).isFile();
        QString text = QStringLiteral("&%1 %2  \u2014  %3")
                           .arg(i + 1)
                           .arg(menuText(QFileInfo(paths[i]).fileName()), menuText(shownPath));
        if (!present) text += QStringLiteral("  (missing)");
        entry->setText(text);
        entry->setData(paths[i]);
        entry->setEnabled(present);
        entry->setStatusTip(present ? QStringLiteral("Open %1.").arg(shownPath)
                                    : QStringLiteral("%1 is not there any more.").arg(shownPath));
    }
    RecentRoms1->setEnabled(!paths.isEmpty());
}
