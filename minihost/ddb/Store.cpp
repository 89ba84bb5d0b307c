#include "minihost/ddb/Store.h"

#include "host/Ddb_database.h"
#include "host/InputError.h"
#include "minihost/ddb/Names.h"

#include <filesystem>
#include <stdexcept>

namespace minihost::ddb::store {

namespace {

// Marks a SQLite file as one of ours ("PDDB"), so that another program's SQLite file is
// told apart before any of our statements runs on it.
constexpr std::int64_t kApplicationId = 0x50444442;
constexpr std::int64_t kLayoutVersion = 1;
constexpr std::int64_t kTopFolder = 1;

// AUTOINCREMENT so that the identifier of a deleted document is never handed out again:
// an identifier kept from before names that document or none. Names compare without regard
// to ASCII case (NOCASE), as the host's file names do.
constexpr const char* kSchema = R"sql(
CREATE TABLE folders(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES folders(id),
    name TEXT NOT NULL COLLATE NOCASE,
    CHECK ((parent IS NULL) = (id = 1)),
    UNIQUE (parent, name)
);
CREATE TABLE documents(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    folder INTEGER NOT NULL REFERENCES folders(id),
    name TEXT NOT NULL COLLATE NOCASE,
    kind TEXT NOT NULL,
    owner INTEGER REFERENCES documents(id) ON DELETE SET NULL,
    created INTEGER NOT NULL,
    modified INTEGER NOT NULL,
    content BLOB NOT NULL CHECK (typeof(content) = 'blob'),
    UNIQUE (folder, name)
);
CREATE INDEX documents_owner ON documents(owner);
INSERT INTO folders(id, parent, name) VALUES (1, NULL, '');
)sql";

std::int64_t PragmaValue(Connection& db, const char* pragma) {
    Statement query(db, pragma);
    return query.Step() ? query.Int(0) : 0;
}

[[noreturn]] void NotDesignDatabase(const Connection& db, std::string_view why) {
    throw std::runtime_error("'" + db.Path() + "' is not a design database: " + std::string(why));
}

void CheckLayout(Connection& db) {
    // The first read of the file: SQLite reports random bytes here ("file is not a database").
    const auto applicationId = PragmaValue(db, "PRAGMA application_id");
    if (applicationId != kApplicationId) {
        NotDesignDatabase(db, "it is not marked as one");
    }
    const auto version = PragmaValue(db, "PRAGMA user_version");
    if (version != kLayoutVersion) {
        NotDesignDatabase(db, "unknown layout version " + std::to_string(version));
    }
    Statement tables(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                         "name IN ('folders', 'documents')");
    if (!tables.Step() || tables.Int(0) != 2) {
        NotDesignDatabase(db, "its tables are missing");
    }
}

// Settings of one connection, which SQLite does not keep in the file.
void UseConnection(Connection& db) {
    db.Exec("PRAGMA foreign_keys = ON");
    // With a write-ahead log, NORMAL waits for the disk only when the log is copied into the
    // file, not on every commit: a process that dies loses nothing and the file is never
    // corrupted; only the last commits before a power loss may be undone.
    db.Exec("PRAGMA synchronous = NORMAL");
    // Deleted content is overwritten where that costs no extra writes. Full overwriting (the
    // default of some builds) writes every page of a deleted document again: deleting the
    // megabytes of a temporary bill of materials took as long as writing them.
    db.Exec("PRAGMA secure_delete = FAST");
}

// The id that `sql` finds for a parent and a name, if any.
std::optional<std::int64_t> IdByParentAndName(Connection& db, const char* sql, std::int64_t parent,
                                              std::string_view name) {
    Statement find(db, sql);
    find.Bind(1, parent).BindText(2, name);
    if (find.Step()) {
        return find.Int(0);
    }
    return std::nullopt;
}

std::optional<std::int64_t> ChildFolder(Connection& db, std::int64_t parent,
                                        std::string_view name) {
    return IdByParentAndName(db, "SELECT id FROM folders WHERE parent = ?1 AND name = ?2", parent,
                             name);
}

} // namespace

Connection Open(const std::string& path) {
    // Checked first because SQLite's own word for it ("unable to open database file") does
    // not say which of several reasons applies.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        throw std::runtime_error("design database '" + path + "' does not exist");
    }
    Connection db(path, SQLITE_OPEN_READWRITE);
    CheckLayout(db);
    UseConnection(db);
    return db;
}

Connection Create(const std::string& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        throw std::runtime_error("design database '" + path + "' cannot be created: it exists");
    }
    Connection db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Documents are whole sheets and reports of megabytes: large pages move them in a
    // sixteenth of the reads and writes. Only a new, empty file takes a page size.
    db.Exec("PRAGMA page_size = 65536");
    // Write-ahead logging lets a reader keep its view while a writer works, so an open
    // reading stream and a writer never wait for each other.
    db.Exec("PRAGMA journal_mode = WAL");
    Transaction transaction(db, true);
    db.Exec(kSchema);
    db.Exec(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    db.Exec(("PRAGMA user_version = " + std::to_string(kLayoutVersion)).c_str());
    transaction.Commit();
    UseConnection(db);
    return db;
}

std::optional<std::int64_t> FindFolder(Connection& db, std::string_view folderPath) {
    std::int64_t folder = kTopFolder;
    for (const auto& level : SplitFolderPath(folderPath)) {
        const auto child = ChildFolder(db, folder, level);
        if (!child) {
            return std::nullopt;
        }
        folder = *child;
    }
    return folder;
}

std::int64_t RequireFolder(Connection& db, std::string_view folderPath) {
    const auto folder = FindFolder(db, folderPath);
    if (!folder) {
        throw std::runtime_error("design database '" + db.Path() + "' has no folder \"" +
                                 std::string(folderPath) + "\"");
    }
    return *folder;
}

std::int64_t MakeFolder(Connection& db, std::string_view folderPath) {
    std::int64_t folder = kTopFolder;
    for (const auto& level : SplitFolderPath(folderPath)) {
        if (const auto child = ChildFolder(db, folder, level)) {
            folder = *child;
            continue;
        }
        Statement insert(db, "INSERT INTO folders(parent, name) VALUES (?1, ?2)");
        insert.Bind(1, folder).BindText(2, level).Run();
        folder = sqlite3_last_insert_rowid(db.Handle());
    }
    return folder;
}

std::string FolderPath(Connection& db, std::int64_t folderId) {
    std::string path;
    Statement step(db, "SELECT parent, name FROM folders WHERE id = ?1");
    for (auto folder = folderId; folder != kTopFolder;) {
        step.Bind(1, folder);
        if (!step.Step()) {
            throw std::runtime_error("design database '" + db.Path() + "' has no folder " +
                                     std::to_string(folder));
        }
        const auto parent = step.OptionalInt(0);
        std::string level = step.Text(1);
        if (!path.empty()) {
            level += '\\';
            level += path;
        }
        path = std::move(level);
        step.Reset();
        folder = parent.value_or(kTopFolder);
    }
    return path;
}

std::optional<std::int64_t> FindDocument(Connection& db, std::int64_t folderId,
                                         std::string_view name) {
    return IdByParentAndName(db, "SELECT id FROM documents WHERE folder = ?1 AND name = ?2",
                             folderId, name);
}

std::int64_t PutDocument(Connection& db, std::int64_t folderId, std::string_view name,
                         std::string_view kind, std::optional<std::int64_t> owner,
                         const Content& content) {
    CheckName(name);
    CheckKind(kind, false);
    const auto existing = FindDocument(db, folderId, name);
    if (owner) {
        // Owners are followed upwards to find a project's top sheet; a cycle would never end.
        Statement up(db, "SELECT owner FROM documents WHERE id = ?1");
        for (std::optional<std::int64_t> at = owner; at;) {
            if (at == existing) {
                throw TInputError("a document cannot own itself, not even through "
                                  "other documents");
            }
            up.Bind(1, *at);
            if (!up.Step()) {
                throw std::runtime_error("design database '" + db.Path() + "' has no document " +
                                         std::to_string(*at) + " to be the owner");
            }
            at = up.OptionalInt(0);
            up.Reset();
        }
    }
    const auto now = Ddb_database::DDB_Now().milliseconds;
    Statement put(db, existing ? "UPDATE documents SET name = ?2, kind = ?3, owner = ?4, "
                                 "modified = ?5, content = ?6 WHERE id = ?1"
                               : "INSERT INTO documents(folder, name, kind, owner, created, "
                                 "modified, content) VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?6)");
    put.Bind(1, existing.value_or(folderId)).BindText(2, name).BindText(3, kind).Bind(4, owner);
    put.Bind(5, now);
    if (content.bytes && !content.bytes->empty()) {
        put.BindBlob(6, *content.bytes);
    } else {
        put.BindZeroBlob(6, content.bytes ? 0 : content.size);
    }
    put.Run();
    return existing ? *existing : sqlite3_last_insert_rowid(db.Handle());
}

std::string Describe(const Connection& db, std::string_view folder, std::string_view name) {
    return "document \"" + JoinFolderAndName(folder, name) + "\" in design database '" + db.Path() +
           "'";
}

} // namespace minihost::ddb::store
