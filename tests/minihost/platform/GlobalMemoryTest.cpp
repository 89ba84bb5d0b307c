/*
 * Checks the host's global-memory calls: blocks come back zero-filled at the size asked for, and
 * locks nest on a count that GlobalUnlock walks down. Freed, null and unknown handles lock to
 * null, report size zero, and are handed back by GlobalFree.
 */
#include "host/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace Windows;

TEST(GlobalMemory, BlocksLockToZeroedMemoryUntilFreed) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 600);
    ASSERT_NE(block, 0u);
    EXPECT_EQ(GlobalSize(block), 600u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    // Zero-filled even without GMEM_ZEROINIT, so all 600 bytes count as zero.
    EXPECT_EQ(std::count(bytes, bytes + 600, 0), 600);
    std::memcpy(bytes, "abc", 4);
    EXPECT_EQ(GlobalLock(block), bytes); // locks nest and see the same memory
    EXPECT_TRUE(GlobalUnlock(block));    // still locked once
    EXPECT_FALSE(GlobalUnlock(block));   // now unlocked
    EXPECT_FALSE(GlobalUnlock(block));   // not locked at all
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "abc");
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), 0u);
}

TEST(GlobalMemory, StaleAndUnknownHandlesLockToNothing) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    ASSERT_EQ(GlobalFree(block), 0u);
    const HGLOBAL next = GlobalAlloc(GMEM_MOVEABLE, 16); // never the freed handle again
    EXPECT_NE(next, block);
    for (const HGLOBAL stale : {block, HGLOBAL{0}, HGLOBAL{12345}}) {
        SCOPED_TRACE(stale);
        EXPECT_EQ(GlobalLock(stale), nullptr);
        EXPECT_FALSE(GlobalUnlock(stale));
        EXPECT_EQ(GlobalSize(stale), 0u);
        // GlobalFree returns the handle it could not free, and 0 on success, as the first test
        // shows.
        EXPECT_EQ(GlobalFree(stale), stale);
    }
    GlobalFree(next);
}

} // namespace
