/*
 * Checks how the text and CSV output addresses are built from the top sheet's address and an
 * optional file name, and that inputs naming no document are refused. Each case pairs one file
 * name with the two addresses expected beside the same top sheet.
 */
#include "run/OutputDocumentNames.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The cases show that naming a file keeps the leading parts and the folder of this address, but
// turns the "5" part into "-1" and "Sch" into "Text".
const std::string kTopSheet = "DDB::/tmp/design.ddb::5::0::Sch::Amplifier\\main.sch";

// A file name (empty for the default) with the text and CSV addresses it should give.
struct NamesCase {
    const char* fileName;
    std::string text;
    std::string csv;
};

TEST(OutputDocumentNames, BesideTheTopSheet) {
    const std::vector<NamesCase> cases = {
        // The default keeps the sheet's address but for the extension.
        {"", "DDB::/tmp/design.ddb::5::0::Sch::Amplifier\\main.TXT",
         "DDB::/tmp/design.ddb::5::0::Sch::Amplifier\\main.CSV"},
        {"Bom", "DDB::/tmp/design.ddb::-1::0::Text::Amplifier\\Bom",
         "DDB::/tmp/design.ddb::-1::0::Text::Amplifier\\Bom.CSV"},
        {"parts.txt", "DDB::/tmp/design.ddb::-1::0::Text::Amplifier\\parts.txt",
         "DDB::/tmp/design.ddb::-1::0::Text::Amplifier\\parts.CSV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        // The CSV address swaps any extension for "CSV" or appends one: "Bom" gives "Bom.CSV" and
        // "parts.txt" gives "parts.CSV".
        const TOutputDocumentNames names = OutputDocumentNames(kTopSheet, c.fileName);
        EXPECT_EQ(names.text, c.text);
        EXPECT_EQ(names.csv, c.csv);
    }
}

TEST(OutputDocumentNames, RefusesWhatNamesNoDocument) {
    EXPECT_THROW(OutputDocumentNames("main.sch", ""), std::exception); // no address
    // A file name holding a backslash, which would reach into a subfolder, is refused as well.
    EXPECT_THROW(OutputDocumentNames(kTopSheet, "sub\\Bom"), std::exception);
}

} // namespace
