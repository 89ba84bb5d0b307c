#pragma once

#include "host/InputError.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The platform's settings files: INI layout ("[Section]" lines, then "Key=Value" lines)
/// under the Windows profile-file rules.
namespace IniFiles {

/// One settings file. Section and key names are found without regard to (ASCII) case, with blanks
/// around them trimmed; values are read with blanks around them trimmed; writing a key updates it
/// in place (keeping the line up to its old value), or adds it at the end of its section (before
/// the section's trailing blank lines), adding the section at the end of the file; every other line
/// is kept as it was. Where a section name occurs more than once, the first such section is the one
/// read and written (and the first of duplicate keys in it); keys before the first section belong
/// to no section. Reading a file that does not exist gives the defaults; a file that is not INI
/// text is read as far as it makes sense (lines that are neither a section nor a key, such as ';'
/// comments, are kept and passed over). Lines end in LF, CR LF or a lone CR when read and in CR LF
/// when written; bytes are not translated. The file is read once, in the constructor: each write
/// (or each batch of writes, see `Update`) replaces the whole file with this object's contents.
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
    /// The keys of a section, in file order, each once (in its first spelling).
    std::vector<std::string> ReadSection(std::string_view section) const;
    /// The sections of the file, in file order, each once (in its first spelling).
    std::vector<std::string> ReadSections() const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    /// The value as a decimal (or "0x" hexadecimal) integer with optional sign; `fallback`
    /// when missing, not wholly a number, or out of range.
    long ReadInteger(std::string_view section, std::string_view key, long fallback) const;
    /// An integer as ReadInteger reads it (non-zero is true), or "True"/"False" in any case;
    /// `fallback` when missing or neither.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    /// Sets a value and writes the file at once (inside `Update`, when the batch ends), through
    /// a temporary file in the same folder renamed over it, so the file is never left half
    /// written. Throws std::runtime_error naming the file when it cannot be written, and
    /// TInputError naming it when a name or the value would not keep to its line: a
    /// section name with ']' or a line break, a key that is empty, starts with ';' or '[', or
    /// has '=' or a line break, a value with a line break.
    /// After a throw, both the file and this object are as they were.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, long value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    /// Removes every section of that name with all its lines, and writes the file (unless
    /// there was no such section) as WriteString does.
    void EraseSection(std::string_view section);

    /// Makes the changes of `changes` as one: while it runs, WriteString, WriteInteger,
    /// WriteBool and EraseSection change only this object (reads see what they changed), and
    /// afterwards the file is replaced once with the result, unless nothing was changed. When
    /// `changes` or that final write throws, both the file and this object are as they were
    /// before the call, and the exception goes on. An Update inside another joins it: its
    /// changes are written with the outer ones, and a throw from it undoes only its own.
    void Update(const std::function<void(TIniFile&)>& changes);

    struct TContents;

private:
    std::unique_ptr<TContents> contents_;
};

} // namespace IniFiles
