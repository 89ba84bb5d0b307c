/*
 * Tests VxSortedIndexes, which fills the first entries of an index array with the list's positions
 * in ascending order, comparing bytes as unsigned and keeping equal strings in list order. Entries
 * past the list length are left as they were. An array shorter than the list raises
 * std::out_of_range before anything is written.
 */
#include "engine/VxSortedIndex.h"

#include <gtest/gtest.h>

namespace {

struct SortCase {
    std::vector<std::string> list;
    std::vector<int> order;
};

TEST(VxSortedIndex, SortsStablyByUnsignedBytes) {
    const std::vector<SortCase> cases = {
        {{"only"}, {0}},
        {{"A", "b", "B", "a"}, {0, 2, 3, 1}},
        {{"x", "y", "x"}, {0, 2, 1}},
        {{"Qty", "1", "10", "2"}, {1, 2, 3, 0}},
        {{"ab", "a", "", "abc"}, {2, 1, 0, 3}},
        {{"\xb5", "z", "\x7f"}, {1, 2, 0}}, // 8-bit bytes sort after ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.list));
        // The array has two spare entries filled with -9, so the test can see that only the first
        // list-size entries are written.
        std::vector<int> index(c.list.size() + 2, -9);
        engine::VxSortedIndexes(c.list, index);
        std::vector<int> expected = c.order;
        expected.insert(expected.end(), {-9, -9}); // entries past the list stay untouched
        EXPECT_EQ(index, expected);
    }
}

TEST(VxSortedIndex, EmptyListTouchesNothing) {
    std::vector<int> none;
    EXPECT_NO_THROW(engine::VxSortedIndexes({}, none));
    std::vector<int> some{5, 6};
    engine::VxSortedIndexes({}, some);
    EXPECT_EQ(some, (std::vector<int>{5, 6}));
}

TEST(VxSortedIndex, TooShortAnArrayIsARangeErrorBeforeAnyWrite) {
    std::vector<int> index{-1, -1};
    try {
        engine::VxSortedIndexes({"c", "b", "a"}, index);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "VxSortedIndexes:Index Array is too short");
    }
    // The array still holds its first values, so the size check comes before any write.
    EXPECT_EQ(index, (std::vector<int>{-1, -1}));
}

} // namespace
