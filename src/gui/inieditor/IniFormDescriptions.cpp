/*
 * Gives the controls with blank captions an accessible name, a tool tip and, for buttons, a
 * picture, all from one table. describeBlankControls looks up each row's control in the form by
 * object name and repeats the name and tip on the field that a blank label stands beside. It has
 * to run after the form has built and named its controls. A name that is not found is passed over
 * without an error, so renaming a control means changing its row too.
 */
#include "gui/inieditor/IniFormDescriptions.h"

#include "gui/inieditor/TIniForm.h"
#include "gui/widgets/DrawnIcons.h"

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <optional>

namespace {
struct Description {
    // Must equal the control's object name exactly, letter case included, because findChild
    // compares it so.
    const char* control;
    const char* name;
    // Empty: no tool tip (a list, where a tip would cover the entries being chosen).
    const char* tip;
    // A blank label names the field beside it.
    const char* field = nullptr;
    // Used only when the control is a button; on other kinds it has no effect.
    std::optional<DrawnIcon> icon = std::nullopt;
};

// A row with a field describes two widgets: the Label9 row gives both Label9 and NumberOfWarpsSpin
// the name "Warps" and the same tip.
const Description kDescriptions[] = {
    {.control = "GroupBox3", .name = "Event entries", .tip = "Event-table entries of the maps (Events.ini)"},
    {.control = "EventList", .name = "Maps with event entries", .tip = ""},
    {.control = "Label9",
     .name = "Warps",
     .tip = "Number of warps in the map's warp table",
     .field = "NumberOfWarpsSpin"},
    {.control = "Label10",
     .name = "Warp offset",
     .tip = "ROM offset of the map's warp table, in hexadecimal",
     .field = "WarpsAddressEdit"},
    {.control = "Label11",
     .name = "Signposts",
     .tip = "Number of signposts in the map's signpost table",
     .field = "NumberOfSingpostsSpin"},
    {.control = "Label12",
     .name = "Signpost offset",
     .tip = "ROM offset of the map's signpost table, in hexadecimal",
     .field = "SingpostsAddressEdit"},
    {.control = "Label13",
     .name = "People",
     .tip = "Number of people in the map's people table",
     .field = "NumberOfPeopleSpin"},
    {.control = "Label14",
     .name = "People offset",
     .tip = "ROM offset of the map's people table, in hexadecimal",
     .field = "PeopleAddressEdit"},
    {.control = "NewEventButton",
     .name = "New event entry",
     .tip = "Add the map named under Maps to the event list (written when saved)",
     .icon = DrawnIcon::NewEntry},
    {.control = "SaveEventButton",
     .name = "Save event entry",
     .tip = "Write the selected event entry to Events.ini from the fields above",
     .icon = DrawnIcon::SaveEntry},
    {.control = "DeleteEventButton",
     .name = "Delete event entry",
     .tip = "Remove the selected event entry from Events.ini, without asking",
     .icon = DrawnIcon::DeleteEntry},
    {.control = "GroupBox5", .name = "Hide/show flags", .tip = "Names of the hide/show flags (HideShow.ini)"},
    {.control = "ShowHideList", .name = "Flags", .tip = ""},
    {.control = "Label21",
     .name = "Flag name",
     .tip = "Name of the selected hide/show flag, written to HideShow.ini as you type",
     .field = "ShowHideDescriptionEdit"},
    {.control = "CopyMapButton",
     .name = "Copy map definition",
     .tip = "Copy the map's definition and event entry to the clipboard as text",
     .icon = DrawnIcon::Copy},
    {.control = "PasteMapButton",
     .name = "Paste map definition",
     .tip = "Save the map definition on the clipboard, asking before overwriting",
     .icon = DrawnIcon::Paste},
};

// An empty tip leaves the widget itself without a tool tip; the entries of a list can still carry
// their own.
void describe(QWidget* widget, const QString& name, const QString& tip) {
    widget->setAccessibleName(name);
    widget->setToolTip(tip);
}
} // namespace

void describeBlankControls(TIniForm& form) {
    for (const Description& d : kDescriptions) {
        auto* control = form.findChild<QWidget*>(QLatin1String(d.control));
        if (!control) continue;
        const QString name = QString::fromUtf8(d.name);
        const QString tip = QString::fromUtf8(d.tip);
        describe(control, name, tip);
        if (d.icon)
            if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setIcon(drawnIcon(*d.icon));
        // From here on only label rows continue; the control itself is already described, so a
        // missing field costs it nothing.
        if (!d.field) continue;
        auto* field = form.findChild<QWidget*>(QLatin1String(d.field));
        if (!field) continue;
        describe(field, name, tip);
        // The buddy link is Qt's record of which field a label belongs to. It exists on QLabel
        // alone, hence the cast.
        if (auto* label = qobject_cast<QLabel*>(control)) label->setBuddy(field);
    }
}
