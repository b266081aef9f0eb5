/*
 * Walks a window's live menus, actions and QShortcuts and turns them into pairs of command path
 * and keys. shortcutsOf drives one Collector through the sources in a fixed order, menu bar first.
 * The collector remembers the actions it has handled, so an action met twice keeps the path of its
 * first sighting; changing the order of the passes changes the paths shown. Keys are read only
 * once an action is accepted, and a command without keys leaves no entry.
 */
#include "gui/widgets/ActionShortcuts.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>
#include <QToolBar>
#include <QWidget>
#include <algorithm>

namespace {
const QString kPathSeparator = QStringLiteral(" \u203A ");

// An action with no keys, or only empty sequences, gives an empty list, which the callers take as
// nothing to show.
QStringList nativeKeys(const QList<QKeySequence>& sequences) {
    QStringList keys;
    for (const QKeySequence& sequence : sequences)
        if (!sequence.isEmpty()) keys.append(sequence.toString(QKeySequence::NativeText));
    return keys;
}

QString actionCaption(const QAction* action) {
    // What follows a tab is a key shown beside the caption, bound or not.
    QString caption = plainCaption(action->text().section(QLatin1Char('\t'), 0, 0));
    // An action that shows only an icon may have no text, so the tips are tried next and the
    // object name last.
    if (caption.isEmpty()) caption = plainCaption(action->toolTip());
    if (caption.isEmpty()) caption = plainCaption(action->statusTip());
    if (caption.isEmpty()) caption = action->objectName();
    return caption;
}

// Declared ahead because this and cannotOpen call each other, climbing from a submenu to the menus
// that hold its opener.
bool onlyInHiddenMenus(const QAction* action);

// A menu whose item is hidden, or that lies only in such menus, cannot be opened.
bool cannotOpen(const QMenu* menu) {
    const QAction* opener = menu->menuAction();
    return !opener->isVisible() || onlyInHiddenMenus(opener);
}

// Qt lets the keys of an action held only by menus that cannot be opened do nothing.
bool onlyInHiddenMenus(const QAction* action) {
    const QObjectList holders = action->associatedObjects();
    // The empty case is tested apart, since all_of is true for an empty list and would hide
    // actions held by nothing. One holder that is not a menu, such as a tool bar, is enough to
    // make the action reachable.
    return !holders.isEmpty() && std::all_of(holders.begin(), holders.end(), [](const QObject* holder) {
        const auto* menu = qobject_cast<const QMenu*>(holder);
        return menu && cannotOpen(menu);
    });
}

class Collector {
public:
    void addMenu(const QMenu* menu, const QString& path) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible()) continue;
            if (action->menu()) {
                // The path grows by one title a level: Save in the submenu Recent of File reads
                // "File › Recent › Save".
                addMenu(action->menu(), path + plainCaption(action->menu()->title()) + kPathSeparator);
                continue;
            }
            add(action, path + actionCaption(action));
        }
    }
    // An action outside the menu bar, named after the tool bar or menu holding it.
    void addLoose(QAction* action) {
        if (m_seen.contains(action) || action->isSeparator() || !action->isVisible() ||
            onlyInHiddenMenus(action))
            return;
        // Openers of submenus are not put in m_seen, so a menu already walked from the menu bar
        // can be walked again here; add then drops its items as repeats.
        if (action->menu()) {
            addMenu(action->menu(), plainCaption(action->menu()->title()) + kPathSeparator);
            return;
        }
        QString prefix;
        for (const QObject* holder : action->associatedObjects()) {
            QString name;
            if (auto* bar = qobject_cast<const QToolBar*>(holder)) name = plainCaption(bar->windowTitle());
            if (auto* menu = qobject_cast<const QMenu*>(holder); menu && !cannotOpen(menu))
                name = plainCaption(menu->title());
            // The first holder with a title names the action; without one the caption stands
            // alone.
            if (!name.isEmpty()) {
                prefix = name + kPathSeparator;
                break;
            }
        }
        add(action, prefix + actionCaption(action));
    }
    void addShortcut(const QShortcut* shortcut) {
        const QString description = plainCaption(shortcut->whatsThis());
        const QStringList keys = nativeKeys(shortcut->keys());
        if (description.isEmpty() || keys.isEmpty()) return;
        m_found.append({description, keys});
    }
    QList<ActionShortcut> found() const { return m_found; }

private:
    void add(QAction* action, const QString& command) {
        if (m_seen.contains(action)) return;
        // Marked before the keys are read, so an action without keys is not looked at again
        // either.
        m_seen.insert(action);
        const QStringList keys = nativeKeys(action->shortcuts());
        if (!keys.isEmpty()) m_found.append({command, keys});
    }

    QSet<const QAction*> m_seen;
    QList<ActionShortcut> m_found;
};
} // namespace

QString plainCaption(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" is an ampersand shown; a single "&" marks the next letter as the mnemonic.
        if (caption[i] == u'&') {
            // "Save && E&xit" becomes "Save & Exit": the pair adds one ampersand and skips its
            // second half, while the single mark adds nothing.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                plain.append(u'&');
                ++i;
            }
            continue;
        }
        plain.append(caption[i]);
    }
    return plain.trimmed();
}

QList<ActionShortcut> shortcutsOf(const QWidget& window) {
    Collector collector;
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (QAction* action : bar->actions()) {
            if (!action->isVisible()) continue;
            if (action->menu())
                collector.addMenu(action->menu(), plainCaption(action->menu()->title()) + kPathSeparator);
            else
                collector.addLoose(action);
        }
    for (QAction* action : window.actions())
        collector.addLoose(action);
    for (const QWidget* widget : window.findChildren<QWidget*>())
        for (QAction* action : widget->actions())
            collector.addLoose(action);
    for (QAction* action : window.findChildren<QAction*>())
        collector.addLoose(action);
    // A disabled QShortcut is left out, whereas a disabled action is still listed, as only its
    // visibility is tested.
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>())
        if (shortcut->isEnabled()) collector.addShortcut(shortcut);
    return collector.found();
}
