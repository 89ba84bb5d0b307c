#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kicad {

/// "FILE, line L, column C" for the place `offset` of `text`, the contents of the file
/// `fileName`: 1-based, columns counting bytes, and LF, CR LF and a lone CR each ending a
/// line, as every reader of the system splits lines. An offset past the end names the end.
std::string DescribePosition(std::string_view text, std::size_t offset, std::string_view fileName);

} // namespace kicad
