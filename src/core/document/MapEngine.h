#pragma once

struct EventTables;
struct MapState;
struct WildSlots;
class RomImage;

// Writes the map's block bytes, then its events, then its wild slots into rom. Every part is
// checked first, so a refused part leaves rom as it was.
void writeMapInto(const MapState& map, const EventTables& events, const WildSlots& wild, RomImage& rom);
