/*
 * Flattens the editor's state into plain values so that two moments can be compared with simple
 * inequality tests. A test takes one snapshot with of() before an operation and one after it, then
 * asks differences() what changed. A value takes part only if of() stores it and differences()
 * compares the member that holds it.
 */
#pragma once

#include "core/document/EditorState.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QStringList>

// A copy of everything a map load or an opened ROM may replace in the editor's state: the map,
// its sizes and hints, the tileset with its block images, the event tables, the wild slots, the
// current block, the flags and the ROM image. differences() names what is not the same.
struct HeldState {
    QByteArray mapData;
    // Values are told apart by position alone, in the order of() lists them.
    QList<qint64> mapNumbers;
    QStringList mapTexts;
    QList<qint64> tilesetNumbers;
    QList<QImage> blockImages;
    QImage tilesPicture;
    // Six 32-bit counts and offsets (24 bytes), then the raw warp, signpost and people tables.
    QByteArray events;
    QByteArray wild;
    QByteArray rom;
    QString romFileName;

    static HeldState of(const EditorState& state) {
        HeldState held;
        const MapState& map = state.map;
        held.mapData = map.MapData;
        held.mapNumbers = {map.MapWidth,     map.MapHeight,   map.MapOffset, state.paint.CurrentBlock,
                           state.MapChanged, state.RomChanged};
        held.mapTexts = {map.CurrentMapName, map.mapHint, map.eventHint};
        const TilesetState& ts = state.tileset;
        held.tilesetNumbers = {ts.CurrentTileset, ts.BlockCount, ts.BlocksetOffset, ts.builtBlocksetOffset,
                               ts.builtBlockCount};
        // copy() gives the snapshot pixels of its own, so later drawing into the editor's image
        // cannot alter it.
        for (const QImage& image : ts.BlockImages)
            held.blockImages.append(image.copy());
        held.tilesPicture = ts.TilesBitmap.copy();
        const EventTables& ev = state.events;
        for (std::int32_t n : {ev.WarpCount, ev.SignpostCount, ev.PeopleCount, ev.WarpOffset,
                               ev.SignpostOffset, ev.PeopleOffset})
            held.events.append(reinterpret_cast<const char*>(&n), sizeof n);
        // The whole table is taken, not only the records within the count, so a change behind the
        // last used record shows too.
        held.events.append(reinterpret_cast<const char*>(ev.WarpTable.data()), sizeof ev.WarpTable);
        held.events.append(reinterpret_cast<const char*>(ev.SignpostTable.data()), sizeof ev.SignpostTable);
        held.events.append(reinterpret_cast<const char*>(ev.PeopleTable.data()), sizeof ev.PeopleTable);
        // The tables follow each other in the order of kTimesOfDay, with the offset last.
        for (TimeOfDay time : kTimesOfDay)
            held.wild.append(reinterpret_cast<const char*>(state.wild.table(time).data()), sizeof(WildTable));
        held.wild.append(reinterpret_cast<const char*>(&state.wild.WildOffset), sizeof state.wild.WildOffset);
        held.rom = state.rom.bytes();
        held.romFileName = state.RomFileName;
        return held;
    }

    // Empty when both snapshots agree. Each member gives at most one label, in a fixed order, so a
    // changed width and a changed flag together yield a single entry.
    QStringList differences(const HeldState& other) const {
        QStringList found;
        if (mapData != other.mapData) found << "map bytes";
        if (mapNumbers != other.mapNumbers) found << "map sizes, offset, current block or flags";
        if (mapTexts != other.mapTexts) found << "map name or hints";
        if (tilesetNumbers != other.tilesetNumbers) found << "tileset numbers";
        if (blockImages != other.blockImages) found << "block images";
        if (tilesPicture != other.tilesPicture) found << "tiles picture";
        if (events != other.events) found << "event tables";
        if (wild != other.wild) found << "wild slots";
        if (rom != other.rom) found << "ROM image";
        if (romFileName != other.romFileName) found << "ROM file name";
        return found;
    }
};
