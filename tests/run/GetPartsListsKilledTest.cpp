// A run killed at any moment (the host process dies: a crash, a kill, the power switch of a
// process) leaves a design database that opens and passes SQLite's integrity check, the
// user's documents as they were, and of each report either none or the complete one.
#include "RunFixture.h"

#include "minihost/ddb/Sqlite.h"
#include "minihost/ddb/Store.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::RunFixture;
using testing_support::SheetText;
using testing_support::WithoutDate;

// The run is killed at twelve evenly spaced moments, from 1/12 to 12/12 of the time a full run
// took.
constexpr int kKillPoints = 12;
constexpr const char* kTextReport = "main.TXT";
constexpr const char* kCsvReport = "main.CSV";

// Four sheets of 2500 parts each, so a run lasts long enough for a kill to land in the middle of
// it.
std::vector<std::string> ManySheets() {
    std::vector<std::string> sheets;
    for (int sheet = 0; sheet < 4; ++sheet) {
        std::vector<std::string> lines = {HeaderLine()};
        for (int i = 0; i < 2500; ++i) {
            lines.push_back(ComponentLine("R" + std::to_string(sheet * 10000 + i),
                                          std::to_string(i % 300) + "k", {"field", "another"}));
        }
        sheets.push_back(SheetText(lines));
    }
    return sheets;
}

class KilledRun : public RunFixture {
protected:
    void SetUp() override {
        StartHost(ManySheets());
        parameters.IncludedFields = {"Quantity", "Part Type", "Designator List"};
        sheets = FolderContents();
    }

    // Deletes each document of the Amplifier project that was not among the sheets, so every
    // killed run starts from the same documents.
    void RemoveReports() {
        auto db = minihost::ddb::DesignDatabase::Open(database);
        for (const auto& info : db.ListDocuments("Amplifier")) {
            if (!sheets.contains(info.Name)) {
                db.DeleteDocument(info.Id);
            }
        }
    }

    std::map<std::string, std::string> sheets;
};

TEST_F(KilledRun, LeavesTheDatabaseWholeAndEachReportAbsentOrComplete) {
    const auto started = std::chrono::steady_clock::now();
    // A first, uninterrupted run measures the run time and gives the complete reports; any report
    // a killed run leaves behind must equal these.
    Run();
    const auto runTime = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(log.ErrorFlag()) << log.Text();
    auto complete = FolderContents();
    const std::string text = WithoutDate(complete[kTextReport], 3);
    const std::string csv = WithoutDate(complete[kCsvReport], 2);
    // The complete reports are removed, so a report found after a killed run can only have come
    // from that run.
    RemoveReports();

    for (int point = 1; point <= kKillPoints; ++point) {
        SCOPED_TRACE("killed after " + std::to_string(point) + "/" + std::to_string(kKillPoints) +
                     " of a run's time");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves with _exit, so it runs no exit handlers and does not flush stdio
        // buffers it shares with the parent.
        if (child == 0) {
            Run();
            ::_exit(0);
        }
        // At point 6, for example, the child is killed after half the measured run time; SIGKILL
        // gives it no chance to clean up.
        std::this_thread::sleep_for(runTime * point / kKillPoints);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        auto db = minihost::ddb::store::Open(database);
        minihost::ddb::Statement check(db, "PRAGMA integrity_check");
        ASSERT_TRUE(check.Step());
        EXPECT_EQ(check.Text(0), "ok");
        auto after = FolderContents();
        for (const auto& [name, content] : sheets) {
            EXPECT_EQ(after[name], content) << name;
        }
        // A report may be missing, but if it is there it must match the complete one apart from
        // its date line.
        if (after.contains(kTextReport)) {
            EXPECT_EQ(WithoutDate(after[kTextReport], 3), text);
        }
        if (after.contains(kCsvReport)) {
            EXPECT_EQ(WithoutDate(after[kCsvReport], 2), csv);
        }
        RemoveReports();
    }
}

} // namespace
