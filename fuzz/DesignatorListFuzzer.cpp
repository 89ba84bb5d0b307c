// Cuts random designator lists into report lines of random width bounds, compacted and not,
// as the report writer does, and checks the lines against the list: every line within its
// bound (but for a lone designator too long for any line), every call advancing, and the
// lines together giving back every designator once and in order. Compacted lines are read
// back by an expander of ranges of its own, so that the check does not share the extractor's
// reasoning.
#include "FuzzCheck.h"
#include "engine/DesignatorList.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kTarget = "partslist_designator_fuzzer";

template <class TWhat> void Check(bool condition, const TWhat& what) {
    fuzz_support::Check(condition, kTarget, what);
}

// Reads the input front to back; past its end every byte is 0.
class TBytes {
public:
    TBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    std::string_view Rest() {
        const std::string_view rest(reinterpret_cast<const char*>(data_) + at_,
                                    at_ < size_ ? size_ - at_ : 0);
        at_ = size_;
        return rest;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A designator as the expander sees it: the letters before its trailing digits and the value
// of those digits, when they have any and it fits 32 bits.
struct TParts {
    std::string prefix;
    std::optional<std::int64_t> value;
};

TParts PartsOf(std::string_view designator) {
    std::size_t start = designator.size();
    while (start > 0 && designator[start - 1] >= '0' && designator[start - 1] <= '9') {
        --start;
    }
    TParts parts{std::string(designator.substr(0, start)), std::nullopt};
    std::string_view digits = designator.substr(start);
    while (digits.size() > 1 && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    if (!digits.empty() && digits.size() <= 10) {
        std::int64_t value = 0;
        for (const char c : digits) {
            value = value * 10 + (c - '0');
        }
        if (value <= INT32_MAX) {
            parts.value = value;
        }
    }
    return parts;
}

bool Consecutive(const TParts& a, const TParts& b) {
    return a.prefix == b.prefix && a.value && b.value && *b.value == *a.value + 1;
}

// One designator of an expanded line: written out (an item or the end of a range), or one
// inside a range, known only by its prefix and value.
struct TExpanded {
    std::string text;
    TParts parts;
    bool written = true;
    // The first designator of a piece: an item on its own or the start of a range.
    bool pieceStart = true;
};

// The designators a compacted line stands for. Pieces are joined by ", "; a piece "A-B" is the
// range from A to B, both with the same prefix. `limit` bounds what a range may produce.
std::vector<TExpanded> Expand(std::string_view line, std::size_t limit) {
    std::vector<TExpanded> out;
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0;;) {
        const std::size_t comma = line.find(", ", at);
        pieces.push_back(line.substr(at, comma == std::string_view::npos ? comma : comma - at));
        if (comma == std::string_view::npos) {
            break;
        }
        at = comma + 2;
    }
    for (const std::string_view piece : pieces) {
        const std::size_t dash = piece.find('-');
        if (dash == std::string_view::npos) {
            out.push_back({std::string(piece), PartsOf(piece)});
            continue;
        }
        const std::string_view first = piece.substr(0, dash);
        const std::string_view last = piece.substr(dash + 1);
        const TParts a = PartsOf(first);
        const TParts b = PartsOf(last);
        Check(a.prefix == b.prefix && a.value && b.value && *b.value > *a.value,
              [&] { return "not a range: " + std::string(piece); });
        Check(static_cast<std::uint64_t>(*b.value - *a.value) < limit,
              [&] { return "a range longer than the list: " + std::string(piece); });
        out.push_back({std::string(first), a});
        for (std::int64_t v = *a.value + 1; v < *b.value; ++v) {
            out.push_back({"", {a.prefix, v}, false, false});
        }
        out.push_back({std::string(last), b, true, false});
    }
    return out;
}

// Designators that the expander can read back: no ", " or "-" inside. They come in runs with
// a prefix and counting numbers (with leading zeros, near the 32-bit limit), or as words of
// letters and digits, some too long for a line.
std::vector<std::string> ReadableDesignators(TBytes& bytes) {
    static const char* const kPrefixes[] = {"R", "C", "U", "IC", "", "R_", "TP", "Q"};
    std::vector<std::string> list;
    std::string prefix = "R";
    std::int64_t number = 1;
    int width = 1;
    while (!bytes.Empty() && list.size() < 4096) {
        const std::uint8_t op = bytes.Next();
        switch (op >> 6) {
        case 0: // the next of the run, or the same again
            number += (op & 1) == 0 ? 1 : 0;
            break;
        case 1: // a new number with the same prefix
            number = bytes.Next();
            width = 1 + (op & 3);
            break;
        case 2: // a new prefix, maybe at the edge of 32 bits
            prefix = kPrefixes[op & 7];
            number = (op & 8) != 0 ? INT32_MAX - static_cast<std::int64_t>(bytes.Next() % 4)
                                   : bytes.Next();
            width = 1;
            break;
        default: { // a word
            const std::size_t size = (op & 31) + 1;
            std::string word;
            for (std::size_t i = 0; i < size; ++i) {
                word += "AZ09x"[bytes.Next() % 5];
            }
            list.push_back(word);
            continue;
        }
        }
        std::string digits = std::to_string(number);
        if (digits.size() < static_cast<std::size_t>(width)) {
            digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
        }
        list.push_back(prefix + digits);
    }
    return list;
}

// Any bytes, split at NUL: empty designators, separators and dashes included.
std::vector<std::string> AnyDesignators(TBytes& bytes) {
    std::vector<std::string> list;
    const std::string_view rest = bytes.Rest();
    for (std::size_t at = 0; at <= rest.size();) {
        std::size_t end = rest.find('\0', at);
        if (end == std::string_view::npos) {
            end = rest.size();
        }
        list.emplace_back(rest.substr(at, end - at));
        at = end + 1;
    }
    return list;
}

std::string Joined(const std::vector<std::string>& list, std::size_t begin, std::size_t end) {
    std::string joined;
    for (std::size_t i = begin; i < end; ++i) {
        if (i > begin) {
            joined += ", ";
        }
        joined += list[i];
    }
    return joined;
}

void CheckCompactedLine(const std::string& line, const std::vector<std::string>& list,
                        std::size_t begin, std::size_t end) {
    const std::vector<TExpanded> expanded = Expand(line, end - begin + 1);
    Check(expanded.size() == end - begin, [&] {
        return "\"" + line + "\" does not stand for " + std::to_string(end - begin) +
               " designators";
    });
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        const std::string& designator = list[begin + i];
        const TExpanded& e = expanded[i];
        if (e.written) {
            Check(e.text == designator, [&] {
                return std::string("\"")
                    .append(line)
                    .append("\" writes ")
                    .append(e.text)
                    .append(" for ")
                    .append(designator);
            });
        } else {
            const TParts parts = PartsOf(designator);
            Check(parts.prefix == e.parts.prefix && parts.value == e.parts.value, [&] {
                return std::string("\"").append(line).append("\" leaves out ").append(designator);
            });
        }
        // Neighbours that count on are always joined into a range on one line.
        if (i > 0 && e.pieceStart) {
            Check(!Consecutive(PartsOf(list[begin + i - 1]), PartsOf(designator)),
                  [&] { return "\"" + line + "\" writes a range out"; });
        }
    }
}

// Lines from the first designator on, as the text report takes them; checks each line.
void ExtractAll(const engine::TDesignatorList& designators, const std::vector<std::string>& list,
                int bound, bool compacted, bool readable) {
    int cursor = 0;
    std::size_t calls = 0;
    while (cursor >= 0) {
        Check(++calls <= list.size() + 1, "the extraction does not end");
        const int start = cursor;
        int width = bound;
        const std::string line = compacted ? designators.ExtractNextCompactedLine(cursor, width)
                                           : designators.ExtractNextUnCompactedLine(cursor, width);
        Check(width == static_cast<int>(line.size()), "the width is not the line's length");
        Check(cursor == -1 || (cursor >= start && static_cast<std::size_t>(cursor) < list.size()),
              "the cursor went back or out of the list");
        if (cursor == start) {
            // A designator that cannot stand on an empty line; the caller moves on by itself.
            Check(line.empty(), "a line that places nothing is not empty");
            const std::string& alone = list[static_cast<std::size_t>(start)];
            Check(static_cast<std::int64_t>(alone.size()) + 2 >= bound,
                  [&] { return "a designator that fits was refused: " + alone; });
            cursor = static_cast<std::size_t>(start) + 1 < list.size() ? start + 1 : -1;
            continue;
        }
        Check(static_cast<std::int64_t>(line.size()) < bound, "a line reaches its bound");
        const std::size_t end = cursor == -1 ? list.size() : static_cast<std::size_t>(cursor);
        if (!compacted) {
            Check(line == Joined(list, static_cast<std::size_t>(start), end),
                  [&] { return "\"" + line + "\" is not the designators it placed"; });
        } else if (readable) {
            CheckCompactedLine(line, list, static_cast<std::size_t>(start), end);
        }
    }
}

// Calls that cannot place anything give the empty line.
void CheckEmptyCalls(const engine::TDesignatorList& designators, int cursor, int bound) {
    const bool nothing =
        cursor < 0 || static_cast<std::size_t>(cursor) >= designators.Count() || bound < 1;
    if (!nothing) {
        return;
    }
    for (const bool compacted : {true, false}) {
        int c = cursor;
        int width = bound;
        const std::string line = compacted ? designators.ExtractNextCompactedLine(c, width)
                                           : designators.ExtractNextUnCompactedLine(c, width);
        Check(line.empty() && width == 0, "a call that can place nothing gave a line");
        Check(c == (cursor < 0 ? cursor : -1), "a call that can place nothing moved the cursor");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBytes bytes(data, size);
    const std::uint8_t options = bytes.Next();
    const std::uint8_t low = bytes.Next();
    const auto raw = static_cast<std::int16_t>(low | bytes.Next() << 8);
    // Mostly the bounds of real reports, now and then no bound at all or none that holds.
    int bound = (options & 0x0c) == 0x0c ? INT_MAX - (raw & 7) : raw % 200;
    if ((options & 0x30) == 0x30) {
        bound = raw;
    }
    const auto strayCursor = static_cast<int>(bytes.Next()) - 128;

    const bool readable = (options & 1) == 0;
    const std::vector<std::string> list =
        readable ? ReadableDesignators(bytes) : AnyDesignators(bytes);
    engine::TDesignatorList designators;
    for (const std::string& d : list) {
        designators.Add(d);
    }
    if ((options & 2) != 0) {
        designators.SortByDesignator();
    }
    const std::vector<std::string> placed = designators.Items();

    CheckEmptyCalls(designators, strayCursor, bound);
    CheckEmptyCalls(designators, static_cast<int>(placed.size()) + (strayCursor & 3), bound);
    if (bound < 1 || placed.empty()) {
        CheckEmptyCalls(designators, 0, bound);
        return 0;
    }
    ExtractAll(designators, placed, bound, true, readable);
    ExtractAll(designators, placed, bound, false, readable);
    Check(designators.Items() == placed, "an extraction changed the list");
    return 0;
}
