/*
 * Checks two starting points of the parts-list parameters. A record made by its default
 * constructor has empty lists and strings, a zero separator and all four flags off.
 * DefaultPartsListParameters() instead fills the available list from the field catalogue, sets the
 * separator and sort field, and turns every flag on.
 */
#include "settings/VxPartsListParameters.h"

#include "ParametersTestSupport.h"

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
    EXPECT_TRUE(p.IncludedFields.empty());
    EXPECT_EQ(p.AvailableFields, testing_support::CatalogueNames());
    EXPECT_EQ(p.Separator, 32);
    EXPECT_EQ(p.SortField, "Part Field 1");
    EXPECT_EQ(p.FileName, "");
    EXPECT_TRUE(p.CompressedDesignators && p.GenerateText && p.GenerateCSV && p.PrintHeaders);
}

} // namespace
