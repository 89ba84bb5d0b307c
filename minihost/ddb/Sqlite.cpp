/*
 * Wraps SQLite's C handles in owners that release them on destruction and turn every failing call
 * into an exception. Connection opens the file and holds the only path to error text, Fail, which
 * reads SQLite's latest message from the handle. Statement, Transaction and BlobHandle each keep a
 * reference to a Connection and raise their failures through it, so each must end before the
 * connection it borrows. A statement is bound with chained Bind calls, stepped, then Reset to be
 * bound again.
 */
#include "minihost/ddb/Sqlite.h"

#include "host/InputError.h"
#include <stdexcept>
#include <utility>

namespace minihost::ddb {

namespace {

// Long enough to ride out another process's short write, short enough not to look hung.
constexpr int kBusyTimeoutMs = 5000;

// SQLite takes a null pointer as NULL, even with a length of 0.
const char* NonNull(std::string_view text) {
    // Example: a default string_view has a null data() and size 0; here it binds as an empty text
    // or blob rather than as NULL, so NOT NULL columns still accept it.
    return text.data() != nullptr ? text.data() : "";
}

} // namespace

Connection::Connection(const std::string& path, int flags) : path_(path) {
    // c_str() would end the name at the first NUL, so SQLite would silently open a shorter file
    // name.
    if (path.find('\0') != std::string::npos) {
        throw TInputError("database file name must not contain a NUL character");
    }
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    // When SQLite could not even allocate a handle, there is no connection to ask for a message,
    // so the text comes from the result code alone.
    if (db_ == nullptr) {
        throw std::runtime_error("design database '" + path_ +
                                 "': cannot open: " + sqlite3_errstr(rc));
    }
    // Otherwise a handle exists even on failure; the message is read before closing because it
    // lives in that handle.
    if (rc != SQLITE_OK) {
        const std::string message =
            "design database '" + path_ + "': cannot open: " + sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(message);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Lock conflicts are retried for up to this long before the call fails with a busy error,
    // which Fail then raises.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

Connection::~Connection() {
    // Every statement and blob handle is owned by an object that ends before its connection,
    // so close cannot find one still open.
    sqlite3_close(db_);
}

// The source is left with a null handle, so its destructor's sqlite3_close does nothing; Open and
// Create rely on this to return a Connection by value.
Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)) {}

// sqlite3_exec runs every semicolon-separated statement in turn, which the schema script needs,
// and stops at the first failure.
void Connection::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(sql);
    }
}

// The message belongs to the connection's most recent call, so Fail must come right after the
// failing call, before anything else runs on the same connection.
void Connection::Fail(std::string_view doing) const {
    throw std::runtime_error("design database '" + path_ + "': " + std::string(doing) + ": " +
                             sqlite3_errmsg(db_));
}

// A length of -1 reads the SQL up to its NUL; on failure the constructor throws, so the destructor
// never runs for it.
Statement::Statement(Connection& connection, const char* sql) : connection_(connection) {
    if (sqlite3_prepare_v2(connection_.Handle(), sql, -1, &statement_, nullptr) != SQLITE_OK) {
        connection_.Fail(sql);
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        connection_.Fail(sqlite3_sql(statement_));
    }
    return *this;
}

Statement& Statement::Bind(int index, std::optional<std::int64_t> value) {
    if (value) {
        return Bind(index, *value);
    }
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) {
        connection_.Fail(sqlite3_sql(statement_));
    }
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's view may end right after
// this call.
Statement& Statement::BindText(int index, std::string_view text) {
    if (sqlite3_bind_text64(statement_, index, NonNull(text), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        connection_.Fail(sqlite3_sql(statement_));
    }
    return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
    if (sqlite3_bind_blob64(statement_, index, NonNull(bytes), bytes.size(), SQLITE_STATIC) !=
        SQLITE_OK) {
        connection_.Fail(sqlite3_sql(statement_));
    }
    return *this;
}

// Gives the cell its final size filled with zeros; a BlobHandle can then write into it but cannot
// make it larger.
Statement& Statement::BindZeroBlob(int index, std::int64_t size) {
    if (sqlite3_bind_zeroblob64(statement_, index, static_cast<sqlite3_uint64>(size)) !=
        SQLITE_OK) {
        connection_.Fail(sqlite3_sql(statement_));
    }
    return *this;
}

// Any other result, such as a constraint failure or a busy timeout, is raised; Fail never returns,
// so nothing follows the switch.
bool Statement::Step() {
    switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        connection_.Fail(sqlite3_sql(statement_));
    }
}

void Statement::Run() {
    while (Step()) {
    }
}

// Bindings survive a reset, so a loop can rebind only the parameter that changes before stepping
// again.
void Statement::Reset() {
    // The step that failed has already been raised; reset only repeats its code.
    sqlite3_reset(statement_);
}

// A NULL column reads as 0 here; OptionalInt is the way to tell NULL apart.
std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::optional<std::int64_t> Statement::OptionalInt(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return Int(column);
}

std::string Statement::Text(int column) const {
    // The pointer is fetched before the size so that the size counts the bytes of that text form;
    // a NULL column gives a null pointer and so an empty string.
    const auto* text = sqlite3_column_text(statement_, column);
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

std::string Statement::Blob(int column) const {
    // A zero-length blob also yields a null pointer, so it reads as empty just as NULL does.
    const auto* bytes = sqlite3_column_blob(statement_, column);
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), size) : std::string();
}

Transaction::Transaction(Connection& connection, bool write) : connection_(connection) {
    // A plain BEGIN takes no lock until the first read, so a read transaction does not hold back
    // writers up front.
    connection_.Exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    if (open_) {
        // Already unwinding from the failure that stopped the commit; a failed rollback
        // changes nothing the caller can act on, and SQLite rolls back on close anyway.
        sqlite3_exec(connection_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::Commit() {
    connection_.Exec("COMMIT");
    // open_ is cleared only after COMMIT succeeds; if COMMIT throws, the destructor still rolls
    // back.
    open_ = false;
}

BlobHandle::BlobHandle(Connection& connection, const char* table, const char* column,
                       std::int64_t row, bool write)
    : connection_(connection) {
    if (sqlite3_blob_open(connection_.Handle(), "main", table, column, row, write ? 1 : 0,
                          &blob_) != SQLITE_OK) {
        // Any handle SQLite produced is closed before raising, because a throwing constructor gets
        // no destructor call.
        sqlite3_blob_close(blob_);
        blob_ = nullptr;
        connection_.Fail("opening the content of a document");
    }
}

BlobHandle::~BlobHandle() {
    sqlite3_blob_close(blob_);
}

std::int64_t BlobHandle::Size() const {
    return sqlite3_blob_bytes(blob_);
}

void BlobHandle::Read(char* into, int count, std::int64_t offset) {
    // SQLite's incremental blob calls take an int offset, so the offset is narrowed here; reading
    // past Size() fails and is raised.
    if (sqlite3_blob_read(blob_, into, count, static_cast<int>(offset)) != SQLITE_OK) {
        connection_.Fail("reading the content of a document");
    }
}

void BlobHandle::Write(const char* from, int count, std::int64_t offset) {
    // A write cannot change the cell's size; the size was fixed when the row was written, for
    // example by BindZeroBlob.
    if (sqlite3_blob_write(blob_, from, count, static_cast<int>(offset)) != SQLITE_OK) {
        connection_.Fail("writing the content of a document");
    }
}

void BlobHandle::Close() {
    // blob_ is nulled before the close result is checked, so the destructor never closes the same
    // handle again, even when this throws.
    const int rc = sqlite3_blob_close(std::exchange(blob_, nullptr));
    if (rc != SQLITE_OK) {
        connection_.Fail("closing the content of a document");
    }
}

} // namespace minihost::ddb
