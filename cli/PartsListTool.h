#pragma once

#include "cli/CommandLine.h"
#include "engine/DateTimeText.h"

#include <ostream>

namespace cli {

/// Runs the engine as the command asks: scans the bill of materials, resolves the columns and
/// the sort, and writes the documents asked for, each moved into place only when both are
/// complete. Problems go to `errors`. Returns the exit status: 0 on success, 1 when a problem
/// was reported (a bill of materials that cannot be read, or has no header line, and a
/// failed write replace no file). Throws TUsageError, before anything is read or written,
/// when a report would go to the bill of materials, the settings file or the other report.
int RunPartsList(const TToolOptions& options, std::ostream& errors,
                 const engine::TDateTimeSource& now);

} // namespace cli
