#pragma once

#include <QtGlobal>
#include <cstring>

// The index of the first byte where a and b differ within n bytes (n when none does). Whole
// blocks are compared with memcmp, which runs many bytes a cycle where a byte loop runs one:
// the unchanged bulk of a ROM is passed over at the speed of memory.
inline qsizetype firstDifference(const char* a, const char* b, qsizetype n) {
    constexpr qsizetype kBlock = 256;
    qsizetype at = 0;
    while (at + kBlock <= n && std::memcmp(a + at, b + at, kBlock) == 0)
        at += kBlock;
    while (at < n && a[at] == b[at])
        ++at;
    return at;
}
