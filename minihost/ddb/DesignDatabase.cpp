/*
 * Implements DesignDatabase on top of the store layer. Each method first validates its folder
 * path, names and kinds, so that malformed input fails before the file is touched. It then opens
 * the file, works inside one transaction and drops the connection at the end of the call. Document
 * metadata comes back as DocumentInfo rows built from one shared column list, and contents move
 * through blob handles.
 */
#include "minihost/ddb/DesignDatabase.h"

#include "minihost/ddb/Names.h"
#include "minihost/ddb/Store.h"

#include <filesystem>
#include <limits>
#include <stdexcept>

namespace minihost::ddb {

namespace {

// ReadInfo reads these columns by position (0 id, 1 folder id, 2 name, 3 kind, 4 owner, 5 created,
// 6 modified, 7 content length), so the order must not change. The trailing space lets callers
// append a WHERE clause directly.
constexpr const char* kInfoColumns =
    "SELECT id, folder, name, kind, owner, created, modified, length(content) FROM documents ";

// The row holds only the folder's id, so the path is passed in; ListDocuments computes it once for
// all of its rows.
DocumentInfo ReadInfo(const Statement& row, std::string folder) {
    DocumentInfo info;
    info.Id = row.Int(0);
    info.Folder = std::move(folder);
    info.Name = row.Text(2);
    info.Kind = row.Text(3);
    // An unowned document stores NULL here, hence the optional read.
    info.Owner = row.OptionalInt(4);
    info.Created.milliseconds = row.Int(5);
    info.Modified.milliseconds = row.Int(6);
    info.Size = row.Int(7);
    return info;
}

// The document of that folder and name; missing, an error that names it.
std::int64_t RequireDocument(Connection& db, std::string_view folder, std::string_view name) {
    const auto folderId = store::FindFolder(db, folder);
    const auto id = folderId ? store::FindDocument(db, *folderId, name) : std::nullopt;
    if (!id) {
        throw std::runtime_error("there is no " + store::Describe(db, folder, name));
    }
    return *id;
}

// Every path is checked before the database is opened, so one bad entry fails the whole call with
// nothing read. SplitFolderPath is called only for its checks, and its levels are discarded.
void CheckPaths(const std::vector<DocumentPath>& documents) {
    for (const DocumentPath& document : documents) {
        SplitFolderPath(document.Folder);
        CheckName(document.Name);
    }
}

// The whole content into `content`, whose room is used again from one document to the next.
void ReadContentInto(Connection& db, std::int64_t id, std::string& content) {
    BlobHandle blob(db, "documents", "content", id, false);
    // Shrinking a string keeps its capacity, so ReadContents reuses one allocation across
    // documents; a zero-length content reads zero bytes.
    content.resize(static_cast<std::size_t>(blob.Size()));
    blob.Read(content.data(), static_cast<int>(content.size()), 0);
    blob.Close();
}

std::string ReadContentOf(Connection& db, std::int64_t id) {
    std::string content;
    ReadContentInto(db, id, content);
    return content;
}

std::string Absolute(const std::string& path) {
    // The path is resolved against the current directory at this moment, so a later change of
    // directory does not redirect the object.
    return std::filesystem::absolute(std::filesystem::path(path)).string();
}

} // namespace

DesignDatabase DesignDatabase::Create(const std::string& path) {
    DesignDatabase database(Absolute(path));
    store::Create(database.path_);
    return database;
}

DesignDatabase DesignDatabase::Open(const std::string& path) {
    DesignDatabase database(Absolute(path));
    // The connection only proves the file can be opened and is dropped at once; every later call
    // opens the file again.
    store::Open(database.path_);
    return database;
}

void DesignDatabase::CreateFolder(std::string_view folder) {
    SplitFolderPath(folder);
    auto db = store::Open(path_);
    Transaction transaction(db, true);
    store::MakeFolder(db, folder);
    transaction.Commit();
}

bool DesignDatabase::FolderExists(std::string_view folder) const {
    SplitFolderPath(folder);
    auto db = store::Open(path_);
    // A single lookup, so no explicit transaction is opened.
    return store::FindFolder(db, folder).has_value();
}

std::vector<std::string> DesignDatabase::ListFolders(std::string_view parent) const {
    SplitFolderPath(parent);
    auto db = store::Open(path_);
    Transaction transaction(db, false);
    Statement list(db, "SELECT name FROM folders WHERE parent = ?1 ORDER BY id");
    // RequireFolder throws for a missing parent, so an absent parent is an error rather than an
    // empty list; the empty path names the top folder.
    list.Bind(1, store::RequireFolder(db, parent));
    std::vector<std::string> names;
    while (list.Step()) {
        names.push_back(list.Text(0));
    }
    return names;
}

DocumentId DesignDatabase::PutDocument(std::string_view folder, std::string_view name,
                                       std::string_view kind, std::optional<DocumentId> owner,
                                       std::string_view content) {
    SplitFolderPath(folder);
    CheckName(name);
    // With false, an empty kind is refused.
    CheckKind(kind, false);
    auto db = store::Open(path_);
    Transaction transaction(db, true);
    const auto id = store::PutDocument(db, store::RequireFolder(db, folder), name, kind, owner,
                                       store::Content{content, 0});
    transaction.Commit();
    return id;
}

std::optional<DocumentInfo> DesignDatabase::FindDocument(std::string_view folder,
                                                         std::string_view name) const {
    SplitFolderPath(folder);
    CheckName(name);
    auto db = store::Open(path_);
    Transaction transaction(db, false);
    const auto folderId = store::FindFolder(db, folder);
    // A missing folder gives none here, unlike ListDocuments, which throws.
    if (!folderId) {
        return std::nullopt;
    }
    // The name is bound as a parameter, so quotes or other SQL characters in it need no escaping.
    Statement find(db, (std::string(kInfoColumns) + "WHERE folder = ?1 AND name = ?2").c_str());
    find.Bind(1, *folderId).BindText(2, name);
    if (!find.Step()) {
        return std::nullopt;
    }
    // FolderPath rebuilds the path from the stored folders, so Folder holds the path as stored
    // rather than as the caller spelled it.
    return ReadInfo(find, store::FolderPath(db, *folderId));
}

std::optional<DocumentInfo> DesignDatabase::GetDocument(DocumentId id) const {
    auto db = store::Open(path_);
    Transaction transaction(db, false);
    Statement get(db, (std::string(kInfoColumns) + "WHERE id = ?1").c_str());
    get.Bind(1, id);
    if (!get.Step()) {
        return std::nullopt;
    }
    // No folder was given here, so the folder id in column 1 supplies it.
    return ReadInfo(get, store::FolderPath(db, get.Int(1)));
}

std::vector<DocumentInfo> DesignDatabase::ListDocuments(std::string_view folder) const {
    SplitFolderPath(folder);
    auto db = store::Open(path_);
    Transaction transaction(db, false);
    const auto folderId = store::RequireFolder(db, folder);
    const auto folderPath = store::FolderPath(db, folderId);
    // Ids are never reused and a replaced document keeps its id, so ordering by id gives creation
    // order.
    Statement list(db, (std::string(kInfoColumns) + "WHERE folder = ?1 ORDER BY id").c_str());
    list.Bind(1, folderId);
    std::vector<DocumentInfo> documents;
    while (list.Step()) {
        documents.push_back(ReadInfo(list, folderPath));
    }
    return documents;
}

std::string DesignDatabase::ReadContent(DocumentId id) const {
    auto db = store::Open(path_);
    Transaction transaction(db, false);
    // Existence is checked first so that a missing id gives a message naming the file and the id.
    Statement exists(db, "SELECT 1 FROM documents WHERE id = ?1");
    if (!exists.Bind(1, id).Step()) {
        throw std::runtime_error("design database '" + path_ + "' has no document " +
                                 std::to_string(id));
    }
    return ReadContentOf(db, id);
}

std::string DesignDatabase::ReadContent(std::string_view folder, std::string_view name) const {
    SplitFolderPath(folder);
    CheckName(name);
    auto db = store::Open(path_);
    Transaction transaction(db, false);
    return ReadContentOf(db, RequireDocument(db, folder, name));
}

std::int64_t DesignDatabase::ContentSize(const std::vector<DocumentPath>& documents) const {
    CheckPaths(documents);
    auto db = store::Open(path_);
    Transaction transaction(db, false);
    // One statement is prepared once and rebound for each document; Reset after each step lets it
    // run again.
    Statement size(db, "SELECT length(content) FROM documents WHERE id = ?1");
    std::int64_t total = 0;
    for (const DocumentPath& document : documents) {
        size.Bind(1, RequireDocument(db, document.Folder, document.Name));
        // A path listed twice is counted twice. Example: documents of 10 and 0 bytes give 10.
        total += size.Step() ? size.Int(0) : 0;
        size.Reset();
    }
    return total;
}

void DesignDatabase::ReadContents(
    const std::vector<DocumentPath>& documents,
    const std::function<void(std::size_t, std::string_view)>& each) const {
    CheckPaths(documents);
    auto db = store::Open(path_);
    Transaction transaction(db, false);
    std::string content;
    for (std::size_t index = 0; index < documents.size(); ++index) {
        const DocumentPath& document = documents[index];
        ReadContentInto(db, RequireDocument(db, document.Folder, document.Name), content);
        // The view points into `content`, which the next read overwrites.
        each(index, content);
    }
    // An exception thrown by `each` or by a lookup skips this Commit.
    transaction.Commit();
}

void DesignDatabase::PutDocuments(std::string_view folder,
                                  const std::vector<NewDocument>& documents) {
    SplitFolderPath(folder);
    // All names and kinds are checked before the file is opened, so a bad entry writes nothing.
    for (const NewDocument& document : documents) {
        CheckName(document.Name);
        CheckKind(document.Kind, false);
    }
    auto db = store::Open(path_);
    Transaction transaction(db, true);
    const auto folderId = store::RequireFolder(db, folder);
    Statement kindOf(db, "SELECT kind FROM documents WHERE folder = ?1 AND name = ?2");
    for (const NewDocument& document : documents) {
        kindOf.Bind(1, folderId).BindText(2, document.Name);
        // When no row comes back, the document is new. A throw here skips the Commit below, so
        // documents already put by this loop are not committed.
        if (kindOf.Step() && kindOf.Text(0) != document.Kind) {
            throw std::runtime_error(store::Describe(db, folder, document.Name) + " is a \"" +
                                     kindOf.Text(0) + "\" document; it is not replaced by a \"" +
                                     document.Kind + "\" document");
        }
        // Lets the statement run again for the next document.
        kindOf.Reset();
        // The owner is always none in a batch, so a replaced document loses any owner it had.
        store::PutDocument(db, folderId, document.Name, document.Kind, std::nullopt,
                           store::Content{document.Content, 0});
    }
    transaction.Commit();
}

void DesignDatabase::DeleteDocument(DocumentId id) {
    auto db = store::Open(path_);
    Transaction transaction(db, true);
    Statement remove(db, "DELETE FROM documents WHERE id = ?1");
    remove.Bind(1, id).Run();
    // The count covers rows changed by the last statement on this connection; zero means no
    // document had that id.
    if (sqlite3_changes(db.Handle()) == 0) {
        throw std::runtime_error("design database '" + path_ + "' has no document " +
                                 std::to_string(id));
    }
    transaction.Commit();
}

Ddb_address::TDDBAddress DesignDatabase::AddressOf(const DocumentInfo& document) const {
    // The address holds a 32-bit object id, so larger ids are refused rather than truncated; for
    // example, 2147483648 throws.
    if (document.Id > std::numeric_limits<std::int32_t>::max()) {
        throw std::runtime_error("document " + std::to_string(document.Id) +
                                 " has an identifier too large for an address");
    }
    Ddb_address::TDDBAddress address;
    address.Database = path_;
    address.ObjectId = static_cast<std::int32_t>(document.Id);
    address.ObjectField = 0;
    address.Kind = document.Kind;
    address.Folder = document.Folder;
    address.RealAddress.SetProperty_Name(document.Name);
    return address;
}

} // namespace minihost::ddb
