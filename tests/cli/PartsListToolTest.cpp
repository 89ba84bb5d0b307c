/*
 * Checks the partslist tool end to end. Most tests write a bill of materials into a temporary
 * folder and run cli::RunPartsList in-process on what cli::ParseCommandLine returns, with a date
 * callback that returns a fixed string. They then compare the exact bytes of the text and CSV
 * reports. The PartsListProgram tests instead start the installed program through the shell and
 * check its exit status, standard output and standard error. Settings tests save files through the
 * parameters dialog's model, and safety tests compare folder listings taken before and after a
 * run.
 */
#include "cli/PartsListTool.h"
#include "settings/PartsListParametersModel.h"
#include "settings/SettingsFile.h"

#include "support/BomText.h"
#include "support/DesignatorExamples.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include <unistd.h>

namespace {

using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Ends every line, the last one included, with CR LF, which is the line end both reports use; an
// empty vector gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l + "\r\n";
    }
    return text;
}

// Runs the tool in-process on a bill of materials, with "DATE" as the date line.
struct ToolRun {
    // Delegates to the byte constructor, so list-built and byte-built bills of materials take the
    // same path.
    ToolRun(const std::vector<std::string>& bomLines, std::vector<std::string> args)
        : ToolRun(Lines(bomLines), std::move(args)) {}
    // Puts the bill of materials path first and always appends --text and --csv targets inside
    // dir. Every run therefore writes both reports where Text() and Csv() read them, and the
    // preambles can name "board.csv". The callback returning "DATE" keeps the date line fixed so
    // whole documents can be compared.
    ToolRun(const std::string& bomBytes, std::vector<std::string> args) {
        WriteFile(dir.File("board.csv"), bomBytes);
        args.insert(args.begin(), dir.File("board.csv"));
        args.insert(args.end(), {"--text", dir.File("out.txt"), "--csv", dir.File("out.csv")});
        // The views point into args, which stays alive for the whole constructor, so the parsed
        // command line never outlives its strings.
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream err;
        exitCode = cli::RunPartsList(cli::ParseCommandLine(views), err, [] { return "DATE"; });
        errors = err.str();
    }
    // Reads only while this object, and so its temporary folder, is alive.
    std::string Text() const { return ReadFile(dir.File("out.txt")); }
    std::string Csv() const { return ReadFile(dir.File("out.csv")); }

    // Declared before the constructor body runs, so the folder exists when the bill of materials
    // is written into it.
    TempDir dir;
    int exitCode = -1;
    std::string errors;
};

// The title "Compressed Designator Parts Report: board.csv" is 45 characters, so the 45 '=' signs
// underline it exactly. The date line and two empty lines follow.
const std::string kTextPreamble = "Compressed Designator Parts Report: board.csv\r\n" +
                                  std::string(45, '=') + "\r\nDATE\r\n\r\n\r\n";
// The CSV heading has no underline and no empty lines: the title, then the date.
const std::string kCsvPreamble = "Compressed Designator Parts Report: board.csv\r\nDATE\r\n";

// Each example list is one group; groups are told apart by their part type "gN".
TEST(PartsListTool, DesignatorExamplesInBothDocuments) {
    // All example lists go into one bill of materials; each part type "gN" keeps its group's
    // designators together, and sorting on Part Type puts the groups back in example order.
    const auto& examples = testing_support::kDesignatorExamples;
    std::vector<std::string> bom = {HeaderLine()};
    for (std::size_t g = 0; g < examples.size(); ++g) {
        std::istringstream in{std::string(examples[g].designators)};
        for (std::string d; in >> d;) {
            bom.push_back(ComponentLine(d, "g" + std::to_string(g)));
        }
    }
    // The same input is run compressed and uncompressed, so both forms of every example are
    // checked against one bill of materials.
    for (const bool compressed : {true, false}) {
        SCOPED_TRACE(compressed);
        std::vector<std::string> args = {"--fields", "Designator List", "--sort", "Part Type",
                                         "--no-headers"};
        if (!compressed) {
            args.push_back("--no-compress");
        }
        const ToolRun run(bom, args);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::string csv = kCsvPreamble;
        std::string text = kTextPreamble;
        for (const auto& e : examples) {
            const std::string line(compressed ? e.compacted : e.uncompacted);
            csv += "\"" + line + "\"\r\n";
            // The designator cell is 30 characters wide, and the default separator, a space,
            // follows it. For example, "R1-R2" is padded with 25 spaces and then the separator is
            // added.
            if (line.size() < 30) {
                text += line + std::string(30 - line.size(), ' ') + " \r\n";
            } else { // 30 characters do not fit the designator cell: R2 goes on
                // Only one example reaches the full 30 characters; asserting it here keeps the
                // hand-built wrap below matched to that example.
                ASSERT_EQ(line, "C1, C2, C3, C5, C7, C8, R1, R2");
                // "C1, C2, C3, C5, C7, C8, " is 24 characters, "R1, " makes 28 and "R2" makes 30,
                // which does not fit. The first line stops at R1 without its comma and is padded
                // to 30 plus the separator. The continuation line is a space followed by R2 padded
                // to 30.
                text += "C1, C2, C3, C5, C7, C8, R1     \r\n R2" + std::string(28, ' ') + "\r\n";
            }
        }
        EXPECT_EQ(run.Csv(), csv);
        EXPECT_EQ(run.Text(), text);
    }
}

// Sorting goes by character code, so upper-case letters sort before lower-case ones.
TEST(PartsListTool, SortedIndexExamples) {
    // Part types A, b, B, a sort as A, B, a, b; equal part types keep their order.
    const ToolRun byType(
        {HeaderLine(), ComponentLine("X1", "A"), ComponentLine("X2", "b"), ComponentLine("X3", "B"),
         ComponentLine("X4", "a"), ComponentLine("X5", "B", {"second"})},
        {"--fields", "Part Type,Designator List", "--sort", "Part Type", "--no-headers"});
    // X3 and X5 share part type B yet come out as two rows, in the order they appear in the input.
    EXPECT_EQ(byType.Csv(), kCsvPreamble + Lines({"\"A\",\"X1\"", "\"B\",\"X3\"", "\"B\",\"X5\"",
                                                  "\"a\",\"X4\"", "\"b\",\"X2\""}));
    // Quantities sort as text: 1, 10, 2.
    std::vector<std::string> bom = {HeaderLine(), ComponentLine("D1", "LED")};
    // C1 to C10 give the 1uF group a quantity of 10, the LED has 1 and R1-R2 have 2, so sorting as
    // text gives 1, 10, 2 and not 1, 2, 10.
    for (int i = 1; i <= 10; ++i) {
        bom.push_back(ComponentLine("C" + std::to_string(i), "1uF"));
    }
    bom.push_back(ComponentLine("R1", "1k"));
    bom.push_back(ComponentLine("R2", "1k"));
    // Without --no-headers the CSV starts its rows with the column titles, here "Qty" and "Part
    // Type".
    const ToolRun byQuantity(bom, {"--fields", "Quantity,Part Type", "--sort", "Quantity"});
    EXPECT_EQ(byQuantity.Csv(), kCsvPreamble + Lines({"\"Qty\",\"Part Type\"", "\"1\",\"LED\"",
                                                      "\"10\",\"1uF\"", "\"2\",\"1k\""}));
}

TEST(PartsListTool, TextReportColumnsAndContinuationLines) {
    std::vector<std::string> bom = {HeaderLine()};
    // R5, R1, R3 and R2 are given out of order; in the report they come out sorted and compressed
    // as "R1-R3, R5".
    for (const char* d : {"R5", "R1", "R3", "R2"}) {
        bom.push_back(ComponentLine(d, "10K"));
    }
    // These are the twelve odd numbers 1 to 23. No two of them are consecutive, so no ranges form,
    // and the list is too long for one 30-character cell.
    for (int i = 1; i <= 24; i += 2) {
        bom.push_back(ComponentLine("C" + std::to_string(i), "1uF"));
    }
    // Separator 124 is the character code of '|'. Sorting on Designator puts the C group before
    // the R group because 'C' sorts before 'R'.
    const ToolRun run(bom, {"--fields", "Part Type,Designator List,Quantity", "--separator", "124",
                            "--sort", "Designator"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Each column is as wide as its title: Part Type takes 9 and Qty takes 3, while Designator
    // fills its fixed 30. The continuation line leaves Part Type blank and carries no Qty cell and
    // no trailing separator.
    EXPECT_EQ(run.Text(), kTextPreamble + Lines({"Part Type|Designator                    |Qty|",
                                                 "1uF      |C1, C3, C5, C7, C9, C11, C13  |12 |",
                                                 "         |C15, C17, C19, C21, C23       ",
                                                 "10K      |R1-R3, R5                     |4  |"}));
    // The CSV keeps the whole designator list in one quoted field, with no wrapping.
    EXPECT_EQ(run.Csv(), kCsvPreamble + Lines({"\"Part Type\",\"Designator\",\"Qty\"",
                                               "\"1uF\",\"C1, C3, C5, C7, C9, C11, C13, C15, "
                                               "C17, C19, C21, C23\",\"12\"",
                                               "\"10K\",\"R1-R3, R5\",\"4\""}));
}

// With only --csv given, the designators stay in bill of materials order.
TEST(PartsListTool, CsvAloneKeepsTheBillOfMaterialsOrder) {
    const std::vector<std::string> bom = {HeaderLine(), ComponentLine("R3", "1k"),
                                          ComponentLine("R1", "1k"), ComponentLine("R2", "1k")};
    TempDir dir;
    WriteFile(dir.File("b.csv"), Lines(bom));
    const std::string in = dir.File("b.csv");
    const std::string out = dir.File("b.out.csv");
    // No --text is given; the last check shows that no text report is written under a name derived
    // from the CSV.
    const std::vector<std::string_view> args = {in, "--fields", "Designator List", "--csv", out};
    std::ostringstream err;
    ASSERT_EQ(cli::RunPartsList(cli::ParseCommandLine(args), err, [] { return "D"; }), 0);
    // R3 stays first, while R1 and R2, which are adjacent in the input, still join into the range
    // R1-R2.
    EXPECT_EQ(ReadFile(dir.File("b.out.csv")),
              "Compressed Designator Parts Report: b.csv\r\nD\r\n\"Designator\"\r\n"
              "\"R3, R1-R2\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.out.txt")));
}

TEST(PartsListTool, DefaultColumnsArePartTypeDescriptionQuantityFootprintDesignators) {
    // An empty argument list selects the default columns; ToolRun still adds the output paths.
    const ToolRun run({HeaderLine(), ComponentLine("R1", "1k"), ComponentLine("R2", "1k")}, {});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Titles and the separator set the widths: "Part Type " and "Description " take 22 characters
    // together, "Qty " takes 4, "Footprint " takes 10 and the designator cell takes 31. The row
    // "1k", 20 spaces, "2   ", 10 spaces and "R1-R2" with 26 spaces lines up under them.
    EXPECT_EQ(run.Text(),
              kTextPreamble +
                  Lines({"Part Type Description Qty Footprint Designator" + std::string(21, ' '),
                         "1k" + std::string(20, ' ') + "2   " + std::string(10, ' ') + "R1-R2" +
                             std::string(26, ' ')}));
}

TEST(PartsListTool, NoOutputColumnsWritesPreambleAndWarning) {
    // An empty --fields value selects no column at all.
    const ToolRun run({HeaderLine(), ComponentLine("R1", "1k")}, {"--fields", ""});
    // The run counts as failed, with exit 1, yet both documents are still written, holding the
    // heading and then the warning.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "Warning - No output columns were selected\n");
    EXPECT_EQ(run.Text(), kTextPreamble + "Warning - No output columns were selected\r\n");
    EXPECT_EQ(run.Csv(), kCsvPreamble + "Warning - No output columns were selected\r\n");
}

TEST(PartsListTool, AFileWithoutAHeaderLineIsAnErrorThatWritesNothing) {
    // An empty file and a file holding only the UTF-8 byte-order mark must both count as empty.
    for (const std::string bytes : {"", "\xEF\xBB\xBF"}) {
        // "--fields" here only marks the run without --no-headers; the header line is required
        // either way.
        for (const char* headers : {"--fields", "--no-headers"}) {
            SCOPED_TRACE(std::string(headers) + " " + std::to_string(bytes.size()));
            std::vector<std::string> args = {"--fields", "Part Type"};
            if (std::string_view(headers) == "--no-headers") {
                args.emplace_back(headers);
            }
            const ToolRun run(bytes, args);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.errors, "Error - " + run.dir.File("board.csv") +
                                      ": the file is empty; a bill of materials starts with a "
                                      "header line\n");
            // An input error is found before any output is opened, so neither report file appears.
            EXPECT_FALSE(std::filesystem::exists(run.dir.File("out.txt")));
            EXPECT_FALSE(std::filesystem::exists(run.dir.File("out.csv")));
        }
    }
}

// Exports from other platforms and spreadsheets: every line end and a byte-order mark read
// as the plain LF file does.
TEST(PartsListTool, EveryLineEndAndAByteOrderMarkReadAlike) {
    // Strips every CR from the sample, which leaves a reference with LF line ends only.
    std::string lf;
    for (const char c :
         ReadFile(std::string(PARTSLIST_SOURCE_DIR) + "/samples/amplifier-board.csv")) {
        if (c != '\r') {
            lf += c;
        }
    }
    // Rebuilds the sample with each LF replaced by the given line end.
    const auto withEnds = [&lf](const std::string& end) {
        std::string bytes;
        for (const char c : lf) {
            bytes += c == '\n' ? end : std::string(1, c);
        }
        return bytes;
    };
    const std::vector<std::string> args = {"--fields", "Designator List,Part Type,Quantity",
                                           "--title", "amp"};
    // The LF run is the reference; the check on its CSV header row makes sure the reference is not
    // itself a failed run that every variant would then match.
    const ToolRun plain(lf, args);
    ASSERT_EQ(plain.exitCode, 0) << plain.errors;
    ASSERT_NE(plain.Csv().find("\"Designator\",\"Part Type\",\"Qty\""), std::string::npos);
    const std::string bom = "\xEF\xBB\xBF";
    // Covers CR LF, bare CR, and the byte-order mark with each of the three line ends; all must
    // give byte-identical reports.
    for (const std::string& bytes : {withEnds("\r\n"), withEnds("\r"), bom + withEnds("\r\n"),
                                     bom + withEnds("\r"), bom + lf}) {
        // Uses the first 40 bytes of the input as the trace, which shows which line end and
        // byte-order mark variant failed.
        SCOPED_TRACE(bytes.substr(0, 40));
        const ToolRun run(bytes, args);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.Text(), plain.Text());
        EXPECT_EQ(run.Csv(), plain.Csv());
    }
}

TEST(PartsListTool, ACommaInTheTitleKeepsTheCsvTitleOneField) {
    const ToolRun run({HeaderLine(), ComponentLine("R1", "1k")},
                      {"--fields", "Part Type", "--title", "Board, rev \"B\""});
    // In the CSV the title becomes one quoted field with its inner quotes doubled, so the comma
    // does not split it.
    EXPECT_EQ(run.Csv(), "\"Compressed Designator Parts Report: Board, rev \"\"B\"\"\"\r\n"
                         "DATE\r\n\"Part Type\"\r\n\"1k\"\r\n");
    // The 36-character report title plus the 14-character "Board, rev \"B\"" plus CR LF gives 52;
    // the text report keeps the title as given.
    EXPECT_EQ(run.Text().substr(0, 52), "Compressed Designator Parts Report: Board, rev \"B\"\r\n");
}

struct ScanFailureCase {
    std::vector<std::string> bom;
    const char* messagePart;
};

TEST(PartsListTool, ScanFailureWritesNoDocument) {
    std::string headerAgain = HeaderLine();
    // Replaces the header's first 12 characters with a designator. The header then reads as a
    // component line whose Qty field holds the title "Qty", which is not a number.
    headerAgain.replace(0, 12, "\"R9\"");
    // The ";" in the last case keeps "1 field" from also matching "1 fields" or "1 field" followed
    // by more digits.
    const std::vector<ScanFailureCase> cases = {
        {{HeaderLine(), ComponentLine("R1", "1k"), "R2,1k,short"}, "line 3: the line has 3 fields"},
        {{HeaderLine(), headerAgain}, "line 2: \"Qty\" is not a quantity"},
        {{HeaderLine(), ""}, "line 2: the line has 0 fields"},
        {{HeaderLine(), "R1"}, "line 2: the line has 1 field;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messagePart);
        const ToolRun run(c.bom, {"--fields", "Part Type"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find(c.messagePart), std::string::npos) << run.errors;
        // A scan failure stops the run before either report is opened.
        EXPECT_FALSE(std::filesystem::exists(run.dir.File("out.txt")));
        EXPECT_FALSE(std::filesystem::exists(run.dir.File("out.csv")));
    }
}

// The installed program: exit status, standard output and standard error.
struct ProcessResult {
    int exitCode;
    std::string out;
    std::string err;
};

// `environment` is put before the program ("LC_ALL=C"), `shell` before the whole command.
ProcessResult RunProgram(const TempDir& dir, const std::string& arguments,
                         const std::string& environment = "", const std::string& shell = "") {
    // The arguments go through the shell unquoted, so callers quote values that hold spaces or
    // commas themselves. Output and errors are redirected into files in dir so that both can be
    // read back after the run.
    const std::string command = shell + " " + environment + " " + std::string(PARTSLIST_TOOL) +
                                " " + arguments + " >" + dir.File("stdout") + " 2>" +
                                dir.File("stderr");
    const int status = std::system(command.c_str());
    // std::system returns a wait status, and WEXITSTATUS takes the program's own exit code from
    // it.
    return {WEXITSTATUS(status), ReadFile(dir.File("stdout")), ReadFile(dir.File("stderr"))};
}

TEST(PartsListProgram, ExitStatusAndMessages) {
    const TempDir dir;
    WriteFile(dir.File("b.csv"), Lines({HeaderLine(), ComponentLine("R1", "1k")}));

    // Without --text or --csv the text report goes to standard output.
    const auto ok = RunProgram(dir, dir.File("b.csv") + " --fields 'Quantity,Part Type'");
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(ok.out.substr(0, 48), "Compressed Designator Parts Report: b.csv\r\n=====");
    // "Qty " is 3 wide plus the separator and "Part Type " is 9 wide plus the separator, so the
    // row is "1   1k        ".
    EXPECT_NE(ok.out.find("\r\n\r\n\r\nQty Part Type \r\n1   1k        \r\n"), std::string::npos)
        << ok.out;

    // 300 is outside the 1 to 255 range of character codes, which is a usage error with exit 2 and
    // not a run failure with exit 1.
    const auto usage = RunProgram(dir, dir.File("b.csv") + " --separator 300");
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("--separator takes a character code from 1 to 255"),
              std::string::npos);

    const auto missing = RunProgram(dir, dir.File("absent.csv"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("absent.csv"), std::string::npos);

    const auto help = RunProgram(dir, "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: partslist BOMFILE"), std::string::npos);

    // Every write to /dev/full fails, so the program must report that the CSV could not be written
    // and exit 1.
    if (std::filesystem::exists("/dev/full")) {
        const auto full = RunProgram(dir, dir.File("b.csv") + " --fields Quantity --csv /dev/full");
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_NE(full.err.find("cannot write /dev/full"), std::string::npos) << full.err;
    }
}

} // namespace

namespace {

// A settings file as the parameters dialog saves it.
std::string SettingsText(const std::string& included, const std::string& output,
                         const std::string& sort, const std::string& separator) {
    // Builds the three sections the settings loader reads; included and output are inserted as
    // given and must end in CR LF themselves.
    return "[IncludedFields]\r\n" + included + "[Output]\r\n" + output +
           "[Miscellaneous]\r\nSortOnField=" + sort + "\r\nSeparator=" + separator + "\r\n";
}

TEST(PartsListToolSettings, TakesColumnsSortSeparatorAndSwitchesFromTheFile) {
    TempDir dir;
    WriteFile(dir.File("b.csv"), Lines({HeaderLine(), ComponentLine("R2", "10k"),
                                        ComponentLine("C1", "1uF"), ComponentLine("R1", "10k")}));
    // Saved as the parameters dialog saves it.
    TPartsListParametersModel form;
    // Selects each field by its position in the available list and moves it across, in the same
    // way a user would in the dialog.
    for (const char* name : {"Part Type", "Designator List"}) {
        const auto& available = form.Available();
        const auto at = std::find(available.begin(), available.end(), name);
        form.SetAvailableSelected(static_cast<std::size_t>(at - available.begin()), true);
        form.Add();
    }
    form.SetSortIndex(4); // "Designator"
    form.SeparatorText = "124";
    form.FileName = dir.File("out.txt");
    form.CompressedDesignators = false;
    form.PrintHeaders = false;
    // The form's choices are uncompressed designators, no column titles, '|' as separator and
    // sorting on Designator; the file must carry all of them into the run.
    SaveParametersToFile(form, dir.File("s.pls"));
    const std::string bom = dir.File("b.csv");
    const std::string settings = dir.File("s.pls");
    std::ostringstream err;
    const std::vector<std::string_view> args = {bom, "--settings", settings};
    ASSERT_EQ(cli::RunPartsList(cli::ParseCommandLine(args), err, [] { return "D"; }), 0)
        << err.str();
    EXPECT_EQ(err.str(), "");
    const std::string head = "Compressed Designator Parts Report: b.csv\r\n";
    // The title with "b.csv" is 41 characters, hence 41 '=' signs. Part Type keeps its 9-character
    // title width though no title row is printed, and designators show as "R1, R2" because
    // compression is off.
    EXPECT_EQ(ReadFile(dir.File("out.txt")), head + std::string(41, '=') + "\r\nD\r\n\r\n\r\n" +
                                                 "1uF      |C1" + std::string(28, ' ') + "|\r\n" +
                                                 "10k      |R1, R2" + std::string(24, ' ') +
                                                 "|\r\n");
    // The CSV report is written beside the text report under the same stem with the extension
    // "CSV".
    EXPECT_EQ(ReadFile(dir.File("out.CSV")),
              head + "D\r\n\"1uF\",\"C1\"\r\n\"10k\",\"R1, R2\"\r\n");

    // Options given on the command line win over the file.
    std::ostringstream err2;
    const std::string text2 = dir.File("two.txt");
    // --fields, --separator and --text replace the file's values, while the file's sort on
    // Designator still holds.
    const std::vector<std::string_view> override = {
        bom, "--settings", settings, "--fields", "Part Type", "--separator", "32", "--text", text2};
    ASSERT_EQ(cli::RunPartsList(cli::ParseCommandLine(override), err2, [] { return "D"; }), 0);
    // Space (code 32) separates the cells, so each row is the 9-wide Part Type cell plus one
    // space. "1uF" comes before "10k" because C1 sorts before R1; sorting on Part Type text would
    // have put "10k" first.
    EXPECT_EQ(ReadFile(text2),
              head + std::string(41, '=') + "\r\nD\r\n\r\n\r\n1uF       \r\n" + "10k       \r\n");
}

TEST(PartsListToolSettings, AFileThatDoesNotLoadIsAProblem) {
    TempDir dir;
    WriteFile(dir.File("b.csv"), Lines({HeaderLine(), ComponentLine("R1", "10k")}));
    // The saved field, sort field and separator are not ones the dialog model produced in the
    // earlier test.
    WriteFile(dir.File("bad.pls"),
              SettingsText("Count=1\r\nField1=Colour\r\n", "", "Part Field 1", "999"));
    const std::string bom = dir.File("b.csv");
    const std::string bad = dir.File("bad.pls");
    const std::string missing = dir.File("missing.pls");
    // A file that fails to load and a file that does not exist must both stop the run before
    // anything is written.
    for (const std::string& settings : {bad, missing}) {
        SCOPED_TRACE(settings);
        std::ostringstream err;
        const std::string csv = dir.File("x.csv");
        const std::vector<std::string_view> args = {bom, "--settings", settings, "--csv", csv};
        EXPECT_EQ(cli::RunPartsList(cli::ParseCommandLine(args), err, [] { return "D"; }), 1);
        EXPECT_NE(err.str().find("could not be loaded"), std::string::npos) << err.str();
        EXPECT_FALSE(std::filesystem::exists(dir.File("x.csv")));
    }
}

} // namespace

namespace {

// Lists the folder's whole tree, relative to it and sorted, so two listings compare regardless of
// iteration order. Directory symlinks are listed but not followed.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().lexically_relative(folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A settings file as the parameters dialog saves it, with Part Type as the only column.
void SaveSettings(const std::string& path, const std::string& fileName, bool csv) {
    // Index 0 of the available fields is taken as "Part Type" and is the only column selected.
    TPartsListParametersModel form;
    form.SetAvailableSelected(0, true); // "Part Type"
    form.Add();
    form.FileName = fileName;
    form.GenerateCSV = csv;
    SaveParametersToFile(form, path);
}

struct SameFileCase {
    // first and second are the two file roles the refusal message must name.
    std::vector<std::string> args; ///< after the bill of materials; "@" stands for the folder
    const char* first;
    const char* second;
};

TEST(PartsListToolSafety, AReportThatWouldOverwriteAnInputOrTheOtherReportIsRefused) {
    const TempDir dir;
    const std::string bom = Lines({HeaderLine(), ComponentLine("R1", "1k")});
    WriteFile(dir.File("inp.csv"), bom);
    // The links and the directory symlink give several different spellings that resolve to the
    // same file or folder.
    std::filesystem::create_directory(dir.File("sub"));
    std::filesystem::create_symlink(dir.File("inp.csv"), dir.File("link.csv"));
    std::filesystem::create_hard_link(dir.File("inp.csv"), dir.File("hard.csv"));
    std::filesystem::create_directory_symlink(dir.File("sub"), dir.File("subl"));
    // Here the settings' report file name is the bill of materials itself.
    SaveSettings(dir.File("text-is-input.pls"), dir.File("inp.csv"), false);
    // With a CSV requested, the CSV path derived from "rep.CSV" is that same name, so the two
    // reports would collide.
    SaveSettings(dir.File("csv-extension.pls"), dir.File("rep.CSV"), true);
    SaveSettings(dir.File("plain.pls"), "", false);
    // Each case reaches an existing file through a different route: a plain path, "..", a symlink,
    // a hard link, a directory symlink with ".", a settings file, or the settings file itself as
    // output.
    const std::vector<SameFileCase> cases = {
        {{"--text", "@/inp.csv"}, "the text report", "the bill of materials"},
        {{"--csv", "@/sub/../inp.csv"}, "the comma-separated file", "the bill of materials"},
        {{"--text", "@/link.csv"}, "the text report", "the bill of materials"},
        {{"--csv", "@/hard.csv"}, "the comma-separated file", "the bill of materials"},
        {{"--text", "@/s.out", "--csv", "@/s.out"}, "the comma-separated file", "the text report"},
        {{"--text", "@/subl/s.out", "--csv", "@/sub/./s.out"},
         "the comma-separated file",
         "the text report"},
        {{"--settings", "@/text-is-input.pls"}, "the text report", "the bill of materials"},
        {{"--settings", "@/csv-extension.pls"}, "the comma-separated file", "the text report"},
        {{"--settings", "@/plain.pls", "--csv", "@/plain.pls"},
         "the comma-separated file",
         "the settings file"},
    };
    // The listing is taken after setup, so any file a refused run creates, temporary ones
    // included, shows up as a difference.
    const std::vector<std::string> before = FolderEntries(dir.File(""));
    for (const auto& c : cases) {
        std::vector<std::string> args = {dir.File("inp.csv"), "--fields", "Part Type"};
        for (std::string arg : c.args) {
            // Expands the "@/" prefix into a path inside the temporary folder.
            if (arg.starts_with("@/")) {
                arg = dir.File(arg.substr(2));
            }
            args.push_back(arg);
        }
        SCOPED_TRACE(args.back());
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream err;
        // A refusal is thrown as cli::TUsageError and not returned as a code; a normal return
        // means nothing was refused.
        try {
            cli::RunPartsList(cli::ParseCommandLine(views), err, [] { return "D"; });
            ADD_FAILURE() << "not refused";
        } catch (const cli::TUsageError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.first), std::string::npos) << message;
            EXPECT_NE(message.find(c.second), std::string::npos) << message;
        }
        // The bill of materials must be byte-for-byte unchanged, including through the hard link
        // and the symlink.
        EXPECT_EQ(ReadFile(dir.File("inp.csv")), bom);
        EXPECT_EQ(FolderEntries(dir.File("")), before);
    }
}

TEST(PartsListToolSafety, AFailedRunReplacesNoFileAndLeavesNoTemporaryFile) {
    const TempDir dir;
    WriteFile(dir.File("inp.csv"), Lines({HeaderLine(), ComponentLine("R1", "1k")}));
    std::vector<std::string> badOutputs = {dir.File("missing/x.csv")};
    if (std::filesystem::exists("/dev/full")) {
        // Opening /dev/full succeeds, so this checks that a failure found late still leaves the
        // text report untouched.
        badOutputs.push_back("/dev/full"); // fails only when the writes are flushed
    }
    for (const std::string& bad : badOutputs) {
        SCOPED_TRACE(bad);
        // Rewritten on each pass, so every case starts from "OLD\n".
        WriteFile(dir.File("good.txt"), "OLD\n");
        const std::vector<std::string> args = {
            dir.File("inp.csv"),  "--fields", "Quantity", "--text",
            dir.File("good.txt"), "--csv",    bad};
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream err;
        EXPECT_EQ(cli::RunPartsList(cli::ParseCommandLine(views), err, [] { return "D"; }), 1);
        EXPECT_NE(err.str().find(bad), std::string::npos) << err.str();
        // The text report's target is valid, yet it still holds "OLD\n": neither report replaces
        // its file unless both are written.
        EXPECT_EQ(ReadFile(dir.File("good.txt")), "OLD\n");
        // Exactly the two starting files remain, so no temporary file is left behind.
        EXPECT_EQ(FolderEntries(dir.File("")), (std::vector<std::string>{"good.txt", "inp.csv"}));
    }
    // A run that succeeds replaces both.
    const std::vector<std::string> args = {
        dir.File("inp.csv"),  "--fields", "Quantity",          "--text",
        dir.File("good.txt"), "--csv",    dir.File("good.csv")};
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream err;
    ASSERT_EQ(cli::RunPartsList(cli::ParseCommandLine(views), err, [] { return "D"; }), 0);
    EXPECT_EQ(ReadFile(dir.File("good.csv")),
              "Compressed Designator Parts Report: inp.csv\r\nD\r\n\"Qty\"\r\n\"1\"\r\n");
    // good.csv now exists and good.txt has been replaced; still no temporary file remains.
    EXPECT_EQ(FolderEntries(dir.File("")),
              (std::vector<std::string>{"good.csv", "good.txt", "inp.csv"}));
}

TEST(PartsListToolSettings, ASettingsFileThatCannotBeLoadedSaysWhy) {
    const TempDir dir;
    WriteFile(dir.File("b.csv"), Lines({HeaderLine(), ComponentLine("R1", "10k")}));
    // A folder with a settings-file name must be reported as a folder and not read.
    std::filesystem::create_directory(dir.File("folder.pls"));
    SaveSettings(dir.File("locked.pls"), "", false);
    // Taking away every permission gives the "Permission denied" case.
    std::filesystem::permissions(dir.File("locked.pls"), std::filesystem::perms::none);
    std::vector<std::pair<std::string, std::string>> cases = {
        {dir.File("missing.pls"), "could not be loaded: No such file or directory"},
        {dir.File("folder.pls"), "could not be loaded: it is a folder"},
    };
    // The superuser can read the file despite its permissions, so that case is left out there.
    if (::geteuid() != 0) { // permissions do not stop the superuser
        cases.emplace_back(dir.File("locked.pls"), "could not be loaded: Permission denied");
    }
    for (const auto& [settings, reason] : cases) {
        SCOPED_TRACE(settings);
        const std::string bom = dir.File("b.csv");
        const std::vector<std::string_view> args = {bom, "--settings", settings};
        std::ostringstream err;
        EXPECT_EQ(cli::RunPartsList(cli::ParseCommandLine(args), err, [] { return "D"; }), 1);
        // The whole message is checked: the file path followed by the reason, taken from the
        // system error text or, for a folder, from the tool's own wording.
        EXPECT_EQ(err.str(), "Error - the settings file " + settings + " " + reason + "\n");
    }
}

TEST(PartsListProgram, RefusalsVersionStandardInputAndEndOfOptions) {
    const TempDir dir;
    const std::string bom = Lines({HeaderLine(), ComponentLine("R1", "1k")});
    WriteFile(dir.File("b.csv"), bom);

    // Naming the bill of materials as the text report is refused with exit 2, and the message ends
    // with the usage hint that other usage errors also give.
    const auto refused = RunProgram(dir, dir.File("b.csv") + " --text " + dir.File("b.csv"));
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "partslist: the text report \"" + dir.File("b.csv") +
                               "\" is the same file as the bill of materials \"" +
                               dir.File("b.csv") +
                               "\"; nothing was written\nTry 'partslist --help'.\n");
    EXPECT_EQ(ReadFile(dir.File("b.csv")), bom);

    const auto version = RunProgram(dir, "--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.substr(0, 10), "partslist ");

    // Standard input, also redirected from the file a report would overwrite.
    const auto piped = RunProgram(dir, "- --fields Quantity --csv - < " + dir.File("b.csv"));
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out.substr(0, 52), "Compressed Designator Parts Report: standard input\r\n");
    // The refusal still applies when the input comes in on standard input, redirected from the
    // very file the text report would overwrite.
    const auto pipedOver =
        RunProgram(dir, "- --text " + dir.File("b.csv") + " < " + dir.File("b.csv"));
    EXPECT_EQ(pipedOver.exitCode, 2);
    EXPECT_EQ(ReadFile(dir.File("b.csv")), bom);

    std::filesystem::copy_file(dir.File("b.csv"), dir.File("-b.csv"));
    // Options come before the file here, and "--" ends them before the file name.
    const auto dashed = RunProgram(dir, "--fields Quantity -- " + dir.File("-b.csv"));
    EXPECT_EQ(dashed.exitCode, 0) << dashed.err;
}

// The date line takes the user's date and time form from the environment (LC_TIME).
TEST(PartsListProgram, TheDateLineFollowsTheUsersLocale) {
    const TempDir dir;
    WriteFile(dir.File("b.csv"), Lines({HeaderLine(), ComponentLine("R1", "1k")}));
    // Compiles a German locale into the temporary folder; a system without localedef or the de_DE
    // source skips the test.
    const std::string make =
        "localedef -i de_DE -f UTF-8 " + dir.File("de_DE.UTF-8") + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
        GTEST_SKIP() << "localedef cannot make a German locale here";
    }
    const auto dateLine = [&dir](const std::string& environment) {
        const ProcessResult run =
            RunProgram(dir, dir.File("b.csv") + " --fields Quantity", environment);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Skips the title line and the underline: the date starts after the second CR LF and ends
        // at the third.
        const std::size_t start = run.out.find("\r\n", run.out.find("\r\n") + 2) + 2;
        return run.out.substr(start, run.out.find("\r\n", start) - start);
    };
    // The C locale's date form is two-digit month, day and year, followed by hours, minutes and
    // seconds.
    const std::regex c(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)");
    const std::regex german(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)");
    EXPECT_TRUE(std::regex_match(dateLine("LC_ALL=C"), c)) << dateLine("LC_ALL=C");
    // LOCPATH points at the compiled locale. LC_ALL is emptied so that it does not override
    // LC_TIME, and LANG=C holds the other categories.
    const std::string localised = "LOCPATH=" + dir.File("") + " LC_ALL= LANG=C LC_TIME=de_DE.UTF-8";
    EXPECT_TRUE(std::regex_match(dateLine(localised), german)) << dateLine(localised);
}

// Memory runs out on a file that is one endless line. The sanitizers' allocator ends the
// process itself when memory runs out, so this runs only in a plain build.
TEST(PartsListProgram, InputThatExhaustsMemoryNamesTheFileAndLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer ends the process on an exhausted heap";
#else
    const TempDir dir;
    const ProcessResult run =
        RunProgram(dir, "/dev/zero --fields Quantity", "", "ulimit -v 1000000;");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.substr(0, 40), "Error - /dev/zero, line 1: not enough me");
#endif
}

} // namespace
