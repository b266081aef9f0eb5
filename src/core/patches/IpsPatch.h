#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

inline constexpr char kIpsMagic[] = "PATCH";
// A record's offset is 3 bytes: an IPS patch cannot reach this far.
inline constexpr std::int64_t kIpsLimit = 16 * 1024 * 1024;

// An IPS patch from source to target: a record for each changed run (a run-length record where
// that is smaller), "EOF", and the size to cut to when the target is shorter. Throws TolvaneError
// naming the size when source or target is kIpsLimit bytes or more.
QByteArray makeIpsPatch(QByteArrayView source, QByteArrayView target);

// The target the patch makes of source. Refuses (TolvaneError with the reason and the patch
// offset) a patch without "PATCH" or "EOF", one cut inside a record, a record past kIpsLimit and
// a result of more than maxTargetSize bytes.
QByteArray applyIpsPatch(QByteArrayView patch, QByteArrayView source, std::int64_t maxTargetSize);
