#include "settings/VxPartsListParameters.h"

#include <gtest/gtest.h>

namespace {

TEST(VxPartsListParameters, NewRecordIsEmpty) {
    const TVxPartsListParameters p;
    EXPECT_TRUE(p.IncludedFields.empty());
    EXPECT_TRUE(p.AvailableFields.empty());
    EXPECT_EQ(p.Separator, 0);
    EXPECT_EQ(p.SortField, "");
    EXPECT_EQ(p.FileName, "");
    EXPECT_FALSE(p.CompressedDesignators || p.GenerateText || p.GenerateCSV || p.PrintHeaders);
}

TEST(VxPartsListParameters, DefaultsAreThoseOfAnUntouchedForm) {
    const TVxPartsListParameters p = DefaultPartsListParameters();
    std::vector<std::string> available = {"Part Type", "Description", "Quantity", "Footprint",
                                          "Designator List"};
    for (int i = 1; i <= 16; ++i) {
        available.push_back("Part Field " + std::to_string(i));
    }
    for (int i = 1; i <= 8; ++i) {
        available.push_back("Library Field " + std::to_string(i));
    }
    EXPECT_TRUE(p.IncludedFields.empty());
    EXPECT_EQ(p.AvailableFields, available);
    EXPECT_EQ(p.Separator, 32);
    EXPECT_EQ(p.SortField, "Part Field 1");
    EXPECT_EQ(p.FileName, "");
    EXPECT_TRUE(p.CompressedDesignators && p.GenerateText && p.GenerateCSV && p.PrintHeaders);
}

} // namespace
