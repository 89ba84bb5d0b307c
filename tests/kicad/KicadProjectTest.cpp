/*
 * Exercises the reader that walks a KiCad schematic hierarchy from its root file into flat lists
 * of components, sheet instances, files read and user field names. Schematics are built as text by
 * the support helpers, written into a fresh temporary folder and read back through
 * ReadKicadProject. A failure comes out as TInputError, whose message FailureOf captures for
 * comparison. The tests cover per-instance references from KiCad 7 instance paths and from a KiCad
 * 6 root's symbol_instances, and the merging of units. They also cover power and in_bom
 * exclusions, DNP taken from sheets, field decoding, and the located errors for malformed or
 * cyclic input.
 */
#include "kicad/KicadProject.h"
#include "host/InputError.h"

#include "support/KicadText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::KicadInstances;
using testing_support::KicadLibrary;
using testing_support::KicadSchematic;
using testing_support::KicadSheet;
using testing_support::KicadSymbol;
using testing_support::TempDir;

// Each component as "reference value" with " DNP" for a part not to be fitted.
std::vector<std::string> Summary(const kicad::TKicadProject& project) {
    // One line per component in the reader's order, so a single comparison checks order,
    // references, values and fitting together.
    std::vector<std::string> lines;
    for (const kicad::TKicadComponent& c : project.components) {
        lines.push_back(c.reference + " " + c.value + (c.dnp ? " DNP" : ""));
    }
    return lines;
}

// A KiCad 7 project: the root (uuid r) with a resistor, power symbols and a symbol left out
// of the bill of materials; an amplifier sheet file used twice, the second instance not to
// be fitted; a test sheet left out of the bill of materials.
void WriteHierarchy(const TempDir& dir) {
    // The root should yield R1 from the instance whose path is /r, not from the stale entry.
    // #PWR01 and P1 are dropped as power symbols, P1 through its lib_name. R2 stays because its
    // lib_name names a non-power entry, and TP1 is left out by in_bom no.
    dir.Write(
        "main.kicad_sch",
        KicadSchematic(
            "r", KicadLibrary({{"Device:R", false}, {"power:GND", true}, {"Local:Pwr", true}}) +
                     KicadSymbol("Device:R", "s1", {{"Reference", "R?"}, {"Value", "10k"}},
                                 // Entries of the project's former name have other paths.
                                 KicadInstances("old", {{"/old-root", "R7"}}) +
                                     KicadInstances("main", {{"/r", "R1"}})) +
                     KicadSymbol("power:GND", "s2", {{"Reference", "#PWR01"}, {"Value", "GND"}}) +
                     // A power symbol by its lib_name, whatever its reference and lib_id.
                     KicadSymbol("Device:R", "s3", {{"Reference", "P1"}, {"Value", "+5V"}},
                                 "    (lib_name \"Local:Pwr\")\n") +
                     // The lib_name decides: this one is no power symbol.
                     KicadSymbol("power:GND", "s4", {{"Reference", "R2"}, {"Value", "0R"}},
                                 "    (lib_name \"Device:R\")\n") +
                     KicadSymbol("Device:R", "s5", {{"Reference", "TP1"}, {"Value", "pad"}},
                                 "    (in_bom no)\n") +
                     KicadSheet("sa", "Amp A", "sub/amp.kicad_sch") +
                     KicadSheet("sb", "Amp B", "sub/amp.kicad_sch", "    (dnp yes)\n") +
                     KicadSheet("st", "Test", "test.kicad_sch", "    (in_bom no)\n")));
    // The sub folder has to exist before amp.kicad_sch can be written into it.
    std::filesystem::create_directory(dir.File("sub"));
    // Used by both Amp sheets, so each symbol carries one reference per instance path, /r/sa and
    // /r/sb.
    dir.Write(
        "sub/amp.kicad_sch",
        KicadSchematic(
            "a", KicadLibrary({{"Amp:Dual", false}}) +
                     KicadSymbol("Amp:Dual", "u1a", {{"Reference", "U?"}, {"Value", "OPA2"}},
                                 KicadInstances("main", {{"/r/sa", "U1"}, {"/r/sb", "U2"}})) +
                     KicadSymbol("Device:R", "c1", {{"Reference", "C?"}, {"Value", "1u"}},
                                 "    (dnp yes)\n" +
                                     KicadInstances("main", {{"/r/sa", "C1"}, {"/r/sb", "C2"}})) +
                     // The second unit of each dual amplifier: one component with the
                     // first, whose fields count.
                     KicadSymbol("Amp:Dual", "u1b", {{"Reference", "U?"}, {"Value", "other"}},
                                 KicadInstances("main", {{"/r/sa", "U1"}, {"/r/sb", "U2"}}))));
    // Its sheet is marked in_bom no, so R99 never reaches the components, though the file is still
    // read.
    dir.Write("test.kicad_sch",
              KicadSchematic("t", KicadSymbol("Device:R", "x", {{"Reference", "R99"}})));
}

TEST(KicadProject, WalksSheetInstancesDepthFirstWithTheirOwnReferences) {
    const TempDir dir;
    WriteHierarchy(dir);
    const kicad::TKicadProject project = kicad::ReadKicadProject(dir.File("main.kicad_sch"));
    // Root symbols come before any sub-sheet's, and each sheet instance adds its own copies: U1
    // and C1 from Amp A, then U2 and C2 from Amp B. U1 keeps OPA2 from its first unit rather than
    // "other". C1 is DNP by its own flag, U2 by Amp B's and C2 by both.
    EXPECT_EQ(Summary(project), (std::vector<std::string>{"R1 10k", "R2 0R", "U1 OPA2", "C1 1u DNP",
                                                          "U2 OPA2 DNP", "C2 1u DNP"}));
    // Where each component's first unit stands, and the instances: the left-out sheet too.
    std::vector<std::size_t> sheetOf;
    for (const kicad::TKicadComponent& c : project.components) {
        sheetOf.push_back(c.sheet);
    }
    // Indexes into project.sheets: 0 is the root, 1 Amp A and 2 Amp B.
    EXPECT_EQ(sheetOf, (std::vector<std::size_t>{0, 0, 1, 1, 2, 2}));
    std::vector<std::string> sheets;
    for (const kicad::TKicadSheet& sheet : project.sheets) {
        // The parent is an optional index into project.sheets; the root, which has none, prints
        // bare.
        sheets.push_back(sheet.name + (sheet.parent ? " in " + std::to_string(*sheet.parent) : ""));
    }
    // The Test sheet is listed though none of its parts are: in_bom no leaves out only the
    // components.
    EXPECT_EQ(sheets, (std::vector<std::string>{"main.kicad_sch", "Amp A in 0", "Amp B in 0",
                                                "Test in 0"}));
    // Each file once, however many sheets use it; the left-out sheet is still read.
    ASSERT_EQ(project.files.size(), 3u);
    EXPECT_EQ(project.files[0], dir.File("main.kicad_sch"));
    // Normalised before comparing, so the check does not depend on how the reader joined the
    // relative sheet file name onto the root's folder.
    EXPECT_EQ(project.files[1].lexically_normal(), dir.File("sub/amp.kicad_sch"));
}

TEST(KicadProject, Kicad6ReferencesComeFromTheRootsSymbolInstances) {
    const TempDir dir;
    // The oldest format version the reader accepts, as the error cases below state. With it,
    // references come from the root's symbol_instances, keyed by the path of sheet uuids down to
    // the symbol.
    const std::string old = "20211123";
    // The sheet is written by hand with the property names Sheet name and Sheet file, which the
    // reader must accept as well.
    dir.Write("top.kicad_sch",
              KicadSchematic("root",
                             KicadSymbol("Device:R", "rs", {{"Reference", "R?"}, {"Value", "1k"}}) +
                                 "  (sheet (at 1 1) (size 2 2) (uuid sh)\n" +
                                 testing_support::KicadProperties(
                                     {{"Sheet name", "Power"}, {"Sheet file", "power.kicad_sch"}}) +
                                 "  )\n"
                                 "  (symbol_instances\n"
                                 "    (path \"/rs\" (reference \"R1\") (unit 1) (value \"1k\"))\n"
                                 "    (path \"/sh/ps\" (reference \"C5\") (unit 1))\n"
                                 "  )\n",
                             old));
    dir.Write(
        "power.kicad_sch",
        KicadSchematic("p",
                       KicadSymbol("Device:C", "ps", {{"Reference", "C?"}, {"Value", "1u"}}) +
                           // No entry: the symbol's own Reference counts.
                           KicadSymbol("Device:C", "qs", {{"Reference", "C9"}, {"Value", "2u"}}),
                       old));
    // R1 comes from /rs and C5 from /sh/ps; qs has no entry and keeps C9.
    EXPECT_EQ(Summary(kicad::ReadKicadProject(dir.File("top.kicad_sch"))),
              (std::vector<std::string>{"R1 1k", "C5 1u", "C9 2u"}));
}

TEST(KicadProject, FieldsAndUserFieldNames) {
    const TempDir dir;
    dir.Write(
        "main.kicad_sch",
        KicadSchematic(
            "r", KicadLibrary({{"Device:R", false}, {"Device:C", false}}) +
                     KicadSymbol("Device:R", "a",
                                 {{"Reference", "R1"},
                                  {"Value", R"(say \"hi\" \\ \n\t)"},
                                  {"Footprint", "R_0603"},
                                  {"Datasheet", "~"},
                                  {"MPN", "RC0603"},
                                  {"ki_keywords", "res"},
                                  {"Sheetfile", "x"},
                                  {"Empty", ""}}) +
                     // Its own Description, even an empty one, beats the library's.
                     KicadSymbol("Device:C", "b",
                                 {{"Reference", "C1"},
                                  {"Description", ""},
                                  {"Datasheet", "http://c"},
                                  {"Vendor", "V"},
                                  {"MPN", "C0603"}},
                                 "    (lib_name \"Device:R\")\n") +
                     KicadSymbol("Device:C", "c", {{"Reference", "C2"}, {"Tolerance", "5%"}}) +
                     KicadSymbol("Device:C", "d", {{"Reference", "C3"}, {"Hidden", "h"}},
                                 "    (in_bom no)\n")));
    const kicad::TKicadProject project = kicad::ReadKicadProject(dir.File("main.kicad_sch"));
    ASSERT_EQ(project.components.size(), 3u);
    const kicad::TKicadComponent& r1 = project.components[0];
    EXPECT_EQ(r1.value, "say \"hi\" \\ \n\\t");
    // A datasheet of ~ is read as none.
    EXPECT_EQ(r1.datasheet, "");
    EXPECT_EQ(r1.footprint, "R_0603");
    // With no Description of its own, the component takes the one of library entry Device:R, found
    // through its lib_id.
    EXPECT_EQ(r1.description, "Device:R part");
    EXPECT_EQ(r1.libId, "Device:R");
    // Reference, Value, Footprint, Datasheet, ki_keywords and Sheetfile are not user fields; MPN
    // and Empty keep their written order.
    ASSERT_EQ(r1.userFields.size(), 2u);
    EXPECT_EQ(r1.userFields[0].name + "=" + r1.userFields[0].value, "MPN=RC0603");
    EXPECT_EQ(r1.userFields[1].name + "=" + r1.userFields[1].value, "Empty=");
    const kicad::TKicadComponent& c1 = project.components[1];
    // Its own empty Description wins over the library's, even though its lib_name points at
    // Device:R.
    EXPECT_EQ(c1.description, "");
    EXPECT_EQ(c1.datasheet, "http://c");
    // C2 has no lib_name, so its lib_id Device:C picks the library description.
    EXPECT_EQ(project.components[2].description, "Device:C part");
    // Names in the order first met, empty ones too; none from a symbol left out.
    EXPECT_EQ(project.userFieldNames,
              (std::vector<std::string>{"MPN", "Empty", "Vendor", "Tolerance"}));
}

// The message of the failure to read the project in `dir` whose root is main.kicad_sch.
std::string FailureOf(const TempDir& dir, const std::map<std::string, std::string>& files) {
    for (const auto& [name, text] : files) {
        dir.Write(name, text);
    }
    try {
        kicad::ReadKicadProject(dir.File("main.kicad_sch"));
    } catch (const TInputError& e) {
        return e.what();
    }
    // A read that succeeds returns this text, so a case that should fail shows up as a message
    // mismatch. Exceptions other than TInputError propagate and fail the test.
    return "no failure";
}

TEST(KicadProject, ErrorsNameFileLineAndColumn) {
    // One sheet named A that uses a.kicad_sch, shared by several cases.
    const std::string sheetA = KicadSheet("sa", "A", "a.kicad_sch");
    struct Case {
        std::string name;
        std::map<std::string, std::string> files;
        std::string message; // with "DIR/" for the project's folder
    };
    const std::vector<Case> cases = {
        {"comma text",
         {{"main.kicad_sch", "\"Designator\",\"Part Type\"\r\n"}},
         "DIR/main.kicad_sch, line 1, column 1: this is not a KiCad schematic: a .kicad_sch file "
         "starts with \"(kicad_sch\""},
        {"legacy format",
         {{"main.kicad_sch", "EESchema Schematic File Version 4\nEELAYER 30 0\n"}},
         "DIR/main.kicad_sch, line 1, column 1: this is a schematic in the legacy format of "
         "KiCad 5 and earlier (.sch), which is not read: open it in KiCad 6 or later and save it "
         "as a .kicad_sch file"},
        {"older format version in a sheet file",
         {{"main.kicad_sch", KicadSchematic("r", sheetA)},
          {"a.kicad_sch", KicadSchematic("a", "", "20200310")}},
         "DIR/a.kicad_sch, line 1, column 12: the format version 20200310 is older than KiCad 6 "
         "(20211123), which this reader does not read: open the schematic in KiCad 6 or later "
         "and save it"},
        {"no format version",
         {{"main.kicad_sch", "(kicad_sch (generator eeschema))"}},
         "DIR/main.kicad_sch, line 1, column 1: the schematic names no format version "
         "(\"(version ...)\")"},
        {"missing sheet file",
         {{"main.kicad_sch", KicadSchematic("r", "\n" + sheetA)}},
         "DIR/main.kicad_sch, line 5, column 3: the sheet \"A\" uses the sheet file "
         "\"a.kicad_sch\", which does not exist (looked for at DIR/a.kicad_sch)"},
        {"sheet without a file",
         {{"main.kicad_sch", KicadSchematic("r", KicadSheet("sa", "A", ""))}},
         "DIR/main.kicad_sch, line 4, column 3: the sheet \"A\" names no sheet file (its "
         "\"Sheetfile\" property is missing or empty)"},
        {"sheet including itself",
         {{"main.kicad_sch", KicadSchematic("r", KicadSheet("s", "Me", "./main.kicad_sch"))}},
         "DIR/main.kicad_sch, line 4, column 3: the sheet \"Me\" uses the sheet file "
         "\"./main.kicad_sch\", which holds this sheet itself (directly or through its "
         "sub-sheets); a sheet cannot include itself"},
        {"sheet including itself further down",
         {{"main.kicad_sch", KicadSchematic("r", sheetA)},
          {"a.kicad_sch", KicadSchematic("a", KicadSheet("sb", "B", "b.kicad_sch"))},
          {"b.kicad_sch", KicadSchematic("b", KicadSheet("sc", "Back", "a.kicad_sch"))}},
         "DIR/b.kicad_sch, line 4, column 3: the sheet \"Back\" uses the sheet file "
         "\"a.kicad_sch\", which holds this sheet itself (directly or through its sub-sheets); "
         "a sheet cannot include itself"},
        {"unbalanced parentheses",
         {{"main.kicad_sch", "(kicad_sch (version 20230121)\n  (uuid r))\n  (paper \"A4\"))\n"}},
         "DIR/main.kicad_sch, line 2, column 11: this ')' ends the schematic, but the file goes "
         "on after it (is there a ')' too many before it?)"},
        {"a ')' after the end",
         {{"main.kicad_sch", "(kicad_sch (version 20230121))\n)"}},
         "DIR/main.kicad_sch, line 2, column 1: this ')' closes no '('"},
        {"unclosed list",
         {{"main.kicad_sch", "(kicad_sch (version 20230121)\n  (symbol (lib_id \"R\")\n"}},
         "DIR/main.kicad_sch, line 2, column 3: the file ends before the list that starts here "
         "is closed (a ')' is missing)"},
        {"unterminated string",
         {{"main.kicad_sch", "(kicad_sch (version 20230121)\n  (title \"a\\\"))\n"}},
         "DIR/main.kicad_sch, line 2, column 10: this string is never closed (a '\"' is "
         "missing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so no file from an earlier case is found.
        const TempDir dir;
        std::string expected = c.message;
        // Every DIR/ becomes the temporary folder's path as File("") gives it, so the messages are
        // written without knowing where the folder lies.
        for (std::size_t at; (at = expected.find("DIR/")) != std::string::npos;) {
            expected.replace(at, 4, dir.File(""));
        }
        EXPECT_EQ(FailureOf(dir, c.files), expected);
    }
}

TEST(KicadProject, MissingRootAndSheetsUsedTooOften) {
    const TempDir dir;
    // A missing root is reported by its path alone, with no line or column.
    EXPECT_EQ(FailureOf(dir, {}), dir.File("main.kicad_sch") + ": there is no such file");

    // Every level uses the next file twice: 2^17 instances at the bottom.
    std::map<std::string, std::string> files;
    // main and l1 to l16 each use the next file twice, and l17 is empty. That makes only 18 files,
    // but instances double at each level: 2^17 = 131072 at the bottom, past the 100000 limit.
    for (int level = 0; level < 17; ++level) {
        const std::string next = "l" + std::to_string(level + 1) + ".kicad_sch";
        files[level == 0 ? "main.kicad_sch" : "l" + std::to_string(level) + ".kicad_sch"] =
            KicadSchematic("u", KicadSheet("x", "X", next) + KicadSheet("y", "Y", next));
    }
    files["l17.kicad_sch"] = KicadSchematic("u", "");
    // Only the tail of the message is matched, leaving open which file and position it names.
    EXPECT_NE(FailureOf(dir, files).find(": the project has more than 100000 sheet instances"),
              std::string::npos);
}

// Through a link the sheet file has another name, but it is the same file: without the
// check, reading would never end.
TEST(KicadProject, SheetFilesAreKnownByWhatTheyAreNotByTheirNames) {
    const TempDir dir;
    // here links to the folder itself, so here/main.kicad_sch is the root under another name; the
    // error still points at the root file.
    std::filesystem::create_directory_symlink(".", dir.File("here"));
    EXPECT_EQ(FailureOf(dir, {{"main.kicad_sch",
                               KicadSchematic("r", KicadSheet("s", "Me", "here/main.kicad_sch"))}}),
              dir.File("main.kicad_sch") +
                  ", line 4, column 3: the sheet \"Me\" uses the sheet file "
                  "\"here/main.kicad_sch\", which holds this sheet itself (directly or through "
                  "its sub-sheets); a sheet cannot include itself");

    // A folder whose name looks like a schematic is refused with a message naming it, with no line
    // or column.
    std::filesystem::create_directory(dir.File("folder.kicad_sch"));
    EXPECT_EQ(FailureOf(dir, {{"main.kicad_sch",
                               KicadSchematic("r", KicadSheet("s", "F", "folder.kicad_sch"))}}),
              dir.File("folder.kicad_sch") + ": the file cannot be read: it is a folder");
}

} // namespace
