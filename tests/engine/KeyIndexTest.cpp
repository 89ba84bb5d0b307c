#include "engine/KeyIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::HashKey;
using engine::TKeyIndex;

constexpr std::size_t kNoRow = TKeyIndex::kNoRow;

struct Entry {
    std::string key;
    std::uint64_t hash;
};

struct LookupCase {
    const char* what;
    std::vector<Entry> added; // added in order, the first as row 0
    std::vector<Entry> misses;
};

Entry Hashed(const std::string& key) {
    return {key, HashKey(key)};
}

// The hash's top bits are the slot's tag and its low bits the first slot probed: these
// cases make keys meet in one or both.
TEST(KeyIndex, FindsEachKeyAddedAndNoOther) {
    constexpr std::uint64_t kTag = std::uint64_t{1} << 50;
    const std::vector<LookupCase> cases = {
        {"nothing added", {}, {Hashed(""), Hashed("R1")}},
        {"real hashes",
         {Hashed("R1"), Hashed("C1"), Hashed(""), Hashed(std::string("a\0b", 3))},
         {Hashed("R2"), Hashed("a"), Hashed(std::string("a\0c", 3))}},
        {"one hash for different keys", {{"a", 42}, {"b", 42}}, {{"c", 42}, {"", 42}}},
        {"one first slot, other tags", {{"a", 7}, {"b", 7 | kTag}}, {{"a", 7 | 2 * kTag}}},
        {"one tag, other first slots", {{"a", 7}, {"b", 9}}, {{"a", 9}}},
        {"a key and its prefix", {{"abc", 5}, {"ab", 5}}, {{"a", 5}, {"abcd", 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TKeyIndex index;
        std::vector<std::size_t> offsets;
        for (std::size_t row = 0; row < c.added.size(); ++row) {
            offsets.push_back(index.Add(c.added[row].key, c.added[row].hash, row));
        }
        EXPECT_EQ(index.Count(), c.added.size());
        for (std::size_t row = 0; row < c.added.size(); ++row) {
            EXPECT_EQ(index.Find(c.added[row].key, c.added[row].hash), row);
            EXPECT_EQ(index.KeyAt(offsets[row]), c.added[row].key);
        }
        for (const Entry& miss : c.misses) {
            EXPECT_EQ(index.Find(miss.key, miss.hash), kNoRow) << miss.key;
        }
    }
}

struct GrowthCase {
    const char* what;
    std::size_t keys;
    std::function<std::uint64_t(const std::string&, std::size_t)> hash;
};

// Growing moves every entry to new slots: each must stay findable with its own row, also
// when long probe runs form.
TEST(KeyIndex, KeepsEveryEntryAsItGrows) {
    const std::vector<GrowthCase> cases = {
        {"real hashes", 20000, [](const std::string& key, std::size_t) { return HashKey(key); }},
        {"one first slot for all", 3000,
         [](const std::string&, std::size_t i) { return std::uint64_t{i + 1} << 40; }},
        {"one hash for all", 1500, [](const std::string&, std::size_t) { return 99; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TKeyIndex index;
        std::vector<std::string> keys;
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < c.keys; ++i) {
            keys.push_back("key " + std::string(i % 40, 'x') + std::to_string(i));
            offsets.push_back(index.Add(keys[i], c.hash(keys[i], i), i));
        }
        ASSERT_EQ(index.Count(), c.keys);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < c.keys; ++i) {
            wrong += index.Find(keys[i], c.hash(keys[i], i)) != i;
            wrong += index.KeyAt(offsets[i]) != keys[i];
        }
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(index.Find("absent", c.hash("absent", c.keys)), kNoRow);
    }
}

// Every byte reaches the hash, in either lane and in the tail, and so does the length of
// keys whose padding would otherwise make them alike.
TEST(KeyHash, AnyChangedByteOrLengthChangesTheHash) {
    std::set<std::uint64_t> zeros;
    for (std::size_t length = 0; length <= 40; ++length) {
        SCOPED_TRACE(length);
        const std::string key(length, 'a');
        std::set<std::uint64_t> hashes = {HashKey(key)};
        for (std::size_t i = 0; i < length; ++i) {
            std::string changed = key;
            changed[i] = 'b';
            hashes.insert(HashKey(changed));
        }
        EXPECT_EQ(hashes.size(), length + 1);
        zeros.insert(HashKey(std::string(length, '\0')));
    }
    EXPECT_EQ(zeros.size(), 41u);
}

} // namespace
