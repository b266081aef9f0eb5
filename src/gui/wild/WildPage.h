#pragma once

#include "core/wild/WildIo.h"
#include "core/wild/WildSlots.h"

#include <QString>
#include <array>
#include <functional>

class PageHost;
class QWidget;
class QGroupBox;
class QLabel;
class QListWidget;
class QComboBox;
class SpinEdit;
class QPushButton;

// The wild Pokémon page of the main window: the three slot editors and the randomizer.
class WildPage {
public:
    WildPage(PageHost& form, QWidget* page);
    ~WildPage();

    // Sets the page up for the slots just read (or for none).
    void showLoadedSlots(WildLoad loaded);
    // Rebuilds the slot lists' lines from the tables.
    void UpdatePokemon();
    // For a map shown without wild data (the map tester's, whose WildOffset the document set to
    // 0): only the note shown; the tables and the list lines keep what they held.
    void showNoWildData();
    // No map is loaded: neither the slot editors nor the note are shown, as at start.
    void showNoMap();

    // A line of a list is selected: shows that slot in the species box and the level field.
    void MorningBoxClick() { showSlot(TimeOfDay::Morning); }
    void DayBoxClick() { showSlot(TimeOfDay::Day); }
    void NightBoxClick() { showSlot(TimeOfDay::Night); }
    // The user picked a species.
    void MorningComboChange() { storePickedSpecies(TimeOfDay::Morning); }
    void DayComboChange() { storePickedSpecies(TimeOfDay::Day); }
    void NightComboChange() { storePickedSpecies(TimeOfDay::Night); }
    // The level field's text changed.
    void MorningLevelChange() { storeFieldLevel(TimeOfDay::Morning); }
    void DayLevelChange() { storeFieldLevel(TimeOfDay::Day); }
    void NightLevelChange() { storeFieldLevel(TimeOfDay::Night); }
    void RandomizeButtonClick();

    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QLabel* NoWildPokemonLabel = nullptr;

    QListWidget* MorningBox = nullptr;
    QListWidget* DayBox = nullptr;
    QListWidget* NightBox = nullptr;
    QComboBox* MorningCombo = nullptr;
    QComboBox* DayCombo = nullptr;
    QComboBox* NightCombo = nullptr;
    SpinEdit* MorningLevel = nullptr;
    SpinEdit* DayLevel = nullptr;
    SpinEdit* NightLevel = nullptr;

    SpinEdit* MinPoke = nullptr;
    SpinEdit* MaxPoke = nullptr;
    SpinEdit* MinLev = nullptr;
    SpinEdit* MaxLev = nullptr;
    QPushButton* RandomizeButton = nullptr;

private:
    // The controls of one time of day.
    struct SlotEditor {
        QListWidget* list = nullptr;
        QComboBox* combo = nullptr;
        SpinEdit* level = nullptr;
    };

    void buildSlotEditor(TimeOfDay time, QGroupBox* group, const QString& word);
    void buildRandomizer();
    void connectSlotEditor(TimeOfDay time);
    SlotEditor& editor(TimeOfDay time) { return m_editors[std::size_t(time)]; }

    void showSlotEditors(bool show);
    // Shows the selected slot of the list in its species box and level field; writes nothing.
    void showSlot(TimeOfDay time);
    void showSelectedSlots();
    void storePickedSpecies(TimeOfDay time);
    void storeFieldLevel(TimeOfDay time);
    void updateLines(TimeOfDay time);
    // Runs one of the page's own edits.
    void storeAsStep(const std::function<void()>& edit);
    void slotsChanged();

    PageHost& m_form;
    std::array<SlotEditor, 3> m_editors;
    bool m_storing = false;
    bool m_showing = false;
};
