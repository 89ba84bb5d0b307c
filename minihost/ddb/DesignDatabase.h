#pragma once

#include "host/Ddb_address.h"
#include "host/Ddb_database.h"
#include "host/InputError.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace minihost::ddb {

/// A document's identifier: its row in the database file. A deleted document's identifier
/// is never given to another document, so a kept identifier names that document or none.
using DocumentId = std::int64_t;

/// What the database records of one document, besides its content.
struct DocumentInfo {
    DocumentId Id = 0;
    std::string Folder; ///< the folder path as stored, "\" between levels; empty at the top
    std::string Name;
    std::string Kind;
    std::optional<DocumentId> Owner; ///< the owning document (a sub-sheet's parent sheet)
    Ddb_database::TTimeStamp Created;
    Ddb_database::TTimeStamp Modified; ///< when the content was last replaced
    std::int64_t Size = 0;             ///< the content's length in bytes
};

/// A document named by its folder path and its name.
struct DocumentPath {
    std::string Folder;
    std::string Name;
};

/// A document for PutDocuments to write; the content is used, not kept.
struct NewDocument {
    std::string Name;
    std::string Kind;
    std::string_view Content;
};

/// Management of one design database file, for the stand-in host application and tests.
///
/// One file holds a tree of folders and, in each folder, documents with a name, a kind, an
/// optional owner document, a content of any bytes and two time stamps. A folder path has
/// "\" between its levels; the empty path is the top. Folder and document names are
/// compared without regard to ASCII case, as the host's file names are, and are stored as
/// last written; they must not be empty nor contain "\", "/", ":", "|" or NUL, so that an
/// address names a document unambiguously (TInputError otherwise).
///
/// Each call opens the file, works in one transaction and closes it again, so nothing is
/// cached between calls and several objects, on the same or different files, never see
/// stale state. Every database failure, a missing folder or document included, is raised
/// as std::runtime_error naming the file.
class DesignDatabase {
public:
    /// Creates a new design database file and its top folder; an existing file is an error.
    static DesignDatabase Create(const std::string& path);
    /// Opens an existing design database file; a missing file, or a file that is not a
    /// design database, is an error.
    static DesignDatabase Open(const std::string& path);

    /// The database file, as an absolute path (the form addresses hold).
    const std::string& Path() const { return path_; }

    /// Creates the folder and every missing level above it; an existing folder is kept.
    void CreateFolder(std::string_view folder);
    bool FolderExists(std::string_view folder) const;
    /// The names of the folders directly inside `parent`, in creation order.
    std::vector<std::string> ListFolders(std::string_view parent) const;

    /// Creates the document in the (existing) folder, or replaces the document of that name
    /// there: a replaced document keeps its identifier, creation time and place in the
    /// folder's order, and takes the spelling of `name`, the kind, the owner and the content.
    /// The kind must not be empty nor contain ":", "|" or NUL; the owner must exist and must
    /// not be owned, directly or through others, by the document itself.
    DocumentId PutDocument(std::string_view folder, std::string_view name, std::string_view kind,
                           std::optional<DocumentId> owner, std::string_view content);

    /// The document of that name in that folder; none when it, or the folder, is missing.
    std::optional<DocumentInfo> FindDocument(std::string_view folder, std::string_view name) const;
    std::optional<DocumentInfo> GetDocument(DocumentId id) const;
    /// The documents of the (existing) folder, in creation order.
    std::vector<DocumentInfo> ListDocuments(std::string_view folder) const;

    /// The content of the document, byte for byte; a missing document is an error.
    std::string ReadContent(DocumentId id) const;
    std::string ReadContent(std::string_view folder, std::string_view name) const;
    /// The sum of the documents' content lengths, in bytes; a missing document is an error.
    std::int64_t ContentSize(const std::vector<DocumentPath>& documents) const;
    /// Reads the documents in the order given, all in one transaction, so that they come
    /// from one version of the file, and hands each content to `each` with its index. The
    /// view is valid only during that call, so the memory held is that of the largest
    /// document, not of all. A missing document is an error.
    void ReadContents(const std::vector<DocumentPath>& documents,
                      const std::function<void(std::size_t, std::string_view)>& each) const;
    /// Creates or replaces the documents in the (existing) folder in one transaction: all of
    /// them are written, or none. Unlike PutDocument, it never replaces a document of
    /// another kind (an error): a server writing its output must not turn a user's sheet
    /// into a text.
    void PutDocuments(std::string_view folder, const std::vector<NewDocument>& documents);

    /// Removes the document; a missing document is an error. Documents it owned remain,
    /// without an owner.
    void DeleteDocument(DocumentId id);

    /// The address naming the document (object field 0).
    Ddb_address::TDDBAddress AddressOf(const DocumentInfo& document) const;

private:
    explicit DesignDatabase(std::string path) : path_(std::move(path)) {}

    std::string path_;
};

} // namespace minihost::ddb
