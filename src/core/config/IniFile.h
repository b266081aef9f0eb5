#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>

class IniText;

// One configuration file with the semantics of the Windows profile functions: section and key
// names compare without regard to ASCII letter case, a missing file reads as empty, every write
// goes straight to the file (atomically) and is seen by the next read through any handle.
// Text is single-byte (Latin-1) on disk. Blanks around names, "=" and values are not part of
// them; lines starting with ";" are comments; a line without "=" in a section is a key without
// a value (listed by ReadSection, read as the default). Where a file holds a section or key
// twice, the first one counts. Lines end at CR, LF or CR LF, and a UTF-8 byte-order mark is
// skipped. Reads throw TolvaneError, naming the file, when it exists but cannot be read, is
// larger than IniText::maxSize or is no INI text (see IniText::problem); such a file is never
// read as empty. A file larger than IniText::maxSize is not rewritten either.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_path; }
    // The full path as shown in messages.
    QString displayPath() const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // Key names of the section, in file order.
    QStringList ReadSection(const QString& section) const;
    // Section names of the file, in file order.
    QStringList ReadSections() const;

    // From the next read on, every read answers from the file's contents as that read found them,
    // without looking at the file again: one consistent view for a long run of reads of a file
    // nobody writes meanwhile (the configuration check reads each file thousands of times). Not
    // for a handle that several threads read at once; a write through the handle ends it.
    void holdContents();

    // Writes throw TolvaneError: "Unable to write to <full path>" when the file cannot be
    // written, or a clear refusal when a name or value would break the file's structure.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void EraseSection(const QString& section);

private:
    // The parsed file as reads see it now.
    std::shared_ptr<const IniText> currentText() const;
    // Applies the edit to the file's current text and stores the result atomically, unless it
    // changes nothing.
    void rewrite(const std::function<QByteArray(const IniText&)>& edit);

    std::filesystem::path m_path;
    bool m_holding = false;
    mutable std::shared_ptr<const IniText> m_held;
};
