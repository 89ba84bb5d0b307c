/*
 * Keys each line's 27 text fields as one packed string in groups_, and LoadTextColumn reads the
 * text columns back out of it. A second index, lineTails_, maps the raw text after a line's first
 * field to its row, so a repeated line is counted without a full split. ScanLines prefetches 16
 * lines at a time, and previousTail_ with previousRow_ short-cuts a line whose tail repeats the
 * line before. Only a line with a new tail goes through SplitCommaText and ScanBomLine.
 */
#include "engine/PartsTable.h"

#include "engine/CommaText.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Field `index` of a packed key: each field is a length byte followed by its characters.
std::string_view PackedField(std::string_view key, std::size_t index) {
    // Skips each earlier field by its length byte. LineField cuts every field to 255 characters,
    // so one byte holds its length.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index; ++i) {
        pos += 1 + static_cast<unsigned char>(key[pos]);
    }
    return key.substr(pos + 1, static_cast<unsigned char>(key[pos]));
}

} // namespace

void TPartsTable::LoadTextColumn(std::size_t field, std::vector<std::string>& values) const {
    // The field's place in kKeyFields is its place in the packed key.
    const auto keyField = static_cast<std::size_t>(
        std::find(kKeyFields.begin(), kKeyFields.end(), field) - kKeyFields.begin());
    for (std::size_t row = values.size(); row < RowCount(); ++row) {
        values.emplace_back(PackedField(groups_.KeyAt(rowKeys_[row]), keyField));
    }
}

std::size_t TPartsTable::ScanBomLine(const TFieldList& fields) {
    RequireLineFields(fields);
    const std::string_view designator = LineDesignator(fields);
    std::array<std::string_view, kKeyFields.size()> values;
    // Starts at 27 to count the length bytes.
    std::size_t keySize = values.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = LineField(fields, kKeyFields[i]);
        keySize += values[i].size();
    }
    lineKey_.resize(keySize);
    char* out = lineKey_.data();
    for (const std::string_view value : values) {
        *out++ = static_cast<char>(value.size());
        std::memcpy(out, value.data(), value.size());
        out += value.size();
    }
    const std::uint64_t hash = HashKey(lineKey_);
    if (const std::size_t row = groups_.Find(lineKey_, hash); row != kNoRow) {
        return CountInto(row, designator);
    }
    const std::size_t row = AppendRow(fields, designator);
    // Add comes after AppendRow, because the entry needs the new row's number.
    rowKeys_.push_back(groups_.Add(lineKey_, hash, row));
    return row;
}

void TPartsTable::ScanLine(std::string_view line) {
    ScanTail(line, nullptr);
}

void TPartsTable::ScanLines(std::span<const std::string> lines, std::size_t& scanned) {
    // Counted line by line, so after a throw it holds the lines added before.
    scanned = 0;
    // Hashing a few lines ahead and touching the memory their groups will need lets those
    // loads overlap instead of waiting for each in turn once the table outgrows the cache.
    constexpr std::size_t kAhead = 16;
    struct TAhead {
        std::uint64_t hash;
        bool hashed;
    };
    std::array<TAhead, kAhead> ahead{};
    for (std::size_t begin = 0; begin < lines.size(); begin += kAhead) {
        const std::size_t count = std::min(kAhead, lines.size() - begin);
        // Follows the tail ScanTail will compare with, line by line, so a line that repeats its
        // predecessor, or has an empty tail, is not hashed.
        std::string_view previous = previousTail_;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view line = lines[begin + i];
            lookAhead_.Clear();
            // A separate field list, so the look-ahead leaves fields_ alone.
            const std::string_view tail = line.substr(SplitFirstField(line, lookAhead_));
            ahead[i].hashed = !tail.empty() && tail != previous;
            if (ahead[i].hashed) {
                ahead[i].hash = HashKey(tail);
                lineTails_.PrefetchSlot(ahead[i].hash);
            }
            previous = tail;
        }
        // The second and third passes depend on what the earlier pass loaded: the slot gives the
        // entry, and the entry gives the row. Running each pass over all 16 lines keeps their
        // loads in flight together.
        for (std::size_t i = 0; i < count; ++i) {
            if (ahead[i].hashed) {
                lineTails_.PrefetchEntry(ahead[i].hash);
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (ahead[i].hashed) {
                const std::size_t row = lineTails_.LikelyRow(ahead[i].hash);
                // LikelyRow may give kNoRow or another key's row. Checking the bounds keeps the
                // prefetch on a real row, and a wrong row costs only a wasted load.
                if (row < RowCount()) {
                    Designators(row).PrefetchEnd();
                }
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            ScanTail(lines[begin + i], ahead[i].hashed ? &ahead[i].hash : nullptr);
            ++scanned;
        }
    }
}

void TPartsTable::ScanTail(std::string_view line, const std::uint64_t* knownHash) {
    fields_.Clear();
    const std::string_view tail = line.substr(SplitFirstField(line, fields_));
    // A line with nothing after its first field gets no tail entry and takes the full split and
    // ScanBomLine's checks; previousTail_ is left as it was.
    if (tail.empty()) {
        fields_.Clear();
        SplitCommaText(line, fields_);
        ScanBomLine(fields_);
        return;
    }
    // Components of one part often stand on consecutive lines: try the previous line's
    // group before the index.
    std::size_t row = tail == previousTail_ ? previousRow_ : kNoRow;
    // Stays 0 only when the row came from the previous line, and then Add is never reached.
    std::uint64_t hash = 0;
    if (row == kNoRow) {
        hash = knownHash != nullptr ? *knownHash : HashKey(tail);
        row = lineTails_.Find(tail, hash);
    }
    if (row != kNoRow) {
        // Throws for row 0 when the tail repeats the header line's.
        CountInto(row, LineDesignator(fields_));
    } else {
        fields_.Clear();
        SplitCommaText(line, fields_);
        const std::size_t rowsBefore = RowCount();
        row = ScanBomLine(fields_);
        // A tail is indexed only for the row it created. A tail that led into an existing group,
        // differing from that group's first line only in text the key cuts off or leaves out, is
        // not added and takes the full path each time.
        if (RowCount() > rowsBefore) {
            lineTails_.Add(tail, hash, row);
        }
    }
    RememberTail(tail, row);
}

void TPartsTable::RememberTail(std::string_view tail, std::size_t row) {
    // Copied, because the tail views the caller's line, which need not outlive this call.
    previousTail_.assign(tail);
    previousRow_ = row;
}

} // namespace engine
