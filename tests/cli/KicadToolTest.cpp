// The tool on KiCad projects: --print-bom, the reports, the safety rules for the schematic
// files, and the errors and warnings of the reader.
#include "cli/CommandLine.h"
#include "cli/PartsListTool.h"
#include "cli/PrintBom.h"

#include "support/KicadText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::KicadInstances;
using testing_support::KicadLibrary;
using testing_support::KicadSchematic;
using testing_support::KicadSheet;
using testing_support::KicadSymbol;
using testing_support::ReadFile;
using testing_support::TempDir;

// A root with two resistors of one kind and a ground symbol, and a sheet file used twice
// whose capacitor is C1 in one instance and C2 in the other. `rootName` names the root.
std::string WriteProject(const TempDir& dir, const std::string& rootName = "main.kicad_sch") {
    // R1 and R2 share value, footprint and MPN, so a compressed report merges them into one row.
    // R1's Datasheet "~" shows as an empty cell in the expected output, and the second use of the
    // sheet carries `(dnp yes)`.
    dir.Write(
        rootName,
        KicadSchematic(
            "r", KicadLibrary({{"Device:R", false}, {"Device:C", false}, {"power:GND", true}}) +
                     KicadSymbol("Device:R", "r1",
                                 {{"Reference", "R1"},
                                  {"Value", "10k"},
                                  {"Footprint", "R_0603"},
                                  {"Datasheet", "~"},
                                  {"MPN", "RC1"}}) +
                     KicadSymbol("power:GND", "g", {{"Reference", "#PWR1"}, {"Value", "GND"}}) +
                     KicadSymbol("Device:R", "r2",
                                 {{"Reference", "R2"},
                                  {"Value", "10k"},
                                  {"Footprint", "R_0603"},
                                  {"MPN", "RC1"}}) +
                     KicadSheet("sa", "A", "amp.kicad_sch") +
                     KicadSheet("sb", "B", "amp.kicad_sch", "    (dnp yes)\n")));
    // One capacitor referenced "C?" gets C1 under instance path /r/sa and C2 under /r/sb. Its
    // escaped quote in Manufacturer must come out as a doubled quote in CSV.
    dir.Write("amp.kicad_sch",
              KicadSchematic("a", KicadLibrary({{"Device:C", false}}) +
                                      KicadSymbol("Device:C", "c",
                                                  {{"Reference", "C?"},
                                                   {"Value", "1u"},
                                                   {"Footprint", "C_0402"},
                                                   {"Datasheet", "http://c"},
                                                   {"Manufacturer", R"(Mu\"rata)"}},
                                                  KicadInstances("main", {{"/r/sa", "C1"},
                                                                          {"/r/sb", "C2"}}))));
    // Returns the root's full path, which the tests pass as the input file.
    return dir.File(rootName);
}

// The titles of the part fields from `from` to 16, each after a comma.
std::string UnusedPartFields(int from) {
    // For example, `UnusedPartFields(4)` gives the 13 titles from ,"Part Field 4" to ,"Part Field
    // 16".
    std::string text;
    for (int i = from; i <= 16; ++i) {
        text += ",\"Part Field " + std::to_string(i) + "\"";
    }
    return text;
}

// Part Fields 4 to 16, empty.
const std::string kEmpty13 = [] {
    // These 13 empty cells line up with the 13 headings from `UnusedPartFields(4)`.
    std::string text;
    for (int i = 4; i <= 16; ++i) {
        text += ",\"\"";
    }
    return text;
}();
// Six empty cells for Library Field 3 to 8.
const std::string kEmpty6 = ",\"\",\"\",\"\",\"\",\"\",\"\"";

TEST(KicadTool, PrintBomWritesTheToolsInputLayout) {
    const TempDir dir;
    const std::string root = WriteProject(dir);
    const std::vector<std::string_view> args = {"--print-bom", root};
    std::ostringstream out;
    std::ostringstream errors;
    // Exit status 0 and no error text are expected.
    EXPECT_EQ(cli::PrintKicadBom(cli::ParseCommandLine(args), out, errors), 0);
    EXPECT_EQ(errors.str(), "");
    // Datasheet, MPN and Manufacturer take the first three part-field places, and "Library
    // Reference" and "Do not populate" take the first two library-field places. Description is the
    // library name plus " part", and every line ends in CRLF. The ground symbol gives no row, and
    // only C2, from the sheet marked dnp, shows DNP.
    EXPECT_EQ(out.str(),
              "\"Designator\",\"Part Type\",\"Datasheet\",\"MPN\",\"Manufacturer\"" +
                  UnusedPartFields(4) +
                  ",\"Description\",\"Footprint\",\"Library Reference\",\"Do not populate\","
                  "\"Library Field 3\",\"Library Field 4\",\"Library Field 5\",\"Library Field "
                  "6\",\"Library Field 7\",\"Library Field 8\"\r\n"
                  "\"R1\",\"10k\",\"\",\"RC1\",\"\"" +
                  kEmpty13 + ",\"Device:R part\",\"R_0603\",\"Device:R\",\"\"" + kEmpty6 +
                  "\r\n"
                  "\"R2\",\"10k\",\"\",\"RC1\",\"\"" +
                  kEmpty13 + ",\"Device:R part\",\"R_0603\",\"Device:R\",\"\"" + kEmpty6 +
                  "\r\n"
                  "\"C1\",\"1u\",\"http://c\",\"\",\"Mu\"\"rata\"" +
                  kEmpty13 + ",\"Device:C part\",\"C_0402\",\"Device:C\",\"\"" + kEmpty6 +
                  "\r\n"
                  "\"C2\",\"1u\",\"http://c\",\"\",\"Mu\"\"rata\"" +
                  kEmpty13 + ",\"Device:C part\",\"C_0402\",\"Device:C\",\"DNP\"" + kEmpty6 +
                  "\r\n");
}

// Runs the tool in-process with "DATE" as the date line.
int RunTool(std::vector<std::string> args, std::string& errors) {
    // The views point into `args`, which lives until this function returns.
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream err;
    // A fixed date callback makes the report's date line "DATE", so whole files can be compared.
    const int status = cli::RunPartsList(cli::ParseCommandLine(views), err, [] { return "DATE"; });
    errors = err.str();
    return status;
}

TEST(KicadTool, ReportsOfAProjectToldByItsContent) {
    // The root's name does not matter: a file that starts with "(kicad_sch" is a project.
    for (const std::string rootName : {"main.kicad_sch", "main.txt"}) {
        SCOPED_TRACE(rootName);
        const TempDir dir;
        const std::string root = WriteProject(dir, rootName);
        std::string errors;
        // Part Field 2 and 3 print under the project's names MPN and Manufacturer, Quantity as
        // Qty, Designator List as Designator, and Library Field 2 as "Do not populate". R1 and R2
        // compress into "R1-R2", while C1 and C2 differ in DNP and stay apart.
        ASSERT_EQ(RunTool({root, "--fields",
                           std::string("Part Type,Part Field 2,Part Field 3,Quantity,") +
                               "Designator List,Library Field 2",
                           "--csv", dir.File("out.csv"), "--text", dir.File("out.txt")},
                          errors),
                  0)
            << errors;
        EXPECT_EQ(errors, "");
        // The headings are the project's field names; the title is the root file's name.
        EXPECT_EQ(ReadFile(dir.File("out.csv")),
                  "Compressed Designator Parts Report: " + rootName +
                      "\r\nDATE\r\n"
                      "\"Part Type\",\"MPN\",\"Manufacturer\",\"Qty\",\"Designator\",\"Do not "
                      "populate\"\r\n"
                      "\"10k\",\"RC1\",\"\",\"2\",\"R1-R2\",\"\"\r\n"
                      "\"1u\",\"\",\"Mu\"\"rata\",\"1\",\"C1\",\"\"\r\n"
                      "\"1u\",\"\",\"Mu\"\"rata\",\"1\",\"C2\",\"DNP\"\r\n");
        // The text report puts a blank between headings, which is the default separator 32.
        EXPECT_NE(ReadFile(dir.File("out.txt")).find("Part Type MPN Manufacturer Qty Designator"),
                  std::string::npos);
    }
}

TEST(KicadTool, NoReportOverAnyFileOfTheProject) {
    const TempDir dir;
    const std::string root = WriteProject(dir);
    const std::string sheet = dir.File("amp.kicad_sch");
    const std::string before = ReadFile(sheet);
    // The sheet named directly, the same sheet spelt with "./", and the root itself are all
    // refused. The "./" case shows the check is not a plain string comparison.
    for (const auto& [option, target] : std::vector<std::pair<std::string, std::string>>{
             {"--text", sheet}, {"--csv", dir.File("./amp.kicad_sch")}, {"--text", root}}) {
        SCOPED_TRACE(option + " " + target);
        std::string errors;
        try {
            RunTool({root, option, target}, errors);
            FAIL() << "no usage error";
        } catch (const cli::TUsageError& e) {
            EXPECT_NE(std::string(e.what()).find("is the same file as"), std::string::npos)
                << e.what();
        }
    }
    // Neither refusal touched a file: the sheet is byte for byte as before, and the root is still
    // a schematic.
    EXPECT_EQ(ReadFile(sheet), before);
    EXPECT_EQ(ReadFile(root).substr(0, 10), "(kicad_sch");
}

TEST(KicadTool, AProjectThatCannotBeReadWritesNothing) {
    const TempDir dir;
    const std::string root = WriteProject(dir);
    // Deleting the sheet file makes the project unreadable.
    std::filesystem::remove(dir.File("amp.kicad_sch"));
    testing_support::WriteFile(dir.File("out.csv"), "old");
    std::string errors;
    EXPECT_EQ(RunTool({root, "--csv", dir.File("out.csv")}, errors), 1);
    // The message names the root file, the line and column of the sheet entry, and the path that
    // was looked for.
    EXPECT_EQ(errors, "Error - " + root +
                          ", line 61, column 3: the sheet \"A\" uses the sheet file "
                          "\"amp.kicad_sch\", which does not exist (looked for at " +
                          dir.File("amp.kicad_sch") + ")\n");
    // The old output is kept.
    EXPECT_EQ(ReadFile(dir.File("out.csv")), "old");
    // Only the root and out.csv remain in the directory, so the failed run left no other file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("")),
                            std::filesystem::directory_iterator()),
              2);

    std::ostringstream out;
    std::ostringstream printErrors;
    const std::vector<std::string_view> args = {"--print-bom", root};
    EXPECT_EQ(cli::PrintKicadBom(cli::ParseCommandLine(args), out, printErrors), 1);
    EXPECT_EQ(out.str(), "");
    // `--print-bom` fails with the same message as the report run and writes nothing.
    EXPECT_EQ(printErrors.str(), errors);

    // --print-bom reads nothing but a KiCad project.
    const std::string csv = dir.Write("b.csv", "\"Designator\"\r\n");
    const std::vector<std::string_view> csvArgs = {"--print-bom", csv};
    std::ostringstream csvErrors;
    EXPECT_EQ(cli::PrintKicadBom(cli::ParseCommandLine(csvArgs), out, csvErrors), 1);
    EXPECT_NE(csvErrors.str().find("and this is not one"), std::string::npos);
    EXPECT_EQ(out.str(), "");
}

TEST(KicadTool, FieldNamesPastTheFifteenthAreAWarning) {
    const TempDir dir;
    std::vector<std::pair<std::string, std::string>> props = {{"Reference", "U1"},
                                                              {"Value", "chip"}};
    // Sixteen user fields against room for 15 means F16 is left out with a warning. The run still
    // ends with 0 and writes the report.
    for (int i = 1; i <= 16; ++i) {
        props.emplace_back("F" + std::to_string(i), "v");
    }
    dir.Write("main.kicad_sch", KicadSchematic("r", KicadSymbol("X:U", "u", props)));
    std::string errors;
    EXPECT_EQ(RunTool({dir.File("main.kicad_sch"), "--csv", dir.File("out.csv")}, errors), 0);
    EXPECT_EQ(errors, "Warning - " + dir.File("main.kicad_sch") +
                          ": the project's symbols use 16 user field names, and the parts list "
                          "has room for 15 (Part Field 2 to 16); these are left out: \"F16\"\n");
    EXPECT_TRUE(std::filesystem::exists(dir.File("out.csv")));
}

TEST(KicadTool, ProgramPrintsARealProjectsBillOfMaterials) {
    const TempDir dir;
    // Runs the built program through the shell on a sample project, sending its output and errors
    // to separate files. The macros name the program and the samples directory.
    const std::string command = std::string(PARTSLIST_TOOL) + " --print-bom " +
                                PARTSLIST_KICAD_SAMPLES + "/glasgow-revC3/glasgow.kicad_sch >" +
                                dir.File("out") + " 2>" + dir.File("err");
    const int status = std::system(command.c_str());
    // `WEXITSTATUS` takes the program's exit code from the status that `std::system` returns; the
    // error file is shown on failure.
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir.File("err"));
    const std::string out = ReadFile(dir.File("out"));
    std::size_t lines = 0;
    // Counts the CRLF line endings, and 258 are expected. `ends_with` then checks that the last
    // line is terminated too.
    for (std::size_t at = 0; (at = out.find("\r\n", at)) != std::string::npos; at += 2) {
        ++lines;
    }
    EXPECT_EQ(lines, 258u);
    EXPECT_TRUE(out.ends_with("\r\n"));
}

} // namespace
