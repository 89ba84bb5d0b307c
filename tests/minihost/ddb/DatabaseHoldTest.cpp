#include "minihost/ddb/DatabaseHold.h"

#include "DdbTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using minihost::ddb::DatabaseHold;
using testing_support::DdbTest;

// The write-ahead log beside the file: while it exists, the file alone is not the whole
// database, so it must be gone once nobody holds the database open.
bool HasLog(const minihost::ddb::DesignDatabase& db) {
    return std::filesystem::exists(db.Path() + "-wal");
}

TEST_F(DdbTest, AHoldKeepsTheLogBetweenCallsAndItsEndLeavesTheFileWhole) {
    db.CreateFolder("Proj");
    db.PutDocument("Proj", "before.sch", "Sch", std::nullopt, "before");
    EXPECT_FALSE(HasLog(db));

    std::optional<DatabaseHold> hold(std::in_place, db);
    db.PutDocument("Proj", "during.sch", "Sch", std::nullopt, "during");
    EXPECT_TRUE(HasLog(db));
    EXPECT_EQ(db.ReadContent("Proj", "during.sch"), "during");
    hold.reset();

    EXPECT_FALSE(HasLog(db));
    // Only the file is left: a copy of it alone holds everything written under the hold.
    const std::string copy = dir.File("copy.ddb");
    std::filesystem::copy_file(db.Path(), copy);
    const auto copied = minihost::ddb::DesignDatabase::Open(copy);
    EXPECT_EQ(copied.ReadContent("Proj", "before.sch"), "before");
    EXPECT_EQ(copied.ReadContent("Proj", "during.sch"), "during");
}

} // namespace
