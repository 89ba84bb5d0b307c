#pragma once

#include "minihost/ddb/DesignDatabase.h"

#include <string>
#include <string_view>

namespace minihost::app {

/// The folder that a new design database has and that sheets are imported into.
inline constexpr std::string_view kDocumentsFolder = "Documents";

/// The kind of a schematic sheet's document.
inline constexpr std::string_view kSheetKind = "Sch";

/// Creates a new design database file with the folder kDocumentsFolder. An existing file
/// is refused and left as it was (std::runtime_error naming it).
ddb::DesignDatabase CreateDesignDatabase(const std::string& path);

/// The document that `name` names on the command line: "NAME" in kDocumentsFolder, or
/// "FOLDER\NAME" (also "FOLDER/NAME") in that folder; names compare without regard to
/// case. Throws TInputError naming the database when there is no such document.
ddb::DocumentInfo FindNamedDocument(const ddb::DesignDatabase& database, std::string_view name);

} // namespace minihost::app
