#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The bytes every BPS patch starts with.
inline constexpr char kBpsMagic[] = "BPS1";

// A BPS patch from source to target: unchanged runs read from the source, changed bytes carried
// in the patch, and a run of one repeated byte copied from the byte before it where that is smaller.
QByteArray makeBpsPatch(QByteArrayView source, QByteArrayView target);

// The target the patch makes of source. The source's size and CRC are checked before any action
// runs, every action is bounded by the source, the output written so far and the target size
// (at most maxTargetSize), and the target's and the patch's CRCs are checked at the end. Throws
// TolvaneError with the reason, and the patch offset where one applies, when the patch is refused.
QByteArray applyBpsPatch(QByteArrayView patch, QByteArrayView source, std::int64_t maxTargetSize);
