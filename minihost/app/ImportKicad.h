#pragma once

#include "minihost/ddb/DesignDatabase.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace minihost::app {

/// What an import of a KiCad project stored.
struct TKicadImport {
    ddb::DocumentInfo top;             ///< the root sheet's document
    std::size_t sheets = 0;            ///< documents stored, one per sheet instance
    std::size_t components = 0;        ///< component lines over all of them
    std::vector<std::string> warnings; ///< the bill of materials' (field names left out)
};

/// The document name of a KiCad sheet instance: its name with every character that a
/// document name cannot hold ("\", "/", ":", "|", NUL) made "_", "sheet" for an empty name,
/// and ".sch" added.
std::string KicadSheetDocumentName(std::string_view sheetName);

/// Stores the KiCad project whose root schematic is `root` as the host keeps a design, in
/// kDocumentsFolder: one schematic document per sheet instance, the root's named `name`,
/// every other named by KicadSheetDocumentName, with " (2)", " (3)", ... before ".sch" where
/// the folder has the name already (names compared without regard to case), and owned by
/// the document of the sheet it is placed in. Each holds the header line of the project's
/// bill of materials (kicad::MakeKicadBom, so the headings carry the project's field names)
/// and the lines of the components whose first unit is placed in that sheet instance, so
/// that a run on any of them reports the whole project as `partslist ROOT` does.
///
/// Refuses, with TInputError and nothing stored, a project that the reader refuses and a
/// `name` that a document of the folder has already. A failure while storing removes the
/// documents stored before it.
TKicadImport ImportKicadProject(ddb::DesignDatabase& database, const std::filesystem::path& root,
                                std::string_view name);

} // namespace minihost::app
