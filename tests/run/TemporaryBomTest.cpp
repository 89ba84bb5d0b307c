/*
 * Checks the name of the temporary BOM document: a fixed prefix, the time stamp with slashes
 * turned into underscores and its dots dropped, then an underscore and the sheet's name with its
 * extension and every dot removed.
 */
#include "run/TemporaryBom.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* what;
    std::string sheetName;
    std::string expected;
};

TEST(TemporaryBomName, LeavesTheServerTheOnlyExtension) {
    const std::string stamp = "2024/01/02 03.04.05.678";
    const std::vector<NameCase> cases = {
        {"a sheet", "main.sch", "VxParts2024_01_02 030405678_main"},
        {"dots in the base name", "amp.v2.sch", "VxParts2024_01_02 030405678_ampv2"},
        {"no extension", "main", "VxParts2024_01_02 030405678_main"},
        // Cut to 255 characters first, so the dots dropped afterwards make it shorter.
        {"a long name", std::string(250, 'a') + ".sch",
         "VxParts2024_01_02 030405678_" + std::string(224, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TemporaryBomName(c.sheetName, stamp), c.expected);
    }
}

} // namespace
