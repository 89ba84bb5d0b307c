#pragma once

#include "kicad/KicadBom.h"

#include <ostream>
#include <string>

namespace cli {

/// True when the file starts as a schematic of KiCad (or of its legacy format, which the
/// reader then refuses with a message that says so): the tool tells a KiCad project by its
/// content, not by its file name. False for standard input and for a file that cannot be
/// read, which the comma-text reader reports.
bool IsKicadSchematicFile(const std::string& path);

/// The KiCad project whose root schematic is `rootFile`, read and laid out as a bill of
/// materials, with every file it was read from.
struct TKicadInput {
    kicad::TKicadBom bom;
    std::vector<std::string> files; ///< the root first
};

/// Reads the project; each warning goes to `errors` as a line "Warning - ...". Throws
/// TInputError as `kicad::ReadKicadProject` does.
TKicadInput ReadKicadInput(const std::string& rootFile, std::ostream& errors);

} // namespace cli
