/*
 * Checks how a parsed KiCad project is laid out as a comma-separated bill of materials: a header
 * line of 28 quoted titles, then one line per component. The project's user field names take the
 * Part Field slots in their listed order, and names past the fifteenth are dropped with a warning.
 * The second test reads the lines back through the engine's comma-text splitter to prove each
 * value lands in its column.
 */
#include "kicad/KicadBom.h"
#include "engine/CommaText.h"
#include "engine/FieldList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ends every line with a line feed so the expected text can be written as one literal.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST(KicadBom, LaysComponentsOutInTheBillOfMaterialsFields) {
    kicad::TKicadProject project;
    // User field columns follow this list, not each component's own order: MPN comes before Vendor
    // although R1 gives Vendor first.
    project.userFieldNames = {"MPN", "Vendor"};
    // Positional fields: reference, value, datasheet, description, footprint, library id,
    // not-fitted flag, then the user field values.
    project.components.push_back({"R1",
                                  "10k",
                                  "http://r",
                                  "Resistor",
                                  "R_0603",
                                  "Device:R",
                                  false,
                                  {{"Vendor", "Yageo"}, {"MPN", "RC0603"}}});
    // Quotes doubled, every kind of line break one blank, other bytes as they are.
    project.components.push_back({"C1",
                                  "say \"hi\"",
                                  "",
                                  "two\nlines\r\nand\rmore",
                                  "",
                                  "D:C",
                                  true,
                                  {{"MPN", "\t\xC2\xB5"}}});
    const kicad::TKicadBom bom = kicad::MakeKicadBom(project);
    EXPECT_TRUE(bom.warnings.empty());
    // The 28 columns are Designator, Part Type and Datasheet, then fifteen Part Field slots filled
    // by the user field names first. Description, Footprint, Library Reference and Do not populate
    // follow, then six Library Field slots. A part not to be fitted shows DNP.
    EXPECT_EQ(Joined(bom.lines),
              "\"Designator\",\"Part Type\",\"Datasheet\",\"MPN\",\"Vendor\",\"Part Field 4\","
              "\"Part Field 5\",\"Part Field 6\",\"Part Field 7\",\"Part Field 8\",\"Part Field "
              "9\",\"Part Field 10\",\"Part Field 11\",\"Part Field 12\",\"Part Field 13\",\"Part "
              "Field 14\",\"Part Field 15\",\"Part Field 16\",\"Description\",\"Footprint\","
              "\"Library Reference\",\"Do not populate\",\"Library Field 3\",\"Library Field 4\","
              "\"Library Field 5\",\"Library Field 6\",\"Library Field 7\",\"Library Field 8\"\n"
              "\"R1\",\"10k\",\"http://r\",\"RC0603\",\"Yageo\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
              "\"\",\"\",\"\",\"\",\"\",\"\",\"Resistor\",\"R_0603\",\"Device:R\",\"\",\"\",\"\","
              "\"\",\"\",\"\",\"\"\n"
              "\"C1\",\"say \"\"hi\"\"\",\"\",\"\t\xC2\xB5\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
              "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"two lines and more\",\"\",\"D:C\",\"DNP\",\"\","
              "\"\",\"\",\"\",\"\",\"\"\n");
}

TEST(KicadBom, KeepsTheFirstFifteenUserFieldNamesAndWarnsOfTheRest) {
    kicad::TKicadProject project;
    for (int i = 1; i <= 17; ++i) {
        project.userFieldNames.push_back("F" + std::to_string(i));
    }
    project.components.push_back(
        {"U1", "x", "", "", "", "", false, {{"F17", "dropped"}, {"F15", "kept"}, {"F1", "first"}}});
    const kicad::TKicadBom bom = kicad::MakeKicadBom(project);
    ASSERT_EQ(bom.warnings.size(), 1u);
    EXPECT_EQ(bom.warnings[0], "the project's symbols use 17 user field names, and the parts "
                               "list has room for 15 (Part Field 2 to 16); these are left out: "
                               "\"F16\", \"F17\"");
    ASSERT_EQ(bom.lines.size(), 2u);
    // Read back as the tool reads it: 28 fields, each where its column says.
    for (std::size_t line = 0; line < 2; ++line) {
        engine::TFieldList fields;
        engine::SplitCommaText(bom.lines[line], fields);
        ASSERT_EQ(fields.Count(), 28u);
        // Column 3 is the first Part Field slot and column 17 the fifteenth, so the last kept name
        // sits right before Description at 18.
        EXPECT_EQ(fields[3], line == 0 ? "F1" : "first");
        EXPECT_EQ(fields[17], line == 0 ? "F15" : "kept");
        EXPECT_EQ(fields[18], line == 0 ? "Description" : "");
    }
}

} // namespace
