/*
 * Shows a map from a typed address, size and tileset by placing it in the editor's state as the
 * loaded map. The request passes through checkMapTest, which changes nothing, and only then does
 * testMap write held edits, read the bytes and build the tileset. The map's fields are assigned
 * last, after the steps that can throw.
 */
#include "core/document/MapTest.h"

#include "core/config/NumberForms.h"
#include "core/document/EditorState.h"
#include "core/map/MapLoader.h"
#include "core/map/TilesetLoader.h"

namespace {
using Outcome = MapTestReport::Outcome;

MapTestReport refusal(Outcome outcome, QString message) {
    MapTestReport report;
    report.outcome = outcome;
    report.message = std::move(message);
    return report;
}

std::uint8_t tilesetOf(const MapTestRequest& request) {
    // Wraps instead of refusing: 257 gives tileset 1 and -1 gives 255.
    return std::uint8_t(request.tileset & 0xFF);
}
} // namespace

std::optional<std::int64_t> parseTestOffset(const QString& text) {
    // The text is read with "$" put in front, so a prefix typed by the user makes it invalid.
    const std::optional<int> value = parseIntegerText(QLatin1Char('$') + text);
    if (!value) return std::nullopt;
    // The step through uint32 keeps a value with the top bit set from turning into a negative
    // offset.
    return std::int64_t(std::uint32_t(*value));
}

QString testMapHint(const QString& offsetText) {
    return QStringLiteral("This test map was loaded from ") + offsetText;
}

MapTestReport checkMapTest(const EditorState& state, const MapTestRequest& request) {
    const std::optional<std::int64_t> offset = parseTestOffset(request.offsetText);
    if (!offset) return refusal(Outcome::BadAddress, QString::fromLatin1(kBadTestAddressText));
    if (request.width < 0 || request.height < 0)
        return refusal(Outcome::BadSize,
                       QStringLiteral("The width and the height of a map cannot be negative."));

    const std::uint8_t n = tilesetOf(request);
    // The tileset built last needs no definition here, because loadTileset returns early for it.
    if (n != state.tileset.CurrentTileset &&
        readTilesetDefinition(state.config.TilesetsIni, n).startOffset == 0)
        return refusal(Outcome::TilesetNotDefined, tilesetNotFoundText(n));

    // Widened before multiplying: 65536 by 65536 would overflow 32 bits.
    const std::int64_t size = std::int64_t(request.width) * request.height;
    // An offset past the image's end makes the right side negative, so even a map of size 0 is
    // refused there.
    if (size > state.rom.size() - *offset)
        return refusal(Outcome::TooBig, QString::fromLatin1(kMapTooBigText));
    return {};
}

MapTestReport testMap(EditorState& state, const MapTestRequest& request, AcceptAnswer answer) {
    MapTestReport report = checkMapTest(state, request);
    if (!report.shown()) return report;
    try {
        // Held edits go first because the test map may cover bytes they change.
        if (needsAcceptQuestion(state) && answer == AcceptAnswer::Yes) {
            saveHeldEdits(state);
            report.savedHeldEdits = true;
        }
        // The check found every byte in the image, so the offset fits the ROM's 32-bit offsets.
        const std::int64_t offset = *parseTestOffset(request.offsetText);
        const std::int64_t size = std::int64_t(request.width) * request.height;
        QByteArray data(qsizetype(size), '\0');
        state.rom.setCursor(offset);
        state.rom.readExactly(data.data(), size);
        // The last step that can fail: a tileset that cannot be built leaves everything as it was.
        report.tileset = loadTileset(state, tilesetOf(request));
        if (report.tileset.outcome == TilesetReport::Outcome::NotDefined) {
            report.outcome = Outcome::TilesetNotDefined;
            report.message = report.tileset.message;
            return report;
        }

        MapState& map = state.map;
        map.MapOffset = std::int32_t(offset);
        map.MapWidth = request.width;
        map.MapHeight = request.height;
        map.MapData = std::move(data);
        map.mapHint = testMapHint(request.offsetText);
        state.wild.WildOffset = 0;
    } catch (const TolvaneError& e) {
        // savedHeldEdits keeps its value, so a failure after the save still reports that the ROM
        // image was written.
        report.outcome = Outcome::Failed;
        report.error = e;
    }
    return report;
}
