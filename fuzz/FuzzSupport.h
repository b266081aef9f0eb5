#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <filesystem>

// What every fuzz target shares: a Qt application for image and painter code, the generated
// demo in a folder of its own, and a reader that splits one input into the pieces a target needs.

// Creates the application (offscreen) once; call from LLVMFuzzerInitialize.
void initFuzzApplication(int* argc, char*** argv);

// A fresh temporary folder holding the whole demo (ROM, tiles pictures, configuration files),
// written once a run. Targets that change files there put them back before they return.
const std::filesystem::path& demoFolder();
QString demoFile(const char* name);
// The demo files' bytes as generated, for targets that restore or vary them.
QByteArray demoFileBytes(const QString& name);

// A folder of the run's own for scratch files.
const std::filesystem::path& scratchFolder();

// Writes bytes to path, replacing the file; aborts the run when it cannot, as that is the
// machine's fault, not the input's.
void writeFuzzFile(const std::filesystem::path& path, const QByteArray& bytes);

class IniFile;
// A name or value with the blanks around it dropped, as the INI reader drops them (not every
// Unicode space), and in lower case as the reader compares names (ASCII letters only).
QString iniTrimmed(const QString& text);
QString asciiLower(const QString& text);
// The bytes of the INI file on disk; empty when it cannot be read.
QByteArray fileBytes(const IniFile& ini);

// Fails the run with a message when an invariant a target checks does not hold.
[[noreturn]] void fuzzFailure(const char* what, const QString& detail = {});
#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition)) fuzzFailure(#condition, detail);                                                   \
    } while (false)

// Takes the input apart from the front: small numbers first, then pieces of text.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Bytes up to the next separator byte (which is consumed), or to the end.
    QByteArray piece(char separator = '\n');
    QByteArray rest();
    bool atEnd() const { return m_at >= m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};
