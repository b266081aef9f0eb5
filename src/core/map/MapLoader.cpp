/*
 * Reads a map's definition from the INI file and its block bytes from the ROM into a MapState.
 * readMap checks the numbers, fills in offset, sizes and hints, and replaces MapData only once the
 * bytes are known to lie inside the ROM. Refusals come back as an outcome with a warning text.
 */
#include "core/map/MapLoader.h"

#include "core/config/IniFile.h"
#include "core/map/MapState.h"
#include "core/rom/RomImage.h"

namespace {
const QString kStartOffset = QStringLiteral("Start offset");
const QString kXSize = QStringLiteral("X size");
const QString kYSize = QStringLiteral("Y size");
} // namespace

std::uint8_t mapTileset(const IniFile& mapsIni, const QString& name) {
    // Keeping the low 8 bits turns 257 into 1 and -1 into 255.
    return std::uint8_t(mapsIni.ReadInteger(name, QStringLiteral("Tileset"), 0) & 0xFF);
}

MapReadResult checkMapNumbers(const IniFile& ini, const QString& name) {
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    // A missing key reads as 0 and passes here, which leaves it to readMap to report the map as
    // not found.
    if (ini.ReadInteger(name, kStartOffset, 0) < 0)
        return {
            MapReadResult::Outcome::BadNumbers,
            QStringLiteral("The \"Start offset\" of %1 in Maps.ini is negative. Loading will be cancelled.")
                .arg(quoted)};
    if (ini.ReadInteger(name, kXSize, 0) < 0 || ini.ReadInteger(name, kYSize, 0) < 0)
        return {MapReadResult::Outcome::BadNumbers,
                QStringLiteral("The \"X size\" or \"Y size\" of %1 in Maps.ini is negative. Loading will be "
                               "cancelled.")
                    .arg(quoted)};
    return {};
}

MapReadResult readMap(MapState& map, const IniFile& ini, RomImage& rom, const QString& name) {
    // Kept for the size check below, which can fail only after the new values are in place.
    const std::int32_t previousOffset = map.MapOffset;
    const std::int32_t previousWidth = map.MapWidth;
    const std::int32_t previousHeight = map.MapHeight;
    if (MapReadResult refusal = checkMapNumbers(ini, name); !refusal.ok()) return refusal;

    map.MapOffset = ini.ReadInteger(name, kStartOffset, 0);
    map.MapWidth = ini.ReadInteger(name, kXSize, 0);
    map.MapHeight = ini.ReadInteger(name, kYSize, 0);
    map.mapHint = ini.ReadString(name, QStringLiteral("Comment"), QString());
    map.eventHint = map.mapHint;
    // A stored offset of 0 is treated like a missing one. MapData still holds the former bytes at
    // this point, so MapOffset is what tells that no map is loaded.
    if (map.MapOffset == 0) return {MapReadResult::Outcome::NotFound, mapNotFoundText(name)};

    rom.setCursor(map.MapOffset);
    const std::int64_t size = std::int64_t(map.MapWidth) * map.MapHeight;
    // The map must fit between the cursor and the end of the ROM: 20 by 18 needs 360 bytes, so 359
    // left are refused.
    if (size > rom.size() - rom.cursor()) {
        map.MapOffset = previousOffset;
        map.MapWidth = previousWidth;
        map.MapHeight = previousHeight;
        return {MapReadResult::Outcome::TooBig, QString::fromLatin1(kMapTooBigText)};
    }
    QByteArray data(qsizetype(size), '\0');
    rom.read(data.data(), size);
    // The bytes go into a local buffer first, so MapData keeps its old content until the read has
    // returned.
    map.MapData = std::move(data);
    return {};
}

QString mapNotFoundText(const QString& name) {
    return QLatin1Char('"') + name + QStringLiteral("\" was not found in Maps.ini.");
}

QString windowCaptionFor(const QString& mapName) {
    return QStringLiteral("Tolvane - ") + mapName;
}
