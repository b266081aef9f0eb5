#pragma once

#include "core/common/TolvaneError.h"
#include "core/document/MapSession.h"

#include <QString>
#include <cstdint>
#include <optional>

struct EditorState;

// A map shown from an address, a size and a tileset typed by hand, without any configuration
// entry of its own. It then counts as the loaded map: it can be painted and is written back at
// its offset when the ROM is saved, without wild slots; the event tables of the map loaded
// before stay held and are written back to their own offsets.

struct MapTestRequest {
    // The offset as typed: hexadecimal digits without prefix.
    QString offsetText;
    std::int32_t width = 1;
    std::int32_t height = 1;
    // Only the low 8 bits are used.
    int tileset = 1;
};

struct MapTestReport {
    enum class Outcome {
        Shown,
        BadAddress,        // warning: the offset text is not a hexadecimal number
        BadSize,           // warning: a negative width or height
        TilesetNotDefined, // error: from the tileset step
        TooBig,            // warning: "Map is too big to be read from file."
        Failed,            // a platform or stream error (error) ended the test
    };
    Outcome outcome = Outcome::Shown;
    QString message;
    std::optional<TolvaneError> error;

    // Yes to "Accept changes?" wrote what was held into the ROM image.
    bool savedHeldEdits = false;
    TilesetReport tileset;

    bool shown() const { return outcome == Outcome::Shown; }
};

// Checks the request against the state without changing anything: the offset text, the sizes,
// the tileset's definition and whether the bytes are all in the ROM image. Outcome Shown means
// the test can go ahead.
MapTestReport checkMapTest(const EditorState& state, const MapTestRequest& request);

// Runs a test. Everything is checked before anything changes, so a refused test leaves the map
// shown before exactly as it was (its offset, size, bytes, wild data and hints). With answer
// Yes (only given while MapChanged is set) the held edits are written first. A test shown
// sets the offset, the sizes, the bytes, WildOffset 0 and the map view's hint, and leaves the
// map's name, MapChanged and the event tables alone.
MapTestReport testMap(EditorState& state, const MapTestRequest& request,
                      AcceptAnswer answer = AcceptAnswer::No);

// The offset typed, read as hexadecimal; nothing when the text is not a hexadecimal number.
// Eight digits give the whole 32-bit range (FFFFFFFF is 4294967295, past any image).
std::optional<std::int64_t> parseTestOffset(const QString& text);

inline constexpr char kTestMapCaption[] = "Querrel - Testing map";
inline constexpr char kBadTestAddressText[] = "Please enter valid map starting address, in hexadecimal.";
QString testMapHint(const QString& offsetText);
