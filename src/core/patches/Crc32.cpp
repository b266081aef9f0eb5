/*
 * Runs zlib's CRC-32 over the view, starting from zero.
 */
#include "core/patches/Crc32.h"

#include <zlib.h>

std::uint32_t crc32Of(QByteArrayView bytes) {
    return std::uint32_t(crc32_z(0L, reinterpret_cast<const Bytef*>(bytes.data()), size_t(bytes.size())));
}
