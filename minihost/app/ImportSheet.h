#pragma once

#include "minihost/ddb/DesignDatabase.h"

#include <optional>
#include <string>
#include <string_view>

namespace minihost::app {

/// Stores a sheet file's bytes as a new schematic document named `name`: in
/// kDocumentsFolder, or with `under` as a sub-sheet owned by the sheet that `under` names
/// (see FindNamedDocument), in that sheet's folder. The content is the bytes as
/// SheetContent makes them; `fileName` names them in messages. Returns the new document.
///
/// Refuses, with TInputError and nothing stored: bytes that are no sheet, an owner that is
/// missing or no schematic sheet, a name that cannot name a document, and a name that a
/// document of that folder already has (a document is never replaced by an import).
ddb::DocumentInfo ImportSheet(ddb::DesignDatabase& database, std::string_view bytes,
                              std::string_view fileName, std::string_view name,
                              const std::optional<std::string>& under);

} // namespace minihost::app
