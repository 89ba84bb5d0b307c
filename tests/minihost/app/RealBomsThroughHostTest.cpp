// Every real bill of materials through the host's whole path (a sheet imported into a design
// database, the command launched on it in batch mode, the reports exported) gives the reports
// that the command-line tool writes from the same file and settings.
#include "support/ColumnsSettings.h"
#include "support/TempDir.h"
#include "support/WithoutDate.h"

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using testing_support::Minihost;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WithoutDate;

// Columns that show every kind of cell: text, quantity and designators.
void SaveSettings(const std::string& path) {
    testing_support::SaveColumnsSettings(
        path, {"Quantity", "Part Type", "Designator List", "Footprint"}, 4 /* "Designator" */);
}

TEST(RealBomsThroughHost, TheHostWritesTheReportsOfTheTool) {
    const std::filesystem::path folder =
        std::filesystem::path(PARTSLIST_SOURCE_DIR) / "samples" / "realboms";
    int boms = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".csv") {
            continue;
        }
        ++boms;
        const std::string bom = entry.path().string();
        const std::string stem = entry.path().stem().string();
        SCOPED_TRACE(stem);
        const TempDir dir;
        const std::string settings = dir.File("columns.pls");
        SaveSettings(settings);
        const std::string database = dir.File("board.ddb");

        ASSERT_EQ(Minihost(dir, {"create", database}).exitCode, 0);
        ASSERT_EQ(Minihost(dir, {"import", database, bom, "--as", stem + ".sch"}).exitCode, 0);
        const auto run =
            Minihost(dir, {"run", database, stem + ".sch", "--settings", settings, "--batch"});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        ASSERT_EQ(Minihost(dir, {"export", database, stem + ".TXT", "--to", dir.File("host.txt")})
                      .exitCode,
                  0);
        ASSERT_EQ(Minihost(dir, {"export", database, stem + ".CSV", "--to", dir.File("host.csv")})
                      .exitCode,
                  0);

        const auto tool =
            RunProgram(PARTSLIST_TOOL, dir,
                       {bom, "--settings", settings, "--title", stem + ".sch", "--text",
                        dir.File("tool.txt"), "--csv", dir.File("tool.csv")});
        ASSERT_EQ(tool.exitCode, 0) << tool.err;
        EXPECT_EQ(WithoutDate(ReadFile(dir.File("host.txt")), 3),
                  WithoutDate(ReadFile(dir.File("tool.txt")), 3));
        EXPECT_EQ(WithoutDate(ReadFile(dir.File("host.csv")), 2),
                  WithoutDate(ReadFile(dir.File("tool.csv")), 2));
    }
    EXPECT_EQ(boms, 10);
}

} // namespace
