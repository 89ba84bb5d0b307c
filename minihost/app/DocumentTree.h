#pragma once

#include "minihost/ddb/DesignDatabase.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace minihost::app {

/// One line of the design database's tree: a folder or a document.
struct TTreeEntry {
    std::size_t depth = 0; ///< 0 for the top's entries; one more per folder or owner above
    std::string name;
    std::string kind;                  ///< "Folder" for a folder, else the document's kind
    std::string folder;                ///< a folder's own path; a document's folder path
    std::optional<ddb::DocumentId> id; ///< the document; none for a folder

    bool IsFolder() const { return !id.has_value(); }
    /// How the host's commands name the document (see FindNamedDocument): FOLDER\NAME.
    std::string CommandName() const { return folder.empty() ? name : folder + "\\" + name; }
};

/// The design database's folders and documents in tree order: each folder, below it its
/// documents in creation order, each followed by the documents it owns (a sheet's
/// sub-sheets), then its folders.
std::vector<TTreeEntry> DocumentTreeEntries(const ddb::DesignDatabase& database);

/// The same tree as text, one entry per line ended by "\n": every entry indented two blanks
/// per level, its kind in a column after the longest entry. A database with nothing in it
/// gives the empty text.
std::string DocumentTree(const ddb::DesignDatabase& database);

} // namespace minihost::app
