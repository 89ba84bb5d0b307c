#include "engine/PartsTable.h"

#include "engine/CommaText.h"
#include "host/Rt_util.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

// The 27 text fields by catalogue position, in the order rows are compared: part fields,
// library fields, then part type, description and footprint.
constexpr std::array<std::size_t, 27> kKeyFields = {5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                    14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                    23, 24, 25, 26, 27, 28, 0,  1,  3};

// Where each catalogue field stands in a line (the quantity's entry is unused).
constexpr std::array<std::size_t, kFieldCatalogue.size()> MakeLinePositions() {
    std::array<std::size_t, kFieldCatalogue.size()> positions{};
    for (std::size_t i = 0; i < kFieldCatalogue.size(); ++i) {
        positions[i] = kFieldCatalogue[i].bomPosition < 0
                           ? 0
                           : static_cast<std::size_t>(kFieldCatalogue[i].bomPosition);
    }
    return positions;
}

constexpr auto kLinePositions = MakeLinePositions();

// The line's value of a catalogue field, cut to a short string.
std::string_view LineField(const TFieldList& fields, std::size_t catalogueField) {
    const std::string_view field = fields[kLinePositions[catalogueField]];
    return field.size() <= Rt_util::kShortStringMax
               ? field
               : std::string_view(field.data(), Rt_util::kShortStringMax);
}

void Raise(int& width, std::size_t length) {
    if (static_cast<int>(length) > width) {
        width = static_cast<int>(length);
    }
}

std::size_t Digits(std::size_t value) {
    std::size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Field `index` of a packed key: each field is a length byte followed by its characters.
std::string_view PackedField(std::string_view key, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index; ++i) {
        pos += 1 + static_cast<unsigned char>(key[pos]);
    }
    return key.substr(pos + 1, static_cast<unsigned char>(key[pos]));
}

__extension__ using TUInt128 = unsigned __int128;

std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    const TUInt128 product = static_cast<TUInt128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// A fast 64-bit hash, sixteen bytes at a time in two independent lanes.
std::uint64_t HashKey(std::string_view key) {
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ULL;
    constexpr std::uint64_t kOther = 0xe7037ed1a0b428dbULL;
    std::uint64_t a = key.size() ^ 0xa0761d6478bd642fULL;
    std::uint64_t b = 0x8ebc6af09c88c6e3ULL;
    const char* p = key.data();
    std::size_t left = key.size();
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

} // namespace

TPartsTable::TPartsTable(TGroupLookup lookup) : lookup_(lookup) {}

const std::vector<std::string>& TPartsTable::StringColumn(TColumnRef column) const {
    if (column.field < 0 || static_cast<std::size_t>(column.field) >= kFieldCount ||
        column.Kind() == TColumnKind::Designator) {
        throw std::invalid_argument("column " + std::to_string(column.field) +
                                    " of the parts table holds no text");
    }
    if (column != kQuantityColumn) {
        auto& values = columns_[static_cast<std::size_t>(column.field)];
        if (values.size() < RowCount()) {
            const auto keyField =
                static_cast<std::size_t>(std::find(kKeyFields.begin(), kKeyFields.end(),
                                                   static_cast<std::size_t>(column.field)) -
                                         kKeyFields.begin());
            values.reserve(RowCount());
            for (std::size_t row = values.size(); row < RowCount(); ++row) {
                values.emplace_back(PackedField(groups_.KeyAt(rowKeys_[row]), keyField));
            }
        }
        return values;
    }
    if (quantitiesStale_) {
        quantities_.resize(RowCount());
        for (std::size_t row = 0; row < RowCount(); ++row) {
            quantities_[row] = row == 0 ? "Qty" : std::to_string(designators_[row].Count());
        }
        quantitiesStale_ = false;
    }
    return quantities_;
}

void TPartsTable::ScanBomLine(const TFieldList& fields) {
    // A short line is refused before the table is touched.
    if (fields.Count() < kLineFields) {
        throw std::out_of_range("the line has " + std::to_string(fields.Count()) +
                                (fields.Count() == 1 ? " field" : " fields") +
                                "; every line of a bill of materials needs at least " +
                                std::to_string(kLineFields));
    }
    const std::string_view designator =
        LineField(fields, static_cast<std::size_t>(kDesignatorColumn.field));
    if (lookup_ == TGroupLookup::LinearSearch) {
        if (const std::size_t row = FindRowLinear(fields); row != kNoRow) {
            CountInto(row, designator);
        } else {
            AppendRow(fields, designator);
        }
        return;
    }
    std::array<std::string_view, kKeyFields.size()> values;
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
        CountInto(row, designator);
        return;
    }
    AppendRow(fields, designator);
    rowKeys_.push_back(groups_.Add(lineKey_, hash, scannedRow_));
}

void TPartsTable::ScanLine(std::string_view line) {
    if (lookup_ == TGroupLookup::LinearSearch) {
        fields_.Clear();
        SplitCommaText(line, fields_);
        ScanBomLine(fields_);
        return;
    }
    ScanTail(line, nullptr);
}

void TPartsTable::ScanLines(std::span<const std::string> lines, std::size_t& scanned) {
    scanned = 0;
    if (lookup_ == TGroupLookup::LinearSearch) {
        for (const auto& line : lines) {
            ScanLine(line);
            ++scanned;
        }
        return;
    }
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
        std::string_view previous = previousTail_;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view line = lines[begin + i];
            lookAhead_.Clear();
            const std::string_view tail = line.substr(SplitFirstField(line, lookAhead_));
            ahead[i].hashed = !tail.empty() && tail != previous;
            if (ahead[i].hashed) {
                ahead[i].hash = HashKey(tail);
                lineTails_.PrefetchSlot(ahead[i].hash);
            }
            previous = tail;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (ahead[i].hashed) {
                lineTails_.PrefetchEntry(ahead[i].hash);
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (ahead[i].hashed) {
                const std::size_t row = lineTails_.LikelyRow(ahead[i].hash);
                if (row < RowCount()) {
                    designators_[row].PrefetchEnd();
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
    if (tail.empty()) {
        fields_.Clear();
        SplitCommaText(line, fields_);
        ScanBomLine(fields_);
        return;
    }
    // Components of one part often stand on consecutive lines: try the previous line's
    // group before the index.
    std::size_t row = tail == previousTail_ ? previousRow_ : kNoRow;
    std::uint64_t hash = 0;
    if (row == kNoRow) {
        hash = knownHash != nullptr ? *knownHash : HashKey(tail);
        row = lineTails_.Find(tail, hash);
    }
    if (row != kNoRow) {
        CountInto(row, LineField(fields_, static_cast<std::size_t>(kDesignatorColumn.field)));
        RememberTail(tail, row);
        return;
    }
    fields_.Clear();
    SplitCommaText(line, fields_);
    const std::size_t rowsBefore = RowCount();
    ScanBomLine(fields_);
    if (RowCount() > rowsBefore) {
        lineTails_.Add(tail, hash, scannedRow_);
    }
    RememberTail(tail, scannedRow_);
}

void TPartsTable::RememberTail(std::string_view tail, std::size_t row) {
    previousTail_.assign(tail);
    previousRow_ = row;
}

// The plain search: every row in order, field by field, stopping at the first difference.
std::size_t TPartsTable::FindRowLinear(const TFieldList& fields) const {
    for (std::size_t row = 0; row < RowCount(); ++row) {
        bool equal = true;
        for (const std::size_t field : kKeyFields) {
            if (columns_[field][row] != LineField(fields, field)) {
                equal = false;
                break;
            }
        }
        if (equal) {
            return row;
        }
    }
    return kNoRow;
}

void TPartsTable::CountInto(std::size_t row, std::string_view designator) {
    if (row == 0) {
        throw std::invalid_argument("\"Qty\" is not a quantity: a component line repeats every "
                                    "field of the header line but the designator");
    }
    TDesignatorList& designators = designators_[row];
    if (designators.Count() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::overflow_error("a part group holds more than 2147483647 components");
    }
    designators.Add(designator);
    scannedRow_ = row;
    quantitiesStale_ = true;
    Raise(widths_[static_cast<std::size_t>(kQuantityColumn.field)], Digits(designators.Count()));
}

void TPartsTable::AppendRow(const TFieldList& fields, std::string_view designator) {
    const bool header = RowCount() == 0;
    for (const std::size_t field : kKeyFields) {
        const std::string_view value = LineField(fields, field);
        if (lookup_ == TGroupLookup::LinearSearch) {
            columns_[field].emplace_back(value);
        }
        Raise(widths_[field], value.size());
    }
    Raise(widths_[static_cast<std::size_t>(kQuantityColumn.field)], header ? 3 : 1);
    designators_.emplace_back().Add(designator);
    quantitiesStale_ = true;
    scannedRow_ = RowCount() - 1;
}

namespace {

struct TEntryHeader {
    std::uint64_t hash;
    std::uint64_t row;
    std::uint64_t size;
};

TEntryHeader HeaderAt(const std::string& entries, std::size_t offset) {
    TEntryHeader header;
    std::memcpy(&header, entries.data() + offset, sizeof header);
    return header;
}

// A slot holds 1 + the entry's offset in its low 40 bits and the top 24 bits of the key's
// hash above them, so that probing passes over other keys without touching their entries.
constexpr unsigned kOffsetBits = 40;
constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;

std::uint64_t TagOf(std::uint64_t hashOrSlot) {
    return (hashOrSlot >> kOffsetBits) << kOffsetBits;
}

std::uint64_t SlotFor(std::uint64_t hash, std::size_t offset) {
    return TagOf(hash) | (offset + 1);
}

std::size_t OffsetIn(std::uint64_t slot) {
    return (slot & kOffsetMask) - 1;
}

} // namespace

std::size_t TPartsTable::TKeyIndex::Find(std::string_view key, std::uint64_t hash) const {
    if (slots.empty()) {
        return kNoRow;
    }
    const std::size_t mask = slots.size() - 1;
    for (std::size_t slot = hash & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
        if (TagOf(slots[slot]) != TagOf(hash)) {
            continue;
        }
        const std::size_t offset = OffsetIn(slots[slot]);
        const TEntryHeader header = HeaderAt(entries, offset);
        if (header.hash == hash && header.size == key.size() &&
            std::memcmp(entries.data() + offset + sizeof header, key.data(), key.size()) == 0) {
            return header.row;
        }
    }
    return kNoRow;
}

std::string_view TPartsTable::TKeyIndex::KeyAt(std::size_t offset) const {
    const TEntryHeader header = HeaderAt(entries, offset);
    return std::string_view(entries).substr(offset + sizeof header, header.size);
}

std::size_t TPartsTable::TKeyIndex::Add(std::string_view key, std::uint64_t hash, std::size_t row) {
    const std::size_t offset = entries.size();
    if (offset >= kOffsetMask) {
        throw std::length_error("the part groups' keys exceed 1 TiB");
    }
    const TEntryHeader header{hash, row, key.size()};
    entries.append(reinterpret_cast<const char*>(&header), sizeof header);
    entries.append(key);
    entries.append((8 - entries.size() % 8) % 8, '\0'); // keep headers 8-byte aligned
    ++count;
    if (count * 2 > slots.size()) {
        Grow(); // the new slots hold every entry, this one included
        return offset;
    }
    Place(hash, offset);
    return offset;
}

void TPartsTable::TKeyIndex::Place(std::uint64_t hash, std::size_t offset) {
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = hash & mask;
    while (slots[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    slots[slot] = SlotFor(hash, offset);
}

void TPartsTable::TKeyIndex::Grow() {
    std::size_t size = slots.empty() ? 64 : slots.size() * 2;
    while (count * 2 > size) {
        size *= 2;
    }
    slots.assign(size, 0);
    for (std::size_t offset = 0; offset < entries.size();) {
        const TEntryHeader header = HeaderAt(entries, offset);
        Place(header.hash, offset);
        offset += (sizeof header + header.size + 7) / 8 * 8;
    }
}

void TPartsTable::TKeyIndex::PrefetchSlot(std::uint64_t hash) const {
    if (!slots.empty()) {
        __builtin_prefetch(&slots[hash & (slots.size() - 1)]);
    }
}

void TPartsTable::TKeyIndex::PrefetchEntry(std::uint64_t hash) const {
    if (slots.empty()) {
        return;
    }
    const std::uint64_t slot = slots[hash & (slots.size() - 1)];
    if (slot != 0 && TagOf(slot) == TagOf(hash)) {
        const char* entry = entries.data() + OffsetIn(slot);
        for (int line = 0; line < 4; ++line) {
            __builtin_prefetch(entry + 64 * line);
        }
    }
}

std::size_t TPartsTable::TKeyIndex::LikelyRow(std::uint64_t hash) const {
    if (slots.empty()) {
        return kNoRow;
    }
    const std::uint64_t slot = slots[hash & (slots.size() - 1)];
    if (slot == 0 || TagOf(slot) != TagOf(hash)) {
        return kNoRow;
    }
    return HeaderAt(entries, OffsetIn(slot)).row;
}

} // namespace engine
