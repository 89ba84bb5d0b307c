// The built program as a user runs it: exit status, standard output and standard error.
#include "minihost/app/DemoProject.h"
#include "support/BomText.h"
#include "support/TempDir.h"

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>
#include <vector>

namespace {

using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::Minihost;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TProgramRun;

// Each test gets a fresh temporary folder with an empty design database made by the real program
// and two sheets, one with LF line ends and one with bare CR line ends, so imports exercise
// line-end conversion.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs against a database that
        // was never created.
        ASSERT_EQ(Minihost(dir, {"create", database}).exitCode, 0);
        dir.Write("main.sch", HeaderLine() + "\n" + ComponentLine("R1", "10k") + "\n");
        dir.Write("power.sch", HeaderLine() + "\r" + ComponentLine("C1", "1uF") + "\r");
    }

    TempDir dir;
    // Members are initialised in declaration order, so dir must stay above this line or File would
    // be called on an unconstructed TempDir.
    const std::string database = dir.File("design.ddb");
};

TEST_F(Program, SheetsGoInAndComeOutByteForByte) {
    EXPECT_EQ(Minihost(dir, {"import", database, dir.File("main.sch")}).exitCode, 0);
    // --under nests the sheet beneath main.sch and --as stores it as supply.sch; the listing below
    // shows the nesting as deeper indentation.
    EXPECT_EQ(Minihost(dir, {"import", database, "--under", "main.sch", dir.File("power.sch"),
                             "--as", "supply.sch"})
                  .exitCode,
              0);
    const auto list = Minihost(dir, {"list", database});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "Documents       Folder\n"
                        "  main.sch      Sch\n"
                        "    supply.sch  Sch\n");

    // Export gives CRLF line ends although main.sch was written with LF.
    const std::string main = HeaderLine() + "\r\n" + ComponentLine("R1", "10k") + "\r\n";
    const auto exported = Minihost(dir, {"export", database, "main.sch"});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, main);
    EXPECT_EQ(
        Minihost(dir, {"export", database, "supply.sch", "--to", dir.File("out.sch")}).exitCode, 0);
    // supply.sch came from power.sch, which used bare CR, and also comes back with CRLF.
    EXPECT_EQ(ReadFile(dir.File("out.sch")),
              HeaderLine() + "\r\n" + ComponentLine("C1", "1uF") + "\r\n");
}

// Every refusal must exit with status 2, print nothing on standard output and contain the expected
// text in standard error; only a substring is checked, so messages may carry more detail.
TEST_F(Program, RefusalsSayWhyAndExitWithTwo) {
    dir.Write("bad.sch", HeaderLine() + "\n" + ComponentLine("R1", "10k") + "\nR2,10k\n");
    ASSERT_EQ(Minihost(dir, {"import", database, dir.File("main.sch")}).exitCode, 0);
    // Snapshot of the database bytes, so the refused create and the failed import of bad.sch can
    // be shown to leave it unchanged.
    const std::string before = ReadFile(database);
    const struct {
        std::vector<std::string> args;
        std::string err;
        // Extra NAME=VALUE settings placed before the program on the env command line; empty for
        // most cases.
        std::string environment = "";
    } cases[] = {
        {{}, "minihost: no command given\nTry 'minihost --help'.\n"},
        {{"copy", database}, "minihost: unknown command 'copy'"},
        {{"create", database},
         "minihost: design database '" + database + "' cannot be created: it exists\n"},
        {{"import", database, dir.File("bad.sch")},
         "minihost: " + dir.File("bad.sch") +
             ": line 3 has 2 fields; every line of a sheet "
             "needs at least 28\n"},
        {{"import", dir.File("absent.ddb"), dir.File("main.sch")},
         "minihost: design database '" + dir.File("absent.ddb") + "' does not exist\n"},
        {{"export", database, "main.sch", "--to", database}, "it is the design database"},
        {{"export", database, "absent.sch"}, "has no document absent.sch in \"Documents\""},
        {{"run", database, "main.sch", "--batch"}, "'run' needs --settings FILE.pls"},
        {{"run", database, "main.sch", "--settings", "s.pls"},
         "cannot load the plug-in " + dir.File("absent.so"),
         "MINIHOST_PLUGIN=" + dir.File("absent.so")},
        // A window nobody can see would wait for ever.
        {{"open", database}, "'open' shows a window and needs a display", "DISPLAY=:0"},
        {{"open", database, "second.ddb"}, "'open' takes [DB], not 2 arguments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const auto run = Minihost(dir, c.args, c.environment);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadFile(database), before); // nothing was stored
    // --help prints its usage on standard output; only the first 31 characters are compared.
    EXPECT_EQ(Minihost(dir, {"--help"}).out.substr(0, 31), "Usage: minihost COMMAND ARGUMEN");
}

#ifdef MINIHOST_PLUGIN_PATH

// Built only when the build defines a plug-in path. The run is on power.sch, a sub-sheet, yet the
// report is titled main.sch and holds components from every sheet.
TEST_F(Program, RunsThePlugInInBatchModeOnAnySheetOfTheProject) {
    const auto demo = minihost::app::BuildDemoProject(dir.File("demo"));
    const auto run = Minihost(
        dir, {"run", demo.database, "power.sch", "--batch", "--settings", demo.settingsFile});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Parts List Processing Complete\n");
    // The report is stored back in the database under the name the demo gives as textReport and
    // read out through export.
    const auto report = Minihost(dir, {"export", demo.database, demo.textReport});
    EXPECT_EQ(report.exitCode, 0) << report.err;
    // Every sheet's components: main.sch, power.sch and audio.sch hold the 100nF ones.
    for (const std::string& part : std::vector<std::string>{
             "Compressed Designator Parts Report: main.sch\r\n",
             "5   100nF         CAP CER 100NF 16V X7R 0402       C3-C5, C8, C11   "}) {
        EXPECT_NE(report.out.find(part), std::string::npos) << part << "\n" << report.out;
    }

    // A settings file that does not exist ends with status 1, not the 2 of a refusal; the
    // plug-in's own error text is passed on to standard error, followed by the host's explanation.
    const auto unread = Minihost(
        dir, {"run", demo.database, "main.sch", "--batch", "--settings", dir.File("absent.pls")});
    EXPECT_EQ(unread.exitCode, 1);
    EXPECT_EQ(unread.out, "");
    for (const std::string& part : std::vector<std::string>{
             "Error - Saved parameters could not be read from the parameter file.\nThe parameter "
             "dialog will be presented.\n",
             "minihost: the settings file " + dir.File("absent.pls") + " could not be loaded"}) {
        EXPECT_NE(unread.err.find(part), std::string::npos) << part << "\n" << unread.err;
    }
}

// The demo command builds the project, runs the plug-in and prints the listing and the report, and
// must print no minihost: diagnostic at all.
TEST_F(Program, TheDemoRunsTheWholePathOnAHierarchicalProject) {
    const auto demo = Minihost(dir, {"demo", dir.File("demo")});
    EXPECT_EQ(demo.exitCode, 0) << demo.err;
    EXPECT_EQ(demo.err.find("minihost:"), std::string::npos) << demo.err;
    for (const std::string& part : std::vector<std::string>{
             "Design database: " + dir.File("demo/demo.ddb"), "      filter.sch  Sch\n",
             "Parts List Processing Complete\n", "Compressed Designator Parts Report: main.sch\r\n",
             std::string("5   10k           RES 10K OHM 1% 1/16W 0402        R1, R3-R4, ") +
                 "R7-R8   "}) {
        EXPECT_NE(demo.out.find(part), std::string::npos) << part << "\n" << demo.out;
    }
    const auto list = Minihost(dir, {"list", dir.File("demo/demo.ddb")});
    // The run stores its text and CSV reports as main.TXT and main.CSV in the design database.
    EXPECT_NE(list.out.find("  main.TXT"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("  main.CSV"), std::string::npos) << list.out;

    // A second demo into the same folder is refused with status 2 instead of replacing the
    // database.
    const auto again = Minihost(dir, {"demo", dir.File("demo")});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("will not replace " + dir.File("demo/demo.ddb")), std::string::npos);
}

#endif

} // namespace
