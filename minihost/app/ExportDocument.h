#pragma once

#include "minihost/ddb/DesignDatabase.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace minihost::app {

/// Writes the content of the document that `name` names (see FindNamedDocument) byte for
/// byte: to `out` without `to` or when `to` is "-", else to the file `to`.
///
/// The file is written to a temporary file beside it that replaces it only once complete,
/// so a failure leaves the file as it was and no temporary file behind; a symbolic link
/// keeps pointing where it did and has that file replaced; a device such as /dev/null is
/// written directly. A file that is the database itself, however spelt (links, "..",
/// another path), is refused before anything is read (TInputError), as is an unknown
/// document; a file that cannot be written throws std::runtime_error naming it.
void ExportDocument(const ddb::DesignDatabase& database, std::string_view name,
                    const std::optional<std::string>& to, std::ostream& out);

} // namespace minihost::app
