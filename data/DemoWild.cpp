/*
 * Spells out the wild encounters of three maps as level and species pairs and packs them into the
 * byte layout the ROM holds. A table has seven slots for one time of day, and slotBytes joins
 * three tables into one run of bytes for a map.
 */
#include "DemoWild.h"

#include <array>
#include <stdexcept>

namespace demo {

namespace {

// Species by their national dex numbers.
enum Species : int {
    Caterpie = 10,
    Weedle = 13,
    Pidgey = 16,
    Rattata = 19,
    Spearow = 21,
    Sandshrew = 27,
    Zubat = 41,
    Golbat = 42,
    Paras = 46,
    Geodude = 74,
    Onix = 95,
    Hoothoot = 163,
    Dunsparce = 206,
    Smeargle = 235,
};

struct Slot {
    int level;
    int species;
};
using Table = std::array<Slot, 7>;

// The times of day follow one another, 14 bytes apiece: morning from byte 0, day from 14, night
// from 28. A level 3 Pidgey becomes the bytes 3, 16, so both numbers must fit in one byte.
QByteArray slotBytes(const Table& morning, const Table& day, const Table& night) {
    QByteArray bytes;
    for (const Table* table : {&morning, &day, &night})
        for (const Slot& slot : *table) {
            bytes.append(char(slot.level));
            bytes.append(char(slot.species));
        }
    // 3 tables x 7 slots x 2 bytes. A slot left out of a table is filled with zeros and still
    // counts, so this catches a change to the layout, not a forgotten slot.
    if (bytes.size() != 42) throw std::logic_error("wild data must be 42 bytes");
    return bytes;
}

} // namespace

std::vector<DemoWildData> demoWildData() {
    const QByteArray route = slotBytes(
        {{{3, Pidgey}, {3, Rattata}, {4, Pidgey}, {2, Caterpie}, {4, Rattata}, {5, Spearow}, {5, Pidgey}}},
        {{{3, Pidgey}, {3, Rattata}, {4, Weedle}, {4, Pidgey}, {4, Rattata}, {5, Spearow}, {6, Smeargle}}},
        {{{3, Hoothoot},
          {3, Rattata},
          {4, Hoothoot},
          {4, Rattata},
          {5, Hoothoot},
          {5, Rattata},
          {6, Hoothoot}}});
    const QByteArray entrance = slotBytes(
        {{{6, Zubat}, {6, Geodude}, {7, Zubat}, {7, Paras}, {8, Geodude}, {8, Sandshrew}, {10, Onix}}},
        {{{6, Geodude}, {6, Zubat}, {7, Geodude}, {7, Paras}, {8, Sandshrew}, {8, Zubat}, {10, Onix}}},
        {{{6, Zubat}, {6, Zubat}, {7, Zubat}, {7, Geodude}, {8, Zubat}, {8, Paras}, {10, Onix}}});
    const QByteArray pool = slotBytes(
        {{{9, Zubat}, {9, Geodude}, {10, Onix}, {10, Dunsparce}, {11, Geodude}, {11, Zubat}, {14, Golbat}}},
        {{{9, Geodude}, {9, Dunsparce}, {10, Onix}, {10, Zubat}, {11, Geodude}, {12, Onix}, {14, Golbat}}},
        {{{9, Zubat}, {10, Zubat}, {10, Golbat}, {11, Zubat}, {11, Geodude}, {12, Golbat}, {15, Golbat}}});
    // The names become section names in the configuration, so a map renamed in the layouts has to
    // be renamed here too.
    return {{"Route 1", route}, {"North Cave 1F", entrance}, {"North Cave B1F", pool}};
}

} // namespace demo
