#pragma once

#include "kicad/KicadProject.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kicad {

/// How many user field names the bill of materials has room for: Part Fields 2 to 16.
inline constexpr std::size_t kUserFieldColumns = 15;

/// A KiCad project as a bill of materials in the tool's input layout.
struct TKicadBom {
    /// The header line, then one line per component in the project's order: comma text
    /// with every field quoted and inner quotes doubled, without line ends.
    std::vector<std::string> lines;
    /// What the user should know: the user field names left out for want of columns.
    std::vector<std::string> warnings;
};

/// Lays the project out in the 28 fields of a bill of materials: Designator = reference;
/// Part Type = value; Part Field 1 = datasheet; Part Fields 2 to 16 = the user fields, each
/// name in the next free column in the order `userFieldNames` lists them (names past the
/// 15th are left out, with a warning naming them); Description; Footprint; Library Field 1
/// = lib_id; Library Field 2 = "DNP" for a component not to be fitted; Library Fields 3 to
/// 8 empty. The header line titles the columns with the project's own names: "Designator",
/// "Part Type", "Datasheet", the user field names ("Part Field N" for a column no name
/// takes), "Description", "Footprint", "Library Reference", "Do not populate", "Library
/// Field 3" to "Library Field 8", so that the reports' headings show them.
///
/// A line of a bill of materials cannot hold a line break, so every line break in a value
/// (LF, CR LF or a lone CR) becomes one blank; every other byte passes through unchanged.
TKicadBom MakeKicadBom(const TKicadProject& project);

} // namespace kicad
