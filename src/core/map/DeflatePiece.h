#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <stdexcept>

struct libdeflate_compressor;

// Raw deflate pieces that join into one stream: each piece is compressed on its own (no window
// shared with the one before), and every piece but the last ends with an empty stored block, as
// zlib's sync flush ends one, so that the next piece starts on a byte boundary.
namespace deflatepiece {

// Raised when the compressor fails or its output cannot be read back (out of memory, most likely).
struct Failed : std::runtime_error {
    Failed() : std::runtime_error("The PNG encoder failed.") {}
};

// Deflates pieces at one level (0 stores, 1 is fastest, 12 smallest), one at a time, with a
// compressor kept from one piece to the next.
class Compressor {
public:
    explicit Compressor(int level);
    ~Compressor();
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    // The piece deflated; a piece that is not the last is left open for the next one.
    QByteArray compress(const uchar* data, qsizetype size, bool last);

private:
    libdeflate_compressor* m_compressor;
};

// Adler-32 of data, continuing from adler (1 for the first bytes).
quint32 adler32(quint32 adler, const uchar* data, qsizetype size);

// Turns a complete raw deflate stream into one that goes on after it: its last block is no
// longer marked final, and an empty stored block ends it on a byte boundary. Throws Failed when
// the stream cannot be read to its end.
QByteArray leftOpen(QByteArray stream);

} // namespace deflatepiece
