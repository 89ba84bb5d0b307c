#pragma once

#include "minihost/app/DocumentTree.h"
#include "minihost/ddb/DesignDatabase.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace minihost::app {

/// When each document of a design database was last written, by identifier: what a view
/// keeps before a command, to tell afterwards what the command wrote.
using TDocumentStamps = std::map<ddb::DocumentId, std::int64_t>;

/// The stamps of every document in the tree `entries` of `database`.
TDocumentStamps DocumentStamps(const ddb::DesignDatabase& database,
                               const std::vector<TTreeEntry>& entries);

/// The document to show after a parts-list run: of the text documents in `entries` that are
/// new or rewritten since `before` (stamps `after`), the first in tree order whose name does
/// not end in ".csv" (any case), which is the text report, else the first of them (the CSV
/// report, when only that was written); none when the run wrote no text document.
std::optional<ddb::DocumentId> NewTextReport(const std::vector<TTreeEntry>& entries,
                                             const TDocumentStamps& before,
                                             const TDocumentStamps& after);

} // namespace minihost::app
