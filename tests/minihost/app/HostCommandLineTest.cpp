/*
 * Checks the host's command-line parser, which turns the arguments after the program name into a
 * THostCommand holding a verb, its positional arguments and its options. The command must come
 * first; options may follow it anywhere, written as --name=value or --name value. A help option
 * anywhere makes the verb Help, and -- makes every later argument positional. Misuse throws
 * TUsageError, whose message the last test matches by substring.
 */
#include "minihost/app/HostCommandLine.h"

#include "minihost/app/UsageError.h"
#include "support/MessageOf.h"

#include <gtest/gtest.h>

namespace {

using minihost::app::THostCommand;
using minihost::app::TUsageError;
using minihost::app::TVerb;
using testing_support::MessageOf;

THostCommand Parse(std::vector<std::string_view> args) {
    return minihost::app::ParseHostCommandLine(args);
}

TEST(HostCommandLine, ReadsEachCommandWithItsOptionsAnywhere) {
    // Positionals fill the database and then the file, wherever the options fall between them;
    // --as keeps the case it was given.
    const auto import =
        Parse({"import", "--under=main.sch", "d.ddb", "sheets/power.sch", "--as", "Power.SCH"});
    EXPECT_EQ(import.verb, TVerb::Import);
    EXPECT_EQ(import.database, "d.ddb");
    EXPECT_EQ(import.file, "sheets/power.sch");
    EXPECT_EQ(import.as, "Power.SCH");
    EXPECT_EQ(import.under, "main.sch");

    const auto kicad = Parse({"import-kicad", "--as=Board.sch", "d.ddb", "board.kicad_sch"});
    EXPECT_EQ(kicad.verb, TVerb::ImportKicad);
    EXPECT_EQ(kicad.database, "d.ddb");
    EXPECT_EQ(kicad.file, "board.kicad_sch");
    EXPECT_EQ(kicad.as, "Board.sch");

    // --param may repeat and each is kept whole, so a value may itself hold '=' as in B=x=y;
    // --batch is a flag with no value.
    const auto run = Parse({"run", "d.ddb", "main.sch", "--param", "A=1", "--batch", "--settings",
                            "s.pls", "--param=B=x=y"});
    EXPECT_EQ(run.verb, TVerb::Run);
    EXPECT_EQ(run.document, "main.sch");
    EXPECT_EQ(run.settings, "s.pls");
    EXPECT_EQ(run.parameters, (std::vector<std::string>{"A=1", "B=x=y"}));
    EXPECT_TRUE(run.batch);

    const auto exported = Parse({"export", "d.ddb", "main.TXT", "--to", "-"});
    EXPECT_EQ(exported.document, "main.TXT");
    EXPECT_EQ(exported.to, "-");

    EXPECT_EQ(Parse({"create", "d.ddb"}).database, "d.ddb");
    EXPECT_EQ(Parse({"list", "d.ddb"}).verb, TVerb::List);
    // demo takes an optional folder; without one demoFolder stays empty.
    EXPECT_FALSE(Parse({"demo"}).demoFolder.has_value());
    EXPECT_EQ(Parse({"demo", "out"}).demoFolder, "out");
}

TEST(HostCommandLine, HelpWinsAndDoubleDashEndsTheOptions) {
    EXPECT_EQ(Parse({"--help"}).verb, TVerb::Help);
    // Help wins even over an unknown option that follows it.
    EXPECT_EQ(Parse({"run", "-h", "--unknown"}).verb, TVerb::Help);
    // After -- the text --help is taken as the document name, and in the next line a lone - as the
    // file name.
    const auto dashed = Parse({"export", "d.ddb", "--", "--help"});
    EXPECT_EQ(dashed.verb, TVerb::Export);
    EXPECT_EQ(dashed.document, "--help");
    EXPECT_EQ(Parse({"import", "d.ddb", "--", "-"}).file, "-");
}

TEST(HostCommandLine, RefusesWhatItCannotRun) {
    // Argument counts are named in singular or plural, each verb refuses options it does not take,
    // --to without a value and --as given twice are refused, --batch takes no value, and --param
    // needs a non-empty name before '=' and no '|'.
    const struct {
        std::vector<std::string_view> args;
        std::string message;
    } cases[] = {
        {{}, "no command given"},
        {{"remove", "d.ddb"}, "unknown command 'remove'"},
        {{"--batch", "run", "d.ddb", "main.sch"}, "the command comes first, before '--batch'"},
        {{"create"}, "'create' takes DB, not 0 arguments"},
        {{"import", "d.ddb"}, "'import' takes DB FILE, not 1 argument"},
        {{"list", "d.ddb", "more"}, "'list' takes DB, not 2 arguments"},
        {{"demo", "a", "b"}, "'demo' takes [DIR], not 2 arguments"},
        {{"list", "d.ddb", "--to", "x"}, "'list' has no option '--to'"},
        {{"export", "d.ddb", "n", "--as", "x"}, "'export' has no option '--as'"},
        {{"export", "d.ddb", "n", "--to"}, "--to needs a value"},
        {{"import", "d.ddb", "f", "--as", "a", "--as", "b"}, "--as is given twice"},
        {{"import-kicad", "d.ddb", "r", "--under", "s"}, "'import-kicad' has no option '--under'"},
        {{"import-kicad", "d.ddb"}, "'import-kicad' takes DB ROOT.kicad_sch, not 1 argument"},
        {{"run", "d.ddb", "s", "--batch=yes"}, "--batch takes no value"},
        {{"run", "d.ddb", "s", "--param", "NOVALUE"}, "--param takes NAME=VALUE, not 'NOVALUE'"},
        {{"run", "d.ddb", "s", "--param", "=1"}, "--param takes NAME=VALUE, not '=1'"},
        {{"run", "d.ddb", "s", "--param", "A=1|B=2"}, "holds '|'"},
    };
    for (const auto& c : cases) {
        // The expected text is matched as a substring, so wording around it may vary.
        const std::string message = MessageOf<TUsageError>([&] { Parse(c.args); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

} // namespace
