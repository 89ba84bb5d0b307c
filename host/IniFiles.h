#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The platform's settings files: INI layout ("[Section]" lines, then "Key=Value" lines)
/// under the Windows profile-file rules.
namespace IniFiles {

/// One settings file. Section and key names are found without regard to case; values are
/// read with blanks around them trimmed; writing a key updates it in place (or adds it at
/// the end of its section, adding the section at the end of the file), keeping every other
/// line as it was. Reading a file that does not exist gives the defaults; a file that is not
/// INI text is read as far as it makes sense (lines that are neither a section nor a key are
/// kept and passed over).
class TIniFile {
public:
    /// Reads the file if it exists; throws std::runtime_error naming the file when it exists
    /// but cannot be read.
    explicit TIniFile(std::string path);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    /// The keys of a section, in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    /// The sections of the file, in file order.
    std::vector<std::string> ReadSections() const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    /// The value as a decimal (or "0x" hexadecimal) integer; `fallback` when missing or not
    /// a number.
    long ReadInteger(std::string_view section, std::string_view key, long fallback) const;
    /// "1" and "0" (also "True"/"False", any case); `fallback` when missing or neither.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    /// Sets a value and writes the file at once; throws std::runtime_error naming the file
    /// when it cannot be written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, long value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    /// Removes a section with all its keys, and writes the file.
    void EraseSection(std::string_view section);

    struct TContents;

private:
    std::unique_ptr<TContents> contents_;
};

} // namespace IniFiles
