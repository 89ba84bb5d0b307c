#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Thin owners of SQLite handles. Every SQLite failure is raised as std::runtime_error that
/// names the database file and carries SQLite's own message.
namespace minihost::ddb {

/// One open connection to one database file; closed with the object.
class Connection {
public:
    /// Opens the file with SQLite's `flags` (SQLITE_OPEN_*), with a busy timeout and
    /// extended result codes. Opening creates nothing unless `flags` says so.
    Connection(const std::string& path, int flags);
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&&) = delete;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Handle() const { return db_; }
    const std::string& Path() const { return path_; }

    /// Runs SQL that returns no rows.
    void Exec(const char* sql);

    /// Raises the connection's latest error while `doing` something.
    [[noreturn]] void Fail(std::string_view doing) const;

private:
    sqlite3* db_ = nullptr;
    std::string path_;
};

/// One prepared statement; parameters are numbered from 1, columns from 0.
class Statement {
public:
    Statement(Connection& connection, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::optional<std::int64_t> value);
    Statement& BindText(int index, std::string_view text);
    /// Binds the bytes without a copy (documents are megabytes): they must stay as they are
    /// until the statement has run.
    Statement& BindBlob(int index, std::string_view bytes);
    Statement& BindZeroBlob(int index, std::int64_t size);

    /// Steps once: true when a row is ready.
    bool Step();
    /// Steps to the end, for statements that return no rows.
    void Run();
    /// Makes the statement ready to be bound and stepped again.
    void Reset();

    std::int64_t Int(int column) const;
    std::optional<std::int64_t> OptionalInt(int column) const;
    std::string Text(int column) const;
    std::string Blob(int column) const;

private:
    Connection& connection_;
    sqlite3_stmt* statement_ = nullptr;
};

/// A transaction that rolls back unless committed.
class Transaction {
public:
    /// `write` takes the write lock at once, so that the transaction never has to upgrade
    /// (and wait) half-way.
    Transaction(Connection& connection, bool write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Connection& connection_;
    bool open_ = true;
};

/// Incremental access to one BLOB cell, so that big contents never sit whole in memory.
class BlobHandle {
public:
    BlobHandle(Connection& connection, const char* table, const char* column, std::int64_t row,
               bool write);
    ~BlobHandle();
    BlobHandle(const BlobHandle&) = delete;
    BlobHandle& operator=(const BlobHandle&) = delete;

    std::int64_t Size() const;
    void Read(char* into, int count, std::int64_t offset);
    void Write(const char* from, int count, std::int64_t offset);
    /// Closes the handle, raising what the close reports.
    void Close();

private:
    Connection& connection_;
    sqlite3_blob* blob_ = nullptr;
};

} // namespace minihost::ddb
