#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A fast 64-bit hash of a key, sixteen bytes at a time in two independent lanes: the hash
/// `TKeyIndex` is meant to be used with.
std::uint64_t HashKey(std::string_view key);

/// A hash index from byte strings (keys) to row numbers.
///
/// The keys are held back to back in one buffer, each entry a header (hash, row, size)
/// followed by the key, and found by open addressing over slots that carry the top bits of
/// the hash beside the entry's place, so that a lookup touches a slot and one entry and passes
/// over other keys without touching theirs. The caller hashes each key (with `HashKey`): a
/// key hashed once serves its prefetches and its lookup. Keys with equal hashes are told
/// apart by their bytes; an entry is never removed.
class TKeyIndex {
public:
    static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

    /// The row of the entry whose key is `key`, or kNoRow.
    std::size_t Find(std::string_view key, std::uint64_t hash) const;

    /// Adds an entry for a key that is not in the index yet; returns where the entry lies,
    /// for `KeyAt`. Throws std::length_error once the keys pass 1 TiB.
    std::size_t Add(std::string_view key, std::uint64_t hash, std::size_t row);

    /// The key of the entry that `Add` placed at `offset`.
    std::string_view KeyAt(std::size_t offset) const;

    std::size_t Count() const { return count_; }

    /// Hints that a lookup of `hash` follows: loads its slot, then its entry.
    void PrefetchSlot(std::uint64_t hash) const;
    void PrefetchEntry(std::uint64_t hash) const;

    /// The row of the first entry probed for `hash`, unverified: a hint only, possibly
    /// another key's row or kNoRow.
    std::size_t LikelyRow(std::uint64_t hash) const;

private:
    void Place(std::uint64_t hash, std::size_t offset);
    void Grow();

    std::string entries_;
    std::vector<std::uint64_t> slots_; // hash tag and 1 + offset of an entry; 0 is free
    std::size_t count_ = 0;
};

} // namespace engine
