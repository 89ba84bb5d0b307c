/*
 * Keeps a settings file of sections and key=value lines in memory as parsed lines that retain
 * every original byte, answers reads from them, and writes changes by replacing the whole file
 * atomically. Each line is parsed once into a kind plus offsets of its name and value; lookups
 * take the first section, and within it the first key, whose name matches regardless of ASCII
 * case. Every change is made on a copy of the lines and then committed: outside Update the file is
 * replaced before the copy is adopted, while inside Update the copy is adopted at once and the
 * single save comes when the outermost Update finishes.
 */
#include "host/ErrorText.h"
#include "host/IniFiles.h"

#include "host/InputError.h"
#include "host/LineBreaks.h"
#include "host/Rt_util.h"
#include "host/SiblingFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace IniFiles {

namespace {

// Other covers blank lines, ';' comments and lines that parse as neither, all kept verbatim and
// written back unchanged.
enum class TKind { Other, Section, Key };

// Names and values are kept as offsets into the line's own text, so lines can be moved and
// copied freely.
struct TLine {
    std::string text;
    TKind kind = TKind::Other;
    // The offsets mean something only for the kind that uses them: a Section uses the name only, a
    // Key both, and Other leaves them at zero.
    std::size_t nameBegin = 0;
    std::size_t nameSize = 0;
    std::size_t valueBegin = 0;
    std::size_t valueSize = 0;

    std::string_view Name() const { return std::string_view(text).substr(nameBegin, nameSize); }
    std::string_view Value() const { return std::string_view(text).substr(valueBegin, valueSize); }
};

using TLines = std::vector<TLine>;

constexpr std::size_t npos = std::string_view::npos;

// Editors on the host platform often start a file with a UTF-8 byte order mark; without
// setting it aside, the first section header would go unseen.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only spaces and tabs are trimmed; line breaks are already gone once TakeLine has split the text.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// ASCII only: the names are matched the same way whatever the process locale is.
bool SameName(std::string_view a, std::string_view b) {
    return Rt_util::StringsEqual(a, b, Rt_util::TMatchKind::IgnoreCase);
}

std::string FoldedName(std::string_view name) {
    return Rt_util::UpperCase(name);
}

// Example: "  Width = 12 ; x" becomes a Key with name "Width" (begin 2, size 5) and value "12 ; x"
// (begin 10, size 6); a ';' after the '=' stays part of the value.
TLine ParseLine(std::string text) {
    TLine line;
    line.text = std::move(text);
    const std::string_view all = line.text;
    const std::string_view content = Trim(all);
    if (content.empty() || content.front() == ';') {
        return line;
    }
    const std::size_t start = static_cast<std::size_t>(content.data() - all.data());
    // "[Main" without a closing bracket stays Other; any text after the ']' is ignored.
    if (content.front() == '[') {
        const std::size_t close = all.find(']', start + 1);
        if (close != npos) {
            const std::string_view name = Trim(all.substr(start + 1, close - start - 1));
            line.kind = TKind::Section;
            line.nameBegin = static_cast<std::size_t>(name.data() - all.data());
            line.nameSize = name.size();
        }
        return line;
    }
    const std::size_t equals = all.find('=', start);
    // A line with no '=' or one that starts with '=' has no name and stays Other.
    if (equals == npos || equals == start) {
        return line;
    }
    const std::string_view name = Trim(all.substr(start, equals - start));
    std::size_t valueBegin = equals + 1;
    while (valueBegin < all.size() && IsBlank(all[valueBegin])) {
        ++valueBegin;
    }
    line.kind = TKind::Key;
    // The name starts at the first non-blank, so only its right end needs trimming.
    line.nameBegin = start;
    line.nameSize = name.size();
    line.valueBegin = valueBegin;
    line.valueSize = Trim(all.substr(valueBegin)).size();
    return line;
}

bool IsBlankLine(const TLine& line) {
    return Trim(line.text).empty();
}

TLines SplitLines(std::string_view bytes) {
    TLines lines;
    for (std::string_view text; LineBreaks::TakeLine(bytes, text);) {
        lines.push_back(ParseLine(std::string(text)));
    }
    return lines;
}

// Only the first header of that name is found, so keys under a later duplicate header are never
// looked up.
std::size_t FindSection(const TLines& lines, std::string_view name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == TKind::Section && SameName(lines[i].Name(), name)) {
            return i;
        }
    }
    return npos;
}

// A section runs to the next header or to the end; the result is one past its last line.
std::size_t SectionEnd(const TLines& lines, std::size_t header) {
    std::size_t end = header + 1;
    while (end < lines.size() && lines[end].kind != TKind::Section) {
        ++end;
    }
    return end;
}

// Keys above the first header belong to no section and are never found.
std::size_t FindKey(const TLines& lines, std::string_view section, std::string_view key) {
    const std::size_t header = FindSection(lines, section);
    if (header == npos) {
        return npos;
    }
    const std::size_t end = SectionEnd(lines, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines[i].kind == TKind::Key && SameName(lines[i].Name(), key)) {
            return i;
        }
    }
    return npos;
}

// Accepts an optional sign and an optional 0x prefix; from_chars on an unsigned type rejects a
// second sign, and the empty check rejects "-" or "0x" alone.
std::optional<long> ParseInteger(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    unsigned long magnitude = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    constexpr auto kMaxMagnitude = static_cast<unsigned long>(LONG_MAX);
    // Example where long has 64 bits: "-9223372036854775808" has a magnitude one past LONG_MAX,
    // whose negation as a long would overflow, so LONG_MIN is returned directly.
    if (negative && magnitude == kMaxMagnitude + 1) {
        return LONG_MIN;
    }
    if (magnitude > kMaxMagnitude) {
        return std::nullopt;
    }
    const auto value = static_cast<long>(magnitude);
    return negative ? -value : value;
}

[[noreturn]] void ThrowSystemError(const char* action, const std::string& path, int error) {
    throw std::runtime_error(std::string("cannot ") + action + " " + path + ": " +
                             ErrorText::Of(error));
}

// nullopt when there is no such file: a settings file that was never written reads as empty.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    // O_CLOEXEC keeps the descriptor out of any program the process starts.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR, where a directory in the path is a file, counts as missing too.
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        ThrowSystemError("read", path, errno);
    }
    std::string bytes;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got > 0) {
            bytes.append(block, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            // errno is saved first because close may change it.
            const int error = errno;
            ::close(fd);
            ThrowSystemError("read", path, error);
        }
    }
    ::close(fd);
    return bytes;
}

// On false, errno still holds the failing write's error for the caller; interrupted writes are
// retried.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno != EINTR) {
            return false;
        }
        if (put > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(put));
        }
    }
    return true;
}

// Readers never see half a file: the new text goes to a sibling file first, which then takes
// the original's place in one rename.
void ReplaceFile(const std::string& path, std::string_view bytes) {
    std::string temporary;
    const int fd = SiblingFile::Create(path, temporary);
    if (fd < 0) {
        ThrowSystemError("write", path, errno);
    }
    int error = 0;
    // fsync comes before the rename so that the name never points to a file whose bytes are still
    // only in memory; only the first error is kept.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    // On any failure the temporary is removed and the original file is untouched.
    if (error != 0) {
        ::unlink(temporary.c_str());
        ThrowSystemError("write", path, error);
    }
}

} // namespace

struct TIniFile::TContents {
    std::string path;
    // Remembered so that Save writes the mark back exactly when the file had one.
    bool byteOrderMark = false;
    TLines lines;
    // Inside Update, changes wait in `lines` for the one write at the end of the batch.
    bool batching = false;
    // Tells the outermost Update whether any write happened, so that a batch without changes
    // leaves the file untouched.
    bool changedInBatch = false;
};

namespace {

// Names or values that would read back as something else (or break the file into other
// lines) are refused rather than written.
void CheckWritable(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
    // Example: key "a=b" would read back as key "a" with value "b"; a key starting with ';' would
    // become a comment and one starting with '[' a header.
    const char* problem = nullptr;
    if (section.find_first_of("]\r\n") != npos) {
        problem = "a section name cannot contain ']' or a line break";
    } else if (key.empty() || key.front() == ';' || key.front() == '[' ||
               key.find_first_of("=\r\n") != npos) {
        problem = "a key name cannot be empty, start with ';' or '[', or contain '=' or a line "
                  "break";
    } else if (value.find_first_of("\r\n") != npos) {
        problem = "a value cannot contain a line break";
    }
    if (problem != nullptr) {
        throw TInputError("cannot write " + path + ": " + problem);
    }
}

void Save(const TIniFile::TContents& contents, const TLines& lines) {
    std::string bytes;
    if (contents.byteOrderMark) {
        bytes = kByteOrderMark;
    }
    for (const TLine& line : lines) {
        bytes += line.text;
        // Every line is written with CRLF, the last one included, whatever breaks the file had
        // when read.
        bytes += "\r\n";
    }
    ReplaceFile(contents.path, bytes);
}

// Outside a batch, the lines take their place only once the file holds them, so that a failed
// write leaves the object as the file is; inside one, the end of the batch writes them.
void Commit(TIniFile::TContents& contents, TLines lines) {
    if (contents.batching) {
        contents.changedInBatch = true;
    } else {
        // If Save throws, the lines below are not adopted.
        Save(contents, lines);
    }
    contents.lines = std::move(lines);
}

} // namespace

TIniFile::TIniFile(std::string path) : contents_(std::make_unique<TContents>()) {
    contents_->path = std::move(path);
    // A missing file leaves no lines, and the first write creates it; any other read error escapes
    // from the constructor.
    if (std::optional<std::string> bytes = ReadWholeFile(contents_->path)) {
        std::string_view text = *bytes;
        if (text.starts_with(kByteOrderMark)) {
            contents_->byteOrderMark = true;
            text.remove_prefix(kByteOrderMark.size());
        }
        contents_->lines = SplitLines(text);
    }
}

TIniFile::~TIniFile() = default;

const std::string& TIniFile::FileName() const {
    return contents_->path;
}

bool TIniFile::SectionExists(std::string_view section) const {
    // Names are trimmed so that " Main " finds "[Main]".
    return FindSection(contents_->lines, Trim(section)) != npos;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindKey(contents_->lines, Trim(section), Trim(key)) != npos;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    const TLines& lines = contents_->lines;
    std::vector<std::string> keys;
    const std::size_t header = FindSection(lines, Trim(section));
    if (header == npos) {
        return keys;
    }
    std::unordered_set<std::string> seen;
    const std::size_t end = SectionEnd(lines, header);
    for (std::size_t i = header + 1; i < end; ++i) {
        // Keys are deduplicated regardless of case and keep file order and their first spelling:
        // "Width" followed by "WIDTH" gives only "Width".
        if (lines[i].kind == TKind::Key && seen.insert(FoldedName(lines[i].Name())).second) {
            keys.emplace_back(lines[i].Name());
        }
    }
    return keys;
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> sections;
    std::unordered_set<std::string> seen;
    for (const TLine& line : contents_->lines) {
        if (line.kind == TKind::Section && seen.insert(FoldedName(line.Name())).second) {
            sections.emplace_back(line.Name());
        }
    }
    return sections;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
    const std::size_t at = FindKey(contents_->lines, Trim(section), Trim(key));
    return std::string(at == npos ? fallback : contents_->lines[at].Value());
}

long TIniFile::ReadInteger(std::string_view section, std::string_view key, long fallback) const {
    const std::size_t at = FindKey(contents_->lines, Trim(section), Trim(key));
    if (at == npos) {
        return fallback;
    }
    // A value that does not parse, such as "12px", gives the fallback.
    return ParseInteger(contents_->lines[at].Value()).value_or(fallback);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    const std::size_t at = FindKey(contents_->lines, Trim(section), Trim(key));
    if (at == npos) {
        return fallback;
    }
    const std::string_view value = contents_->lines[at].Value();
    // Numbers are tried first, so "0x0" is false and "2" is true; then "true" and "false" in any
    // case; anything else, such as "yes", gives the fallback.
    if (const std::optional<long> number = ParseInteger(value)) {
        return *number != 0;
    }
    if (SameName(value, "true")) {
        return true;
    }
    if (SameName(value, "false")) {
        return false;
    }
    return fallback;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    CheckWritable(contents_->path, section, key, value);

    // Changes are made on a copy so that a failed write leaves this object as the file is.
    TLines lines = contents_->lines;
    std::string keyLine(key);
    keyLine += '=';
    keyLine += value;
    const std::size_t header = FindSection(lines, section);
    if (header == npos) {
        // A blank line separates the new section unless the file is empty or already ends with a
        // blank line.
        if (!lines.empty() && !IsBlankLine(lines.back())) {
            lines.push_back(ParseLine(""));
        }
        std::string headerLine = "[";
        headerLine += section;
        headerLine += ']';
        lines.push_back(ParseLine(std::move(headerLine)));
        lines.push_back(ParseLine(std::move(keyLine)));
    } else if (const std::size_t at = FindKey(lines, section, key); at != npos) {
        // Everything up to the old value is kept, so the name's spelling and the spacing around
        // '=' survive: "  Width = 12" written with "30" becomes "  Width = 30".
        std::string text = lines[at].text.substr(0, lines[at].valueBegin);
        text += value;
        lines[at] = ParseLine(std::move(text));
    } else {
        std::size_t end = SectionEnd(lines, header);
        // The key goes after the section's last non-blank line, so blank lines that set off the
        // next section stay after it.
        while (end > header + 1 && IsBlankLine(lines[end - 1])) {
            --end;
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end),
                     ParseLine(std::move(keyLine)));
    }
    Commit(*contents_, std::move(lines));
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, long value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    // "1" and "0" read back through ParseInteger in ReadBool.
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::EraseSection(std::string_view section) {
    section = Trim(section);
    TLines lines = contents_->lines;
    bool erased = false;
    for (std::size_t i = 0; i < lines.size();) {
        // Every section of that name is removed, duplicates included; i is not advanced after an
        // erase because the next line has moved into place i.
        if (lines[i].kind == TKind::Section && SameName(lines[i].Name(), section)) {
            const std::size_t end = SectionEnd(lines, i);
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i),
                        lines.begin() + static_cast<std::ptrdiff_t>(end));
            erased = true;
        } else {
            ++i;
        }
    }
    // Nothing to remove is no reason to create or rewrite the file.
    if (!erased) {
        return;
    }
    Commit(*contents_, std::move(lines));
}

void TIniFile::Update(const std::function<void(TIniFile&)>& changes) {
    TContents& contents = *contents_;
    TLines before = contents.lines;
    // A nested Update joins the batch of the outer one and leaves the saving to it.
    const bool outermost = !contents.batching;
    const bool changedBefore = contents.changedInBatch;
    contents.batching = true;
    try {
        changes(*this);
        if (outermost && contents.changedInBatch) {
            // The save is inside the try, so a failed write also restores the lines and the object
            // matches the file again.
            Save(contents, contents.lines);
        }
    } catch (...) {
        // Each level restores its own snapshot: if an outer batch catches an inner failure, only
        // the inner changes are undone and changedInBatch returns to its earlier value.
        contents.lines = std::move(before);
        contents.changedInBatch = changedBefore;
        contents.batching = !outermost;
        throw;
    }
    if (outermost) {
        contents.batching = false;
        contents.changedInBatch = false;
    }
}

} // namespace IniFiles
