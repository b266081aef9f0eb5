#include "gui/tweaks/TTweaksForm.h"

#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/document/commands/RomWritesCommand.h"
#include "core/tweaks/Tweaks.h"
#include "gui/widgets/DialogButtons.h"
#include "gui/widgets/Prompts.h"
#include "gui/widgets/ToolHost.h"

#include <QListWidget>
#include <QPushButton>
#include <memory>

TTweaksForm::TTweaksForm(ToolHost& host) : m_host(host) {
    setObjectName(QStringLiteral("TweaksForm"));
    setWindowTitle(QStringLiteral("ROM Tweaker"));

    TweakList = new QListWidget(this);
    TweakList->setObjectName(QStringLiteral("TweakList"));
    TweakList->setSortingEnabled(false);
    TweakList->setMinimumSize(313, 217);
    const DialogButtons buttons =
        arrangeToolWindow(*this, TweakList, {QStringLiteral("Apply Tweaks"), 91, QMargins(8, 8, 8, 7)});
    Button1 = buttons.action;
    Button2 = buttons.cancel;

    // Esc closes through QDialog::reject, as Cancel does.
    connect(Button1, &QPushButton::clicked, this, [this] { m_host.guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    FormCreate();
}

void TTweaksForm::FormCreate() {
    TweaksIni = IniFile(tweaksIniPath(m_host.document().state().programFolder));
    m_host.guarded([this] {
        for (const QString& name : tweakNames(TweaksIni)) {
            auto* item = new QListWidgetItem(name, TweakList);
            // Without ItemIsEditable the user cannot change the text, which itemNames later passes
            // on as the tweak's name.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });
    UpdateTweakList();
}

void TTweaksForm::UpdateTweakList() {
    const TweakStates states = tweakStates(TweaksIni, itemNames(), m_host.document().state().rom);
    // value(i) gives false past the end, so three states for five rows would leave rows 3 and 4
    // unchecked.
    for (int i = 0; i < TweakList->count(); ++i)
        TweakList->item(i)->setCheckState(states.checked.value(i) ? Qt::Checked : Qt::Unchecked);
    // The window opens all the same; the tweaks from the bad one on stay unchecked.
    if (!states.error.isEmpty()) m_host.prompts().platformError(errorBoxText(states.error));
}

void TTweaksForm::Button1Click() {
    EditorDocument& document = m_host.document();
    TweakWrites computed = tweakWrites(TweaksIni, itemNames(), checkMarks(), document.state().rom);
    const bool stopped = !computed.error.isEmpty();
    // A stopped apply keeps the tweaks written before the bad one (and marks the ROM changed
    // then); one that wrote nothing leaves the ROM and its flag alone.
    if (!stopped || !computed.writes.isEmpty()) {
        auto command = std::make_unique<RomWritesCommand>(document, QStringLiteral("Apply tweaks"),
                                                          std::move(computed.writes));
        document.push(command.get());
        command.release();
    }
    // The others are written; the user learns which were not, and why, before the window goes.
    if (!computed.notInside.isEmpty())
        m_host.prompts().warning(tweaksNotWrittenText(computed.notInside, document.state().rom.size()));
    if (stopped) throw TolvaneError(computed.error);
    accept();
}

void TTweaksForm::Button2Click() {
    reject();
}

QStringList TTweaksForm::itemNames() const {
    QStringList names;
    for (int i = 0; i < TweakList->count(); ++i)
        names.append(TweakList->item(i)->text());
    return names;
}

// Entry i belongs to name i of itemNames, since both walk the rows from the top.
QList<bool> TTweaksForm::checkMarks() const {
    QList<bool> marks;
    for (int i = 0; i < TweakList->count(); ++i)
        marks.append(TweakList->item(i)->checkState() == Qt::Checked);
    return marks;
}
