#pragma once

#include "minihost/ddb/Sqlite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The design database's tables, shared by the management API and the host services.
namespace minihost::ddb::store {

/// Opens an existing design database for use. A missing file, a file that is not a
/// SQLite database and a SQLite database without the design tables are all errors
/// (std::runtime_error naming the file); nothing is ever created here.
Connection Open(const std::string& path);

/// Creates a new, empty design database; an existing file is an error.
Connection Create(const std::string& path);

/// The folder with the given path, the top for the empty path; none when a level is missing.
std::optional<std::int64_t> FindFolder(Connection& db, std::string_view folderPath);

/// As FindFolder, but a missing folder is an error.
std::int64_t RequireFolder(Connection& db, std::string_view folderPath);

/// The folder with the given path, creating the levels that are missing.
std::int64_t MakeFolder(Connection& db, std::string_view folderPath);

/// The folder's path as stored, "\" between levels.
std::string FolderPath(Connection& db, std::int64_t folderId);

/// The document of that name in that folder (names compared without regard to ASCII case).
std::optional<std::int64_t> FindDocument(Connection& db, std::int64_t folderId,
                                         std::string_view name);

/// Bytes of a new content: given whole, or only its size, to be filled in afterwards
/// through a BlobHandle on ("documents", "content").
struct Content {
    std::optional<std::string_view> bytes;
    std::int64_t size = 0;
};

/// Creates the document, or replaces the one of that name in that folder in place: it keeps
/// its identifier, its creation time and its place in the folder's order, and takes the new
/// spelling of the name, the kind, the owner and the content. The caller holds a write
/// transaction.
std::int64_t PutDocument(Connection& db, std::int64_t folderId, std::string_view name,
                         std::string_view kind, std::optional<std::int64_t> owner,
                         const Content& content);

/// "document "<folder>\<name>" in design database '<file>'" for messages.
std::string Describe(const Connection& db, std::string_view folder, std::string_view name);

} // namespace minihost::ddb::store
