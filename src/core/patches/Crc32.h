#pragma once

#include <QByteArrayView>
#include <cstdint>

// The CRC-32 that both patch formats and zip files use.
std::uint32_t crc32Of(QByteArrayView bytes);
