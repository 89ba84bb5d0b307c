#pragma once

#include "cli/CommandLine.h"
#include "engine/DateTimeText.h"

#include <ostream>

namespace cli {

/// Runs the engine as the command asks: scans the bill of materials, resolves the columns and
/// the sort, and writes the documents asked for. Problems go to `errors`. Returns the exit
/// status: 0 on success, 1 when a problem was reported (a bill of materials that cannot be
/// read writes no document).
int RunPartsList(const TToolOptions& options, std::ostream& errors,
                 const engine::TDateTimeSource& now);

} // namespace cli
