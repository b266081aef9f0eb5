#pragma once

#include <QDialog>
#include <QList>
#include <QRect>

class GrowingLayout;
class ToolHost;
class IniFile;
class SpinEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct EventEntry;
struct MapDefinition;
enum class StartOffsetForm;

// The configuration editor: areas, maps, event-table entries, wild-data entries and hide/show
// names, written to the configuration files at every button; copy and paste of a map definition.
class TIniForm : public QDialog {
    Q_OBJECT
public:
    // The host is kept as a reference and must outlive the form. It is separate from the Qt
    // parent, which stays null when the main window opens the editor.
    explicit TIniForm(ToolHost& host, QWidget* parent = nullptr);

    void FormShow();
    void FormDeactivate();

    void CategoryListClick();
    void NewCategoryButtonClick();
    void SaveCategotyButtonClick();
    void DeleteCategoryButtonClick();
    void AddContentButtonClick();
    void RemoveContentButtonClick();
    void ContentsListClick();

    void MapListClick();
    void SaveMapButtonClick();
    void NewMapButtonClick();
    void DeleteMapButtonClick();

    void EventListClick();
    void NewEventButtonClick();
    void SaveEventButtonClick();
    void DeleteEventButtonClick();

    void PokemonListClick();
    void NewPokemonButtonClick();
    void SavePokemonButtonClick();
    void DeletePokemonButtonClick();

    void ShowHideListClick();
    void ShowHideDescriptionEditChange();

    void CopyMapButtonClick();
    void PasteMapButtonClick();

protected:
    // Qt delivers show and hide events through event(), so an override that does not pass them on
    // to QDialog::event() would keep showEvent() and hideEvent() from running.
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildAreasGroup();
    void buildMapsGroup();
    void buildEventGroup();
    void buildPokemonGroup();
    void buildHideShowGroup();
    void applyLayout();
    // Lets the user enlarge the window laid out for base, its lists growing with it.
    void letGrow(QSize base);

    QLabel* addLabel(QWidget* parent, const char* name, const QString& caption, int x, int y);
    // The handler receives nothing from the signal, so it has to find the row or text it works on
    // in the widgets and members of the form.
    QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, QRect rect,
                           void (TIniForm::*handler)());
    QListWidget* addList(QWidget* parent, const char* name, QRect rect, void (TIniForm::*handler)());
    QLineEdit* addEdit(QWidget* parent, const char* name, QRect rect);
    // The bounds are plain int values. The address fields are line edits instead, so the widget
    // type itself gives them no numeric range.
    SpinEdit* addSpin(QWidget* parent, const char* name, QRect rect, int minimum, int maximum);
    void place(QWidget* widget, QRect designRect);
    void run(void (TIniForm::*handler)());

    void saveMap(bool moveEventEntry);
    // Rewrites the event entry of the list's row under newName from what the file holds.
    void moveEventEntryAsStored(int row, const QString& newName);
    // The event fields, each checked; throws naming the first one that cannot be stored.
    EventEntry eventFields() const;
    // The map fields, each checked; throws naming the first one that cannot be stored.
    MapDefinition mapFields(StartOffsetForm form) const;
    void clearMapFields();
    QStringList mapFieldTexts() const;
    QStringList eventFieldTexts() const;

    ToolHost& m_host;
    // The event entry whose values the event fields were filled from (or last saved to).
    QString m_eventFieldsEntry;
    struct Placed {
        QWidget* widget;
        QRect design;
    };
    QList<Placed> m_placed;
    GrowingLayout* m_growth = nullptr;

public:
    // The widget pointers from here on start as null, so code that can run while the groups are
    // still being built must not rely on controls of a later group.
    QGroupBox* GroupBox1 = nullptr;
    QListWidget* CategoryList = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* CategoryNameEdit = nullptr;
    QPushButton* NewCategoryButton = nullptr;
    QPushButton* SaveCategotyButton = nullptr;
    QPushButton* DeleteCategoryButton = nullptr;
    QLabel* Label16 = nullptr;
    QListWidget* ContentsList = nullptr;
    QPushButton* RemoveContentButton = nullptr;
    QPushButton* AddContentButton = nullptr;

    QGroupBox* GroupBox2 = nullptr;
    QListWidget* MapList = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLineEdit* StartAddressEdit = nullptr;
    SpinEdit* XSizeSpin = nullptr;
    SpinEdit* YSizeSpin = nullptr;
    QLabel* EndAddressLabel = nullptr;
    SpinEdit* TilesetNumberSpin = nullptr;
    QLineEdit* CommentEdit = nullptr;
    QPushButton* SaveMapButton = nullptr;
    QPushButton* NewMapButton = nullptr;
    QPushButton* DeleteMapButton = nullptr;

    QGroupBox* GroupBox3 = nullptr;
    QListWidget* EventList = nullptr;
    SpinEdit* NumberOfWarpsSpin = nullptr;
    QLineEdit* WarpsAddressEdit = nullptr;
    SpinEdit* NumberOfSingpostsSpin = nullptr;
    QLineEdit* SingpostsAddressEdit = nullptr;
    SpinEdit* NumberOfPeopleSpin = nullptr;
    QLineEdit* PeopleAddressEdit = nullptr;
    QPushButton* NewEventButton = nullptr;
    QPushButton* SaveEventButton = nullptr;
    QPushButton* DeleteEventButton = nullptr;

    QGroupBox* GroupBox4 = nullptr;
    QListWidget* PokemonList = nullptr;
    QLineEdit* PokemonAddress = nullptr;
    QPushButton* NewPokemonButton = nullptr;
    QPushButton* SavePokemonButton = nullptr;
    QPushButton* DeletePokemonButton = nullptr;

    QGroupBox* GroupBox5 = nullptr;
    QListWidget* ShowHideList = nullptr;
    QLineEdit* ShowHideDescriptionEdit = nullptr;

    QPushButton* CopyMapButton = nullptr;
    QPushButton* PasteMapButton = nullptr;
};
