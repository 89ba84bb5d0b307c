#pragma once

#include <string_view>

/// How every reader of the system splits text into lines: the bill-of-materials reader, the
/// design database's text streams and the settings files. LF, CR LF and a lone CR each end a
/// line, so files from every platform read alike.
namespace LineBreaks {

/// The first CR or LF in [begin, end), or nullptr when there is none.
const char* FindLineEnd(const char* begin, const char* end);

/// Takes the next line off the front of `text` into `line` (without its line end) and
/// returns true; returns false when `text` is empty. A last line without a line end counts
/// as a line.
bool TakeLine(std::string_view& text, std::string_view& line);

} // namespace LineBreaks
