/*
 * Keeps the key entries back to back in entries_. Each entry is a 24-byte header (hash, row,
 * size), then the key, padded to a multiple of 8. A power-of-two slot table with linear probing
 * points into them. Add appends an entry, then either places it or, when more than half the slots
 * would be used, rebuilds every slot through Grow. Find probes from hash & mask to the first free
 * slot, checking tags before it touches an entry. The prefetches and LikelyRow look only at the
 * first slot probed.
 */
#include "engine/KeyIndex.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

__extension__ using TUInt128 = unsigned __int128;

// Takes the full 128-bit product and XORs its two 64-bit halves together.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    const TUInt128 product = static_cast<TUInt128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

struct TEntryHeader {
    std::uint64_t hash;
    std::uint64_t row;
    std::uint64_t size;
};

TEntryHeader HeaderAt(const std::string& entries, std::size_t offset) {
    TEntryHeader header;
    // The header is copied out of the char buffer instead of being read through a cast pointer.
    std::memcpy(&header, entries.data() + offset, sizeof header);
    return header;
}

// A slot holds 1 + the entry's offset in its low 40 bits and the top 24 bits of the key's
// hash above them, so that probing passes over other keys without touching their entries.
constexpr unsigned kOffsetBits = 40;
constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;

std::uint64_t TagOf(std::uint64_t hashOrSlot) {
    // Clears the low 40 bits, so a hash and a slot yield tags that compare directly.
    return (hashOrSlot >> kOffsetBits) << kOffsetBits;
}

std::uint64_t SlotFor(std::uint64_t hash, std::size_t offset) {
    // Storing offset + 1 keeps the slot of the entry at offset 0 from reading as 0, which marks a
    // free slot.
    return TagOf(hash) | (offset + 1);
}

std::size_t OffsetIn(std::uint64_t slot) {
    return (slot & kOffsetMask) - 1;
}

} // namespace

std::uint64_t HashKey(std::string_view key) {
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ULL;
    constexpr std::uint64_t kOther = 0xe7037ed1a0b428dbULL;
    std::uint64_t a = key.size() ^ 0xa0761d6478bd642fULL;
    std::uint64_t b = 0x8ebc6af09c88c6e3ULL;
    const char* p = key.data();
    std::size_t left = key.size();
    // Takes two 8-byte words a round, one into each lane. The last 0 to 15 bytes are zero-padded
    // into a final round, so every key, the empty one included, runs at least one round. A 20-byte
    // key takes one full round, then 4 bytes in w[0].
    for (; left >= 16; p += 16, left -= 16) {
        std::uint64_t w[2];
        std::memcpy(w, p, 16);
        a = Mix(a ^ w[0], kMultiplier);
        b = Mix(b ^ w[1], kOther);
    }
    std::uint64_t w[2] = {0, 0};
    std::memcpy(w, p, left);
    a = Mix(a ^ w[0], kMultiplier);
    b = Mix(b ^ w[1], kOther);
    return Mix(a ^ b, kMultiplier);
}

std::size_t TKeyIndex::Find(std::string_view key, std::uint64_t hash) const {
    if (slots_.empty()) {
        return kNoRow;
    }
    const std::size_t mask = slots_.size() - 1;
    // The loop ends on a free slot. Add keeps the slots at most half full, so such a slot always
    // exists.
    for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        if (TagOf(slots_[slot]) != TagOf(hash)) {
            continue;
        }
        const std::size_t offset = OffsetIn(slots_[slot]);
        const TEntryHeader header = HeaderAt(entries_, offset);
        // A matching tag shares only 24 bits, so the full hash, the size and the bytes decide.
        if (header.hash == hash && header.size == key.size() &&
            std::memcmp(entries_.data() + offset + sizeof header, key.data(), key.size()) == 0) {
            return header.row;
        }
    }
    return kNoRow;
}

std::string_view TKeyIndex::KeyAt(std::size_t offset) const {
    const TEntryHeader header = HeaderAt(entries_, offset);
    return std::string_view(entries_).substr(offset + sizeof header, header.size);
}

std::size_t TKeyIndex::Add(std::string_view key, std::uint64_t hash, std::size_t row) {
    const std::size_t offset = entries_.size();
    // The offset + 1 must fit in 40 bits, so offsets run up to kOffsetMask - 1.
    if (offset >= kOffsetMask) {
        throw std::length_error("the part groups' keys exceed 1 TiB");
    }
    const TEntryHeader header{hash, row, key.size()};
    entries_.append(reinterpret_cast<const char*>(&header), sizeof header);
    entries_.append(key);
    // For a 5-byte key at offset 0, the entry ends at 29, and 3 zero bytes bring it to 32.
    entries_.append((8 - entries_.size() % 8) % 8, '\0'); // keep headers 8-byte aligned
    ++count_;
    // With 64 slots, the 33rd entry makes 66 > 64, which grows the table to 128. Placing the entry
    // again after Grow would put it in two slots.
    if (count_ * 2 > slots_.size()) {
        Grow(); // the new slots hold every entry, this one included
        return offset;
    }
    Place(hash, offset);
    return offset;
}

void TKeyIndex::Place(std::uint64_t hash, std::size_t offset) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    slots_[slot] = SlotFor(hash, offset);
}

void TKeyIndex::Grow() {
    // Sizes stay powers of two, which the & mask probing needs.
    std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
    while (count_ * 2 > size) {
        size *= 2;
    }
    slots_.assign(size, 0);
    for (std::size_t offset = 0; offset < entries_.size();) {
        const TEntryHeader header = HeaderAt(entries_, offset);
        Place(header.hash, offset);
        // Steps as Add's padding does: the 24-byte header plus the key, rounded up to 8.
        offset += (sizeof header + header.size + 7) / 8 * 8;
    }
}

void TKeyIndex::PrefetchSlot(std::uint64_t hash) const {
    if (!slots_.empty()) {
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }
}

void TKeyIndex::PrefetchEntry(std::uint64_t hash) const {
    if (slots_.empty()) {
        return;
    }
    const std::uint64_t slot = slots_[hash & (slots_.size() - 1)];
    if (slot != 0 && TagOf(slot) == TagOf(hash)) {
        const char* entry = entries_.data() + OffsetIn(slot);
        // Loads four 64-byte lines, that is the header and the first bytes of the key.
        for (int line = 0; line < 4; ++line) {
            __builtin_prefetch(entry + std::ptrdiff_t{64} * line);
        }
    }
}

// Reads the home slot and compares its tag only, never the key. The row may belong to a key that
// collides there.
std::size_t TKeyIndex::LikelyRow(std::uint64_t hash) const {
    if (slots_.empty()) {
        return kNoRow;
    }
    const std::uint64_t slot = slots_[hash & (slots_.size() - 1)];
    if (slot == 0 || TagOf(slot) != TagOf(hash)) {
        return kNoRow;
    }
    return HeaderAt(entries_, OffsetIn(slot)).row;
}

} // namespace engine
