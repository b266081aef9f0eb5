// The tile graphics decompressor: any bytes either decode or are refused with a reason, never
// past 256 tiles nor past the data; what decodes comes back through the demo's compressor, and
// the tiles picture refuses exactly what the decoder refuses.
#include "FuzzSupport.h"

#include "GbcTiles.h"
#include "core/map/TileStream.h"
#include "core/map/TilesFromRom.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte places the stream within the rest, which stands for the ROM.
    const QByteArray rom(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const std::int64_t offset = rom.isEmpty() ? 0 : data[0] % (rom.size() + 1);
    const TileStreamResult result = decompressTileStream(rom, offset);
    FUZZ_CHECK(result.bytes.size() <= kTileStreamLimit,
               QStringLiteral("output of %1 bytes").arg(result.bytes.size()));
    FUZZ_CHECK(result.end >= offset && result.end <= std::max<std::int64_t>(rom.size(), offset),
               QStringLiteral("stream end %1").arg(result.end));
    if (result.ok()) {
        FUZZ_CHECK(quint8(rom.at(qsizetype(result.end - 1))) == 0xFF, QStringLiteral("ended without FF"));
        const QByteArray again = decompressTileStream(demo::compressTileData(result.bytes), 0).bytes;
        FUZZ_CHECK(again == result.bytes, QStringLiteral("the compressor's stream decodes otherwise"));
    } else {
        FUZZ_CHECK(result.error.contains(QLatin1Char('$')), result.error);
    }
    TilesSource source;
    source.tilesOffset = offset;
    source.compressed = true;
    const TilesPictureResult picture = makeTilesPicture(rom, source);
    FUZZ_CHECK(picture.ok() == result.ok(), picture.error() + QStringLiteral(" / ") + result.error);
    if (picture.ok())
        FUZZ_CHECK(picture.picture.size() == QSize(kTilesPictureSide, kTilesPictureSide),
                   QStringLiteral("size"));
    return 0;
}
