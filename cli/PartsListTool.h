#pragma once

#include "cli/CommandLine.h"
#include "engine/DateTimeText.h"

#include <ostream>

namespace cli {

/// Runs the engine as the command asks: scans the bill of materials (or the KiCad project
/// whose root schematic it is, told by its content), resolves the columns and the sort, and
/// writes the documents asked for, each moved into place only when both are complete.
/// Problems and warnings go to `errors`. Returns the exit status: 0 on success, 1 when a
/// problem was reported (a bill of materials or project that cannot be read, or has no
/// header line, and a failed write replace no file). Throws TUsageError, before anything is
/// written, when a report would go to the bill of materials, any file of the KiCad project
/// (checked once the project is read), the settings file or the other report.
int RunPartsList(const TToolOptions& options, std::ostream& errors,
                 const engine::TDateTimeSource& now);

} // namespace cli
