#pragma once

#include <cstddef>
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
    explicit TDesignatorList(std::vector<std::string> designators)
        : items_(std::move(designators)) {}

    void Add(std::string_view designator) { items_.emplace_back(designator); }
    std::size_t Count() const { return items_.size(); }
    const std::string& operator[](std::size_t index) const { return items_[index]; }
    const std::vector<std::string>& Items() const { return items_; }

    /// The next line of designators, runs of consecutive numbers with equal prefixes written
    /// as ranges (R1-R5).
    std::string ExtractNextCompactedLine(int& cursor, int& widthBound) const;

    /// The next line of designators, each written out, joined by ", ".
    std::string ExtractNextUnCompactedLine(int& cursor, int& widthBound) const;

    /// Puts the designators into natural order (Rt_util::SortedListBoxCompare), in place;
    /// designators that compare equal have no defined order.
    void SortByDesignator();

private:
    std::vector<std::string> items_;
};

} // namespace engine
