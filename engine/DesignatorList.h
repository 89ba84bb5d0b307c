#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The designators of one part group, in the order they were added (duplicates kept), with
/// designator sorting and line extraction for the reports.
///
/// The extractors take the designator cursor (index of the first designator still to be
/// placed) and an exclusive width bound: every returned line is shorter than the bound. On
/// return the cursor is the first designator not placed, or -1 when the line ends with the
/// last designator; the bound holds the length of the line. A negative cursor, a cursor at or
/// past the end, or a bound below 1 give an empty line. A designator too long to stand on an
/// empty line gives an empty line and leaves the cursor at it: the caller must then move on
/// by itself. Neither extractor changes the list.
class TDesignatorList {
public:
    TDesignatorList() = default;
    explicit TDesignatorList(const std::vector<std::string>& designators) {
        for (const auto& d : designators) {
            Add(d);
        }
    }

    /// Adds a designator at the end. A designator of up to 7 characters is held in its
    /// 8-byte entry, a longer one in a buffer of the list: a list costs about 8 bytes per
    /// designator, not a string object each. Throws std::length_error for a designator of
    /// 16 MiB or more.
    void Add(std::string_view designator);
    std::size_t Count() const { return items_.size(); }

    /// The designator at `index`; the view is valid until the list changes.
    std::string_view operator[](std::size_t index) const { return View(items_[index]); }

    /// Hints that a designator will be added soon.
    void PrefetchEnd() const { __builtin_prefetch(items_.data() + items_.size()); }
    /// Hints that the designators will be read soon.
    void Prefetch() const {
        __builtin_prefetch(items_.data());
        __builtin_prefetch(text_.data());
    }

    /// The designators in their current order, as copies.
    std::vector<std::string> Items() const;

    /// The next line of designators, runs of consecutive numbers with equal prefixes written
    /// as ranges (R1-R5).
    std::string ExtractNextCompactedLine(int& cursor, int& widthBound) const;

    /// The next line of designators, each written out, joined by ", ".
    std::string ExtractNextUnCompactedLine(int& cursor, int& widthBound) const;

    /// Puts the designators into natural order (Rt_util::SortedListBoxCompare), in place;
    /// designators that compare equal have no defined order.
    void SortByDesignator();

private:
    // An entry is either inline (top bit set, size in bits 56-58, the characters in the
    // entry's first bytes in memory) or the start in text_ (bits 24-62) and the size (bits
    // 0-23) of a longer designator.
    static constexpr std::uint64_t kInline = std::uint64_t{1} << 63;
    static constexpr unsigned kInlineSizeShift = 56;
    static constexpr unsigned kSizeBits = 24;
    static constexpr std::uint64_t kSizeMask = (std::uint64_t{1} << kSizeBits) - 1;

    // The designator of an entry; an inline one is read in place, so the entry must stay put
    // while the view is used.
    std::string_view View(const std::uint64_t& item) const {
        if (item & kInline) {
            return std::string_view(reinterpret_cast<const char*>(&item),
                                    (item >> kInlineSizeShift) & 7);
        }
        return std::string_view(text_.data() + (item >> kSizeBits), item & kSizeMask);
    }

    std::string text_;
    std::vector<std::uint64_t> items_;
};

} // namespace engine
