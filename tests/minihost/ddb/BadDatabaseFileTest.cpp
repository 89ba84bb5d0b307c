/*
 * Checks every entry point into a database file against a file that is not a design database. The
 * entry points are opening it, the existence test, deletion, and reading or writing through a text
 * stream. The bad files are a missing file, random bytes, an empty file and another program's
 * SQLite file. Each pair of file and operation runs in its own temporary folder. The thrown
 * message must contain both the path and the expected complaint, and the file must afterwards be
 * byte-identical or, if missing, still absent.
 */
#include "host/Ddb_database.h"
#include "host/Ddb_edit.h"
#include "host/Rt_ddb.h"
#include "minihost/ddb/DesignDatabase.h"
#include "minihost/ddb/Sqlite.h"

#include "DdbTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using minihost::ddb::DesignDatabase;
using testing_support::MessageOf;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// A Text address for Report.txt at the database's top level, with object id -1 and field 0.
std::string AddressIn(const std::string& path) {
    return "DDB::" + path + "::-1::0::Text::Report.txt";
}

// Every way into a database file, each of which must refuse a file that is not a design
// database before it reads or writes anything.
const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> kOperations = {
    {"Open", [](const std::string& path) { DesignDatabase::Open(path); }},
    {"DDB_ObjectExistSpecific",
     [](const std::string& path) { Ddb_database::DDB_ObjectExistSpecific(AddressIn(path)); }},
    {"DDB_Delete",
     [](const std::string& path) {
         Ddb_address::TDDBAddress address;
         address.Import_FromParameters(AddressIn(path));
         Ddb_edit::DDB_Delete(address, "Admin", false);
     }},
    {"Reset",
     [](const std::string& path) {
         Rt_ddb::TTextStream stream;
         Rt_ddb::AssignDDB(stream, AddressIn(path), "admin");
         stream.Reset();
     }},
    {"Rewrite",
     [](const std::string& path) {
         Rt_ddb::TTextStream stream;
         Rt_ddb::AssignDDB(stream, AddressIn(path), "Admin");
         // Covers the writing path: opening for write, one line and Close, after which the test
         // still expects the file unchanged.
         stream.Rewrite();
         stream.WriteLn("line");
         stream.Close();
     }},
};

// One kind of bad file: its label, how to produce it at a path, and the text its refusal message
// must contain.
struct BadFile {
    std::string what;
    std::function<void(const std::string&)> make;
    std::string complaint;
};

// A valid SQLite file with a documents table, which the design database must still tell apart from
// its own.
void MakeForeignSqliteFile(const std::string& path) {
    minihost::ddb::Connection db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.Exec("CREATE TABLE documents(name TEXT); INSERT INTO documents VALUES ('x')");
}

TEST(BadDatabaseFile, EveryOperationRefusesItNamingTheFileAndLeavesItAsItWas) {
    const std::vector<BadFile> files = {
        {"missing", [](const std::string&) {}, "does not exist"},
        {"random bytes",
         [](const std::string& path) {
             // 4096 bytes from a fixed formula, the same on every run.
             std::string bytes(4096, '\0');
             for (std::size_t i = 0; i < bytes.size(); ++i) {
                 bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
             }
             WriteFile(path, bytes);
         },
         "file is not a database"},
        {"empty file", [](const std::string& path) { WriteFile(path, ""); },
         "is not a design database"},
        {"another program's SQLite file", MakeForeignSqliteFile, "is not a design database"},
    };
    for (const auto& file : files) {
        for (const auto& [operation, operationRun] : kOperations) {
            // A reference of its own: clang 14 cannot capture a structured binding.
            const auto& run = operationRun;
            SCOPED_TRACE(file.what + ", " + operation);
            const TempDir dir;
            const auto path = dir.File("bad.ddb");
            file.make(path);
            // A missing file counts as empty content, so the comparison after the run works for
            // all four kinds.
            const auto before = std::filesystem::exists(path) ? ReadFile(path) : "";
            const auto message = MessageOf<std::runtime_error>([&] { run(path); });
            EXPECT_CONTAINS(message, path);
            EXPECT_CONTAINS(message, file.complaint);
            // No operation, Rewrite included, may create the missing file.
            EXPECT_EQ(std::filesystem::exists(path), file.what != "missing");
            EXPECT_EQ(std::filesystem::exists(path) ? ReadFile(path) : "", before);
        }
    }
}

} // namespace
