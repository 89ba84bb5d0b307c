#pragma once

#include "cli/CommandLine.h"

#include <ostream>

namespace cli {

/// `--print-bom`: reads the KiCad project `options.bomFile` and writes it to `out` as a bill
/// of materials in the tool's input layout (every field quoted, inner quotes doubled, CR LF
/// after every line). Nothing is written unless the whole project was read. Problems and
/// warnings go to `errors`. Returns the exit status: 0 on success, 1 when the file is no
/// KiCad schematic, cannot be read, or the output cannot be written.
int PrintKicadBom(const TToolOptions& options, std::ostream& out, std::ostream& errors);

} // namespace cli
