#pragma once

#include <string>
#include <string_view>

namespace minihost::app {

/// The bytes of a user's file; throws TInputError naming the file and the reason when it
/// cannot be read (missing, a folder, no permission).
std::string ReadUserFile(const std::string& path);

/// A sheet file's bytes as the sheet document holds them: the same lines, each ended by
/// CR LF, the bytes otherwise as they were. A sheet is a component table: a header line,
/// then one line per component, every line splitting as comma text into at least
/// engine::kBomLineFields fields. Lines end in LF, CR LF or a lone CR (LineBreaks), so an
/// empty line is a line of no fields. Throws TInputError naming `fileName`, the first line
/// that is wrong and what is wrong with it; an empty file has no header line.
std::string SheetContent(std::string_view bytes, std::string_view fileName);

} // namespace minihost::app
