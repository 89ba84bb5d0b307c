#pragma once

#include "minihost/ddb/DesignDatabase.h"

#include <string>

namespace minihost::app {

/// The design database's folders and documents as an indented tree, one per line ended by
/// "\n": each folder, below it its documents in creation order, each followed by the
/// documents it owns (a sheet's sub-sheets), then its folders. Every entry is indented two
/// blanks per level; its kind ("Folder" for a folder) stands in a column after the longest
/// entry. A database with nothing in it gives the empty text.
std::string DocumentTree(const ddb::DesignDatabase& database);

} // namespace minihost::app
