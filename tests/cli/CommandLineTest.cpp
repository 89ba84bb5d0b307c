/*
 * Tests `cli::ParseCommandLine`: the defaults from a lone file name, the effect of each option,
 * where the columns come from, `--help`, `--version`, `--` and `-`, and the usage-error messages.
 * `Parse` wraps the call so each test can pass a brace list of string_views. Errors are checked by
 * catching `cli::TUsageError` and searching `what()` for a fragment, so the wording around each
 * fragment is not fixed.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace {

cli::TToolOptions Parse(std::vector<std::string_view> args) {
    return cli::ParseCommandLine(args);
}

TEST(CommandLine, DefaultsWriteTheTextReportToStandardOutput) {
    const auto o = Parse({"boards/main.csv"});
    EXPECT_EQ(o.bomFile, "boards/main.csv");
    // The title is the file's name without its directories.
    EXPECT_EQ(o.title, "main.csv");
    EXPECT_EQ(o.textFile, "-");
    EXPECT_FALSE(o.csvFile.has_value());
    // Without `--fields` or `--settings`, these five columns are used.
    EXPECT_EQ(o.parameters.IncludedFields,
              (std::vector<std::string>{"Part Type", "Description", "Quantity", "Footprint",
                                        "Designator List"}));
    EXPECT_EQ(o.parameters.SortField, "Part Field 1");
    EXPECT_EQ(o.parameters.Separator, 32);
    EXPECT_TRUE(o.parameters.CompressedDesignators);
    EXPECT_TRUE(o.parameters.PrintHeaders);
    EXPECT_TRUE(o.parameters.GenerateText);
    EXPECT_FALSE(o.parameters.GenerateCSV);
}

TEST(CommandLine, ReadsEveryOption) {
    // The `--fields` value is split at commas and blanks around each name are dropped. `--sort=`
    // and the separate-value form both work, and options may follow the file name, as `--title`
    // does here.
    const auto o = Parse({"--fields", " Quantity, Part Type ,Designator List,Designator",
                          "--sort=Designator", "--separator", "124", "--no-compress",
                          "--no-headers", "--csv", "out.csv", "in.csv", "--title", "Top"});
    EXPECT_EQ(o.parameters.IncludedFields,
              (std::vector<std::string>{"Quantity", "Part Type", "Designator List", "Designator"}));
    EXPECT_EQ(o.parameters.SortField, "Designator");
    EXPECT_EQ(o.parameters.Separator, 124);
    EXPECT_FALSE(o.parameters.CompressedDesignators);
    EXPECT_FALSE(o.parameters.PrintHeaders);
    EXPECT_EQ(o.csvFile, "out.csv");
    // Asking only for `--csv` turns the text report off.
    EXPECT_FALSE(o.textFile.has_value()); // only the documents asked for
    EXPECT_FALSE(o.parameters.GenerateText);
    EXPECT_TRUE(o.parameters.GenerateCSV);
    EXPECT_EQ(o.title, "Top");
}

TEST(CommandLine, ColumnsComeFromFieldsElseTheSettingsFileElseTheDefault) {
    // An empty `--fields` gives no columns, not the default five.
    EXPECT_EQ(Parse({"a.csv", "--fields", ""}).parameters.IncludedFields.size(), 0u);
    EXPECT_EQ(Parse({"a.csv", "--fields", "Quantity"}).parameters.IncludedFields,
              std::vector<std::string>{"Quantity"});
    // The settings file decides unless --fields is given.
    EXPECT_EQ(Parse({"a.csv", "--settings", "s.pls"}).parameters.IncludedFields.size(), 0u);
    // With `explicitFields` false, the settings file's columns take over.
    EXPECT_FALSE(Parse({"a.csv", "--settings", "s.pls"}).explicitFields);
}

TEST(CommandLine, VersionHelpEndOfOptionsAndStandardInput) {
    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_TRUE(Parse({"--version"}).version);
    EXPECT_EQ(cli::VersionText().substr(0, 10), "partslist ");

    // After `--`, "--help" is taken as the file name, not as an option.
    const auto dashed = Parse({"--fields", "Quantity", "--", "--help"});
    EXPECT_FALSE(dashed.help);
    EXPECT_EQ(dashed.bomFile, "--help");
    EXPECT_EQ(Parse({"--", "-board.csv"}).bomFile, "-board.csv");

    // A lone "-" is accepted both as the input and as the CSV target; as input, it gets the title
    // "standard input".
    const auto piped = Parse({"-", "--csv", "-"});
    EXPECT_EQ(piped.bomFile, "-");
    EXPECT_EQ(piped.title, "standard input");
    EXPECT_EQ(piped.csvFile, "-");
}

struct UsageCase {
    std::vector<std::string_view> args;
    const char* messagePart;
};

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
    // Among other things, these cases show that field names are case-sensitive, that separators
    // outside 1 to 255 or not a number are refused, and that `--print-bom` refuses report options.
    const std::vector<UsageCase> cases = {
        {{}, "no bill-of-materials file"},
        {{"a.csv", "b.csv"}, "one bill-of-materials file only"},
        {{"a.csv", "--fields", "Part Type,part type"}, "\"part type\" is not a field name"},
        {{"a.csv", "--fields", "Part Type,,Quantity"}, "empty field name"},
        {{"a.csv", "--separator", "0"}, "from 1 to 255"},
        {{"a.csv", "--separator", "256"}, "from 1 to 255"},
        {{"a.csv", "--separator", "4x"}, "from 1 to 255"},
        {{"a.csv", "--separator", ""}, "from 1 to 255"},
        {{"a.csv", "--separator"}, "--separator needs a value"},
        {{"a.csv", "--bogus"}, "unknown option --bogus"},
        {{"a.csv", "--no-headers=1"}, "takes no value"},
        {{"a.csv", "--version=2"}, "takes no value"},
        {{"a.csv", "--sort", "part type"}, "--sort: \"part type\" is not a field name"},
        {{"a.csv", "--sort", ""}, "--sort: \"\" is not a field name"},
        {{"a.csv", "--", "b.csv"}, "one bill-of-materials file only, not also \"b.csv\""},
        {{"--fields", "Quantity", "--"}, "no bill-of-materials file"},
        {{"--print-bom", "a.kicad_sch", "--text", "t"}, "--print-bom writes the bill of materials"},
        {{"--print-bom", "a.kicad_sch", "--csv", "c"}, "it takes no --text, --csv or --settings"},
        {{"--print-bom", "a.kicad_sch", "--settings", "s.pls"}, "it takes no --text"},
        {{"--print-bom"}, "no bill-of-materials file"},
    };
    for (const auto& c : cases) {
        // Labels any failure with the case's fragment, so the failing entry of the loop can be
        // found.
        SCOPED_TRACE(c.messagePart);
        try {
            Parse(c.args);
            // Reached only when `Parse` returns normally, which means no usage error was thrown.
            FAIL() << "no usage error";
        } catch (const cli::TUsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST(CommandLine, AnUnknownSortFieldListsTheFieldsToSortOn) {
    try {
        Parse({"a.csv", "--sort", "Colour"});
        FAIL() << "no usage error";
    } catch (const cli::TUsageError& e) {
        const std::string message = e.what();
        // Samples names from the start, the middle and the end of the sort list to show the whole
        // list is in the message.
        for (const char* name : {"Part Type", "Description", "Quantity", "Footprint", "Designator",
                                 "Part Field 1", "Part Field 16", "Library Field 8"}) {
            EXPECT_NE(message.find(name), std::string::npos) << name;
        }
    }
    // Both lists' names for the designators sort on them.
    EXPECT_EQ(Parse({"a.csv", "--sort", "Designator"}).parameters.SortField, "Designator");
    // Both spellings are accepted and kept as given rather than mapped to one name.
    EXPECT_EQ(Parse({"a.csv", "--sort", "Designator List"}).parameters.SortField,
              "Designator List");
}

} // namespace
