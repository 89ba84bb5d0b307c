// The run against a design database that fails it: a file the user may not write, another
// program holding the write lock, a full disk, a damaged file, a file deleted under the open
// project. Each time the run says so in its log, the user's documents stay as they were, and
// no temporary document is left behind.
#include "RunFixture.h"

#include "minihost/ddb/Sqlite.h"
#include "minihost/ddb/Store.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::RunFixture;
using testing_support::SheetText;

constexpr const char* kFailure = "Error - Unknown exception during processing.\r\n";

// Sheets large enough that their bill of materials spans several database pages.
std::vector<std::string> LargeSheets() {
    std::vector<std::string> sheets;
    for (int sheet = 0; sheet < 4; ++sheet) {
        std::vector<std::string> lines = {HeaderLine()};
        for (int i = 0; i < 600; ++i) {
            lines.push_back(ComponentLine("R" + std::to_string(sheet * 1000 + i),
                                          std::to_string(i % 40) + "k",
                                          {"a part field that takes some room"}));
        }
        sheets.push_back(SheetText(lines));
    }
    return sheets;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DatabaseFault : public RunFixture {
protected:
    void SetUp() override {
        StartHost(LargeSheets());
        before = FolderContents();
    }

    // What the run must leave: its failure in the log, the documents as they were, and not
    // one temporary document.
    void ExpectFailureAndNothingLost(const std::string& runLog) {
        EXPECT_TRUE(runLog.starts_with(kFailure)) << runLog;
        EXPECT_EQ(FolderContents(), before);
        auto db = minihost::ddb::store::Open(database);
        minihost::ddb::Statement check(db, "PRAGMA integrity_check");
        ASSERT_TRUE(check.Step());
        EXPECT_EQ(check.Text(0), "ok");
    }

    std::map<std::string, std::string> before;
};

// Root may write any file: the run then goes to a child process that gives up root first,
// so that the file is read-only for it as for any user without write permission.
TEST_F(DatabaseFault, AFileTheUserMayNotWrite) {
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(std::filesystem::path(database).parent_path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(database.c_str(), 0444), 0);
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        const bool dropped = !root || (::setgid(65534) == 0 && ::setuid(65534) == 0);
        if (dropped) {
            Run();
            const std::string& text = log.Text();
            [[maybe_unused]] const auto written = ::write(channel[1], text.data(), text.size());
        }
        ::_exit(dropped ? 0 : 3);
    }
    ::close(channel[1]);
    std::string runLog;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        runLog.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not run";
    ::chmod(database.c_str(), 0644);
    ExpectFailureAndNothingLost(runLog);
}

TEST_F(DatabaseFault, AnotherProgramHoldsTheWriteLock) {
    auto other = minihost::ddb::store::Open(database);
    other.Exec("BEGIN IMMEDIATE");
    Run(); // waits out the busy time-out, then fails
    other.Exec("ROLLBACK");
    ExpectFailureAndNothingLost(log.Text());
}

// A file that may not grow is what a full disk is to SQLite: its writes fail with no room.
TEST_F(DatabaseFault, TheDiskIsFull) {
    const auto size = std::filesystem::file_size(database);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{static_cast<rlim_t>(size), previous.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    Run();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    ExpectFailureAndNothingLost(log.Text());
}

struct TDamage {
    const char* what;
    std::function<void(std::string&)> damage;
};

// A damaged file is read, never repaired or rewritten by the run: its bytes stay as found.
TEST_F(DatabaseFault, ADamagedFileIsLeftAsItIs) {
    const std::string intact = FileBytes(database);
    const std::vector<TDamage> damages = {
        {"header overwritten", [](std::string& bytes) { bytes.replace(0, 16, 16, '\x55'); }},
        {"cut in half", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        std::string damaged = intact;
        d.damage(damaged);
        testing_support::WriteFile(database, damaged);
        Run();
        EXPECT_TRUE(log.Text().starts_with(kFailure)) << log.Text();
        EXPECT_EQ(FileBytes(database), damaged);
        EXPECT_FALSE(std::filesystem::exists(database + "-wal"));
    }
}

TEST_F(DatabaseFault, TheFileIsDeletedUnderTheOpenProject) {
    ASSERT_TRUE(std::filesystem::remove(database));
    Run();
    EXPECT_TRUE(log.Text().starts_with(kFailure)) << log.Text();
    EXPECT_FALSE(std::filesystem::exists(database)) << "nothing may create an empty file there";
}

} // namespace
