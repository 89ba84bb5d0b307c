/*
 * Checks runs over a four-sheet project whose parts are known: the exact text and CSV reports, the
 * row order for several sort fields, how the file name names both reports, and runs that write no
 * report or no columns. Later tests check that a run writes only to the log it is given. They also
 * check that a report name already taken by a sheet or another document fails the run without
 * overwriting that document. The fixture chooses the quantity, part type and designator columns,
 * sorted by part type.
 */
#include "RunFixture.h"

#include "host/Screen.h"
#include "run/RunState.h"

namespace {

using testing_support::CompleteLogPattern;
using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::RunFixture;
using testing_support::SheetText;
using testing_support::WithoutDate;

// Pads on the right up to width and leaves longer text as it is; for example, Pad("10k", 9) gives
// "10k" followed by six spaces.
std::string Pad(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

std::string TextRow(const std::string& quantity, const std::string& type,
                    const std::string& designators) {
    // One row of the text report: columns 3, 9 and 30 wide, joined by single spaces, with one
    // trailing space before CRLF.
    return Pad(quantity, 3) + " " + Pad(type, 9) + " " + Pad(designators, 30) + " \r\n";
}

std::vector<std::string> ProjectSheets() {
    return {
        SheetText({HeaderLine(), ComponentLine("R1", "10k"), ComponentLine("C1", "100nF")}),
        SheetText({HeaderLine(), ComponentLine("R2", "10k"), ComponentLine("C2", "100nF"),
                   ComponentLine("U1", "LM1117")}),
        SheetText({HeaderLine(), ComponentLine("R3", "10k"), ComponentLine("U2", "TPA3116"),
                   ComponentLine("R4", "10k")}),
        SheetText({HeaderLine(), ComponentLine("C3", "100nF")}),
    };
}

class GetPartsLists : public RunFixture {
protected:
    void SetUp() override {
        StartHost(ProjectSheets());
        parameters.IncludedFields = {"Quantity", "Part Type", "Designator List"};
        parameters.SortField = "Part Type";
    }
};

TEST_F(GetPartsLists, CompleteRunWritesBothReportsBesideTheTopSheet) {
    // Focusing a sub-sheet shows that the reports are still named after the top sheet, main.sch.
    State().Focus(Document("filter.sch").id); // run from a sub-sheet
    Screen::SetCursor(Screen::crDefault);
    Run();
    EXPECT_FALSE(log.ErrorFlag()) << log.Text();
    EXPECT_TRUE(std::regex_match(log.Text(), std::regex(CompleteLogPattern(database, ""))))
        << log.Text();
    EXPECT_EQ(Screen::Cursor(), Screen::crDefault);

    EXPECT_EQ(NewDocuments(), (std::vector<std::string>{"main.CSV", "main.TXT"}));
    auto contents = FolderContents();
    // Grouped by part type, the four 10k resistors spread over three sheets compress to R1-R4 and
    // the three 100nF capacitors to C1-C3; rows come in part type text order.
    EXPECT_EQ(WithoutDate(contents["main.TXT"], 3),
              "Compressed Designator Parts Report: main.sch\r\n" + std::string(44, '=') +
                  "\r\nDATE\r\n\r\n\r\n" + TextRow("Qty", "Part Type", "Designator") +
                  TextRow("3", "100nF", "C1-C3") + TextRow("4", "10k", "R1-R4") +
                  TextRow("1", "LM1117", "U1") + TextRow("1", "TPA3116", "U2"));
    EXPECT_EQ(WithoutDate(contents["main.CSV"], 2),
              "Compressed Designator Parts Report: main.sch\r\nDATE\r\n"
              "\"Qty\",\"Part Type\",\"Designator\"\r\n"
              "\"3\",\"100nF\",\"C1-C3\"\r\n\"4\",\"10k\",\"R1-R4\"\r\n"
              "\"1\",\"LM1117\",\"U1\"\r\n\"1\",\"TPA3116\",\"U2\"\r\n");
    // The client shows the new documents.
    EXPECT_NE(State().FindByName("main.TXT"), nullptr);
}

struct SortCase {
    const char* sortField;
    const char* extraLog;
    std::vector<std::string> order; // part types of the CSV rows
};

TEST_F(GetPartsLists, SortsOnTheChosenField) {
    // Quantity sorts ascending (1, 1, 3, 4), and the two single parts keep the order they were
    // first read. The unknown field sorts as Part Field 1, which is empty for all parts, so every
    // group ties and stays in read order: 10k, 100nF, LM1117, TPA3116.
    const std::vector<SortCase> cases = {
        // First designators read: R1, C1, U1, U2 (not the smallest of a group).
        {"Designator",
         "Preparing and executing sort by designator\\.\r\n",
         {"100nF", "10k", "LM1117", "TPA3116"}},
        {"Quantity", "", {"LM1117", "TPA3116", "100nF", "10k"}},
        {"No Such Field", "", {"10k", "100nF", "LM1117", "TPA3116"}}, // Part Field 1: all ""
    };
    // One column, no header row and no text report, so each expected CSV body is just the part
    // types in sorted order.
    parameters.IncludedFields = {"Part Type"};
    parameters.PrintHeaders = false;
    parameters.GenerateText = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sortField);
        parameters.SortField = c.sortField;
        Run();
        EXPECT_TRUE(
            std::regex_match(log.Text(), std::regex(CompleteLogPattern(database, c.extraLog))))
            << log.Text();
        std::string rows;
        for (const auto& type : c.order) {
            rows += "\"" + type + "\"\r\n";
        }
        EXPECT_EQ(WithoutDate(FolderContents()["main.CSV"], 2),
                  "Compressed Designator Parts Report: main.sch\r\nDATE\r\n" + rows);
    }
}

TEST_F(GetPartsLists, FileNameWithoutExtensionNamesBothDocuments) {
    parameters.FileName = "Bom";
    Run();
    EXPECT_FALSE(log.ErrorFlag());
    // A name with no extension is used as is for the text report and gets .CSV for the other
    // report.
    EXPECT_EQ(NewDocuments(), (std::vector<std::string>{"Bom", "Bom.CSV"}));
}

TEST_F(GetPartsLists, NeitherOutputStillRunsEveryStep) {
    parameters.GenerateText = false;
    parameters.GenerateCSV = false;
    Run();
    EXPECT_FALSE(log.ErrorFlag());
    // Every step is still logged even though no report is written.
    EXPECT_TRUE(std::regex_match(log.Text(), std::regex(CompleteLogPattern(database, ""))));
    EXPECT_TRUE(NewDocuments().empty());
}

TEST_F(GetPartsLists, NoOutputColumnsWritesTheWarning) {
    parameters.IncludedFields.clear();
    Run();
    // An empty column list sets the error flag, and the warning heads the log and takes the place
    // of the rows in both reports.
    EXPECT_TRUE(log.ErrorFlag());
    EXPECT_TRUE(
        std::regex_match(log.Text(), std::regex("Warning - No output columns were selected\r\n" +
                                                CompleteLogPattern(database, ""))));
    auto contents = FolderContents();
    EXPECT_EQ(WithoutDate(contents["main.CSV"], 2),
              "Compressed Designator Parts Report: main.sch\r\nDATE\r\n"
              "Warning - No output columns were selected\r\n");
    EXPECT_TRUE(contents["main.TXT"].ends_with("\r\n\r\n\r\nWarning - No output columns were "
                                               "selected\r\n"));
}

TEST_F(GetPartsLists, WritesOnlyTheLogItIsGiven) {
    ProgressLog().Clear();
    // The run writes to the fixture's log, so the command's own log keeps this text and a clear
    // error flag even after a failing run.
    ProgressLog().Replace("the command's log\r\n");
    parameters.FileName = "power.sch"; // a failing run, so that it sets an error flag too
    Run();
    EXPECT_TRUE(log.ErrorFlag());
    EXPECT_EQ(ProgressLog().Text(), "the command's log\r\n");
    EXPECT_FALSE(ProgressLog().ErrorFlag());
}

TEST_F(GetPartsLists, TheReportNeverOverwritesASheet) {
    parameters.FileName = "power.sch";
    Run();
    EXPECT_TRUE(log.ErrorFlag());
    EXPECT_TRUE(log.Text().starts_with("Error - Unknown exception during processing.\r\n"));
    // Naming the report after an existing sheet fails the run and leaves that sheet's text as it
    // was.
    EXPECT_EQ(FolderContents()["power.sch"], ProjectSheets()[1]);
    EXPECT_TRUE(NewDocuments().empty());
}

} // namespace

namespace {

// A failure after the text report was opened leaves it closed and visible, as far as written.
TEST_F(GetPartsLists, AnInterruptedReportIsClosedAndKept) {
    // A document named Bom.CSV already exists, so the CSV report cannot be made after the text
    // report Bom has been opened.
    minihost::ddb::DesignDatabase::Open(database).PutDocument("Amplifier", "Bom.CSV", "Sch",
                                                              std::nullopt, "a sheet\r\n");
    parameters.FileName = "Bom";
    Run();
    EXPECT_TRUE(log.ErrorFlag());
    EXPECT_TRUE(log.Text().starts_with("Error - Unknown exception during processing.\r\n"))
        << log.Text();
    // The log ends at the output step followed by the release and completion lines, which places
    // the failure while the outputs were being created.
    EXPECT_TRUE(log.Text().ends_with(
        "Creating output file(s).\r\nFreeing local memory.\r\nProcessing complete.\r\n"));
    auto contents = FolderContents();
    EXPECT_EQ(contents["Bom"], ""); // created, nothing written before the failure
    // The document that was already there keeps its own text.
    EXPECT_EQ(contents["Bom.CSV"], "a sheet\r\n");
}

} // namespace
