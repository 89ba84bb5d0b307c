#pragma once

#include "minihost/ddb/DesignDatabase.h"

#include <memory>

namespace minihost::ddb {

class Connection;

/// Keeps a design database file open for as long as a host works on it, as a host keeps a
/// project open. Every call of DesignDatabase and of the host services still opens its own
/// connection and sees the file as it is; the hold only keeps the file's write-ahead log in
/// place between those calls. Without one, the end of each call copies the log into the file
/// and removes it, so that a run that writes and deletes megabytes of temporary documents
/// copies them again and again; with one, the log is copied when it has grown large and when
/// the last hold ends.
class DatabaseHold {
public:
    explicit DatabaseHold(const DesignDatabase& database);
    ~DatabaseHold();
    DatabaseHold(const DatabaseHold&) = delete;
    DatabaseHold& operator=(const DatabaseHold&) = delete;

private:
    std::unique_ptr<Connection> connection_;
};

} // namespace minihost::ddb
