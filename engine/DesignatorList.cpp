#include "engine/DesignatorList.h"

#include "host/Rt_util.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

struct TSplitDesignator {
    std::string_view prefix;
    std::string_view number; // trailing decimal digits; may be empty
};

TSplitDesignator Split(std::string_view designator) {
    std::size_t start = designator.size();
    while (start > 0 && designator[start - 1] >= '0' && designator[start - 1] <= '9') {
        --start;
    }
    return {designator.substr(0, start), designator.substr(start)};
}

// The value of a digit run when it fits a signed 32-bit integer; numbers beyond that
// never join a range.
bool ValueOf(std::string_view digits, std::int64_t& value) {
    if (digits.empty()) {
        return false;
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        value = 0;
        return true;
    }
    const std::string_view significant = digits.substr(first);
    if (significant.size() > 10) {
        return false;
    }
    std::int64_t v = 0;
    std::from_chars(significant.data(), significant.data() + significant.size(), v);
    if (v > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    value = v;
    return true;
}

bool IsConsecutive(std::string_view previous, std::string_view number) {
    std::int64_t prev = 0;
    std::int64_t next = 0;
    return ValueOf(previous, prev) && ValueOf(number, next) && next == prev + 1;
}

// Cursor out of range or no room at all: the empty line. Returns true when it applies.
bool NothingToExtract(std::size_t count, int& cursor, int& widthBound) {
    if (cursor >= 0 && static_cast<std::size_t>(cursor) < count && widthBound >= 1) {
        return false;
    }
    if (cursor >= 0) {
        cursor = -1;
    }
    widthBound = 0;
    return true;
}

void Finish(std::size_t index, std::size_t count, const std::string& line, int& cursor,
            int& widthBound) {
    cursor = index < count ? static_cast<int>(index) : -1;
    widthBound = static_cast<int>(line.size());
}

} // namespace

std::string TDesignatorList::ExtractNextUnCompactedLine(int& cursor, int& widthBound) const {
    std::string line;
    if (NothingToExtract(items_.size(), cursor, widthBound)) {
        return line;
    }
    const auto bound = static_cast<std::int64_t>(widthBound);
    const auto first = static_cast<std::size_t>(cursor);
    std::size_t i = first;
    for (; i < items_.size(); ++i) {
        const std::string_view d = (*this)[i];
        // Two characters are counted for every designator, the first of a line included.
        if (static_cast<std::int64_t>(line.size() + d.size() + 2) >= bound) {
            break;
        }
        // Separated by position, not by what the line holds so far: an empty designator at
        // the start of a line must still stand apart from the next one.
        if (i != first) {
            line += ", ";
        }
        line += d;
    }
    Finish(i, items_.size(), line, cursor, widthBound);
    return line;
}

std::string TDesignatorList::ExtractNextCompactedLine(int& cursor, int& widthBound) const {
    std::string line;
    if (NothingToExtract(items_.size(), cursor, widthBound)) {
        return line;
    }
    const auto bound = static_cast<std::int64_t>(widthBound);
    std::string_view previousPrefix;
    std::string_view previousNumber;
    std::size_t runLength = 0;
    const auto first = static_cast<std::size_t>(cursor);
    std::size_t i = first;
    for (; i < items_.size(); ++i) {
        const auto [prefix, number] = Split((*this)[i]);
        const auto length = static_cast<std::int64_t>(line.size());
        const auto pn = static_cast<std::int64_t>(prefix.size() + number.size());
        // The previous prefix and number start empty on every call, so a line never begins
        // inside a range.
        if (prefix == previousPrefix && IsConsecutive(previousNumber, number)) {
            if (runLength == 0) {
                if (length + pn + 1 >= bound) {
                    break;
                }
                line += '-';
                line.append(prefix);
                line.append(number);
                runLength = 1;
            } else {
                const auto grown = length - static_cast<std::int64_t>(previousNumber.size()) +
                                   static_cast<std::int64_t>(number.size());
                if (grown >= bound) {
                    break;
                }
                line.resize(line.size() - previousNumber.size());
                line.append(number);
                ++runLength;
            }
        } else {
            runLength = 0;
            if (length + pn + 2 >= bound) {
                break;
            }
            if (i != first) {
                line += ", ";
            }
            line.append(prefix);
            line.append(number);
        }
        previousPrefix = prefix;
        previousNumber = number;
    }
    Finish(i, items_.size(), line, cursor, widthBound);
    return line;
}

void TDesignatorList::Add(std::string_view designator) {
    // The characters of an inline entry lie at its low-order bytes, the first bytes in memory
    // on a little-endian machine; elsewhere every designator goes to the buffer.
    if (std::endian::native == std::endian::little && designator.size() <= 7) {
        std::uint64_t item = kInline | (std::uint64_t{designator.size()} << kInlineSizeShift);
        std::memcpy(&item, designator.data(), designator.size());
        items_.push_back(item);
        return;
    }
    if (designator.size() > kSizeMask) {
        throw std::length_error("a designator of " + std::to_string(designator.size()) +
                                " characters is too long");
    }
    items_.push_back((static_cast<std::uint64_t>(text_.size()) << kSizeBits) | designator.size());
    text_.append(designator);
}

std::vector<std::string> TDesignatorList::Items() const {
    std::vector<std::string> items;
    items.reserve(Count());
    for (std::size_t i = 0; i < Count(); ++i) {
        items.emplace_back((*this)[i]);
    }
    return items;
}

void TDesignatorList::SortByDesignator() {
    const auto before = [this](const std::uint64_t& a, const std::uint64_t& b) {
        return Rt_util::SortedListBoxCompare(View(a).substr(0, Rt_util::kShortStringMax),
                                             View(b).substr(0, Rt_util::kShortStringMax)) < 0;
    };
    // Designators mostly arrive in order already; checking is linear, sorting is not.
    if (!std::is_sorted(items_.begin(), items_.end(), before)) {
        std::sort(items_.begin(), items_.end(), before);
    }
}

} // namespace engine
