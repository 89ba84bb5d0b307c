#include "minihost/ddb/DatabaseHold.h"

#include "minihost/ddb/Store.h"

namespace minihost::ddb {

DatabaseHold::DatabaseHold(const DesignDatabase& database)
    : connection_(std::make_unique<Connection>(store::Open(database.Path()))) {}

// Closing the last connection copies the log into the file; should that fail, SQLite copies
// it on the next open, so nothing is lost.
DatabaseHold::~DatabaseHold() = default;

} // namespace minihost::ddb
