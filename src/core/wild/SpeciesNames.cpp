/*
 * Maps species numbers to display names and formats the text of a wild slot. A fixed table of C
 * strings is turned once into a shared QStringList, and lookups go through that list with a shift
 * of one, since species 1 sits at index 0. Numbers outside the table give an empty name instead of
 * an error, so a slot can be shown whatever byte it holds. The position in the table is the
 * species number: inserting or removing an entry would rename the ones after it.
 */
#include "core/wild/SpeciesNames.h"

#include <iterator>

namespace {
// The usual English names, with the spellings the editor has always shown.
const char* const kNames[] = {
    "Bulbasaur",   "Ivysaur",    "Venusaur",   "Charmander",  "Charmeleon", "Charizard",   "Squirtle",
    "Wartortle",   "Blastoise",  "Caterpie",   "Metapod",     "Butterfree", "Weedle",      "Kakuna",
    "Beedrill",    "Pidgey",     "Pidgeotto",  "Pidgeot",     "Rattata",    "Raticate",    "Spearow",
    "Fearow",      "Ekans",      "Arbok",      "Pikachu",     "Raichu",     "Sandshrew",   "Sandslash",
    "Nidoran (f)", "Nidorina",   "Nidoqueen",  "Nidoran (m)", "Nidorino",   "Nidoking",    "Clefairy",
    "Clefable",    "Vulpix",     "Ninetales",  "Jigglypuff",  "Wigglytuff", "Zubat",       "Golbat",
    "Oddish",      "Gloom",      "Vileplume",  "Paras",       "Parasect",   "Venonat",     "Venomoth",
    "Diglett",     "Dugtrio",    "Meowth",     "Persian",     "Psyduck",    "Golduck",     "Mankey",
    "Primeape",    "Growlithe",  "Arcanine",   "Poliwag",     "Poliwhirl",  "Poliwrath",   "Abra",
    "Kadabra",     "Alakazam",   "Machop",     "Machoke",     "Machamp",    "Bellsprout",  "Weepinbell",
    "Victreebel",  "Tentacool",  "Tentacruel", "Geodude",     "Graveler",   "Golem",       "Ponyta",
    "Rapidash",    "Slowpoke",   "Slowbro",    "Magnemite",   "Magneton",   "Farfetch'd",  "Doduo",
    "Dodrio",      "Seel",       "Dewgong",    "Grimer",      "Muk",        "Shellder",    "Cloyster",
    "Gastly",      "Haunter",    "Gengar",     "Onix",        "Drowzee",    "Hypno",       "Krabby",
    "Kingler",     "Voltorb",    "Electrode",  "Exeggcute",   "Exeggutor",  "Cubone",      "Marowak",
    "Hitmonlee",   "Hitmonchan", "Lickitung",  "Koffing",     "Weezing",    "Rhyhorn",     "Rhydon",
    "Chansey",     "Tangela",    "Kangaskhan", "Horsea",      "Seadra",     "Goldeen",     "Seaking",
    "Staryu",      "Starmie",    "Mr.Mime",    "Scyther",     "Jynx",       "Electrabuzz", "Magmar",
    "Pinsir",      "Tauros",     "Magikarp",   "Gyarados",    "Lapras",     "Ditto",       "Eevee",
    "Vaporeon",    "Jolteon",    "Flareon",    "Porygon",     "Omanyte",    "Omastar",     "Kabuto",
    "Kabutops",    "Aerodactyl", "Snorlax",    "Articuno",    "Zapdos",     "Moltres",     "Dratini",
    "Dragonair",   "Dragonite",  "Mewtwo",     "Mew",         "Chikorita",  "Bayleef",     "Meganium",
    "Cyndaquil",   "Quilava",    "Typhlosion", "Totodile",    "Croconaw",   "Feraligator", "Sentret",
    "Furret",      "Hoothoot",   "Noctowl",    "Ledyba",      "Ledian",     "Spinarak",    "Ariados",
    "Crobat",      "Chinchou",   "Lanturn",    "Pichu",       "Cleffa",     "Igglybuff",   "Togepi",
    "Togetic",     "Natu",       "Xatu",       "Mareep",      "Flaaffy",    "Ampharos",    "Bellossom",
    "Marill",      "Azumarill",  "Sudowoodo",  "Politoed",    "Hoppip",     "Skiploom",    "Jumpluff",
    "Aipom",       "Sunkern",    "Sunflora",   "Yanma",       "Wooper",     "Quagsire",    "Espeon",
    "Umbreon",     "Murkrow",    "Slowking",   "Misdreavus",  "Unown",      "Wobbuffet",   "Girafarig",
    "Pineco",      "Forretress", "Dunsparce",  "Gligar",      "Steelix",    "Snubbull",    "Granbull",
    "Qwilfish",    "Scizor",     "Shuckle",    "Heracross",   "Sneasel",    "Teddiursa",   "Ursaring",
    "Slugma",      "Magcargo",   "Swinub",     "Piloswine",   "Corsola",    "Remoraid",    "Octillery",
    "Delibird",    "Mantine",    "Skarmory",   "Houndour",    "Houndoom",   "Kingdra",     "Phanpy",
    "Donphan",     "Porygon2",   "Stantler",   "Smeargle",    "Tyrogue",    "Hitmontop",   "Smoochum",
    "Elekid",      "Magby",      "Miltank",    "Bilssey",     "Raikou",     "Entei",       "Suicune",
    "Larvitar",    "Pupitar",    "Tyranitar",  "Lugia",       "Ho-Oh",      "Celebi",
};
// Catches a lost or doubled entry, and also a missing comma, which would silently join two
// neighbouring literals into one name. It cannot notice two names that changed places, so the
// order has to be checked by eye.
static_assert(std::size(kNames) == 251);
} // namespace

const QStringList& SpeciesNames() {
    // Built on the first call and kept until the program ends. C++ runs the initializer of a local
    // static once, even when several threads arrive together, so callers can hold the returned
    // reference.
    static const QStringList names = [] {
        QStringList list;
        list.reserve(int(std::size(kNames)));
        // The names are plain ASCII, which fromLatin1 converts byte for byte; a name with
        // characters outside Latin-1 would need another conversion.
        for (const char* name : kNames)
            list << QString::fromLatin1(name);
        return list;
    }();
    return names;
}

QString speciesName(int species) {
    const QStringList& names = SpeciesNames();
    // Must come before at(), which requires a valid index. Species 1 reads index 0, "Bulbasaur",
    // and 251 reads index 250, "Celebi"; 0 and 252 return here.
    if (species < 1 || species > names.size()) return {};
    return names.at(species - 1);
}

// The level is a std::uint8_t, which promotes to int in QString::number and so prints as digits,
// not as a character.
QString slotLineText(const WildSlot& slot) {
    return speciesName(slot.species) + QStringLiteral(" - ") + QString::number(slot.level);
}
