#include "engine/PartsTable.h"

#include "host/Rt_util.h"

#include <charconv>
#include <functional>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

// The 27 text fields by catalogue position, in the order rows are compared: part fields,
// library fields, then part type, description and footprint. Groups differ most often in
// the part fields, so a difference is usually found early.
constexpr std::array<std::size_t, 27> kKeyFields = {5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                    14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                    23, 24, 25, 26, 27, 28, 0,  1,  3};

constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

std::uint64_t HashKey(const std::array<std::string_view, 29>& key) {
    std::uint64_t h = 0x84222325cbf29ce4ULL;
    for (const std::size_t field : kKeyFields) {
        h ^=
            std::hash<std::string_view>{}(key[field]) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

std::string_view Cut(std::string_view field) {
    return field.substr(0, Rt_util::kShortStringMax);
}

void Raise(int& width, std::size_t length) {
    if (static_cast<int>(length) > width) {
        width = static_cast<int>(length);
    }
}

} // namespace

TPartsTable::TPartsTable(TGroupLookup lookup) : lookup_(lookup) {}

const std::vector<std::string>& TPartsTable::StringColumn(TColumnRef column) const {
    if (column.field < 0 || static_cast<std::size_t>(column.field) >= kFieldCount ||
        column.Kind() == TColumnKind::Designator) {
        throw std::invalid_argument("column " + std::to_string(column.field) +
                                    " of the parts table holds no text");
    }
    return columns_[static_cast<std::size_t>(column.field)];
}

void TPartsTable::ScanBomLine(const TFieldList& fields) {
    // A short line is refused before the table is touched.
    if (fields.Count() < kLineFields) {
        throw std::out_of_range("the line has " + std::to_string(fields.Count()) +
                                " fields; every line of a bill of materials needs at least " +
                                std::to_string(kLineFields));
    }
    TLineKey key{};
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const int position = kFieldCatalogue[i].bomPosition;
        if (position >= 0) {
            key[i] = Cut(fields.At(static_cast<std::size_t>(position)));
        }
    }
    const std::uint64_t hash = lookup_ == TGroupLookup::HashIndex ? HashKey(key) : 0;
    const std::string_view designator = key[static_cast<std::size_t>(kDesignatorColumn.field)];
    const std::size_t row = FindRow(key, hash);
    if (row == kNoRow) {
        AppendRow(key, hash, designator);
    } else {
        CountInto(row, designator);
    }
}

bool TPartsTable::RowEquals(std::size_t row, const TLineKey& key) const {
    for (const std::size_t field : kKeyFields) {
        if (columns_[field][row] != key[field]) {
            return false;
        }
    }
    return true;
}

std::size_t TPartsTable::FindRow(const TLineKey& key, std::uint64_t hash) const {
    if (lookup_ == TGroupLookup::LinearSearch) {
        for (std::size_t row = 0; row < RowCount(); ++row) {
            if (RowEquals(row, key)) {
                return row;
            }
        }
        return kNoRow;
    }
    if (slots_.empty()) {
        return kNoRow;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t row = slots_[slot] - 1;
        if (rowHashes_[row] == hash && RowEquals(row, key)) {
            return row;
        }
    }
    return kNoRow;
}

void TPartsTable::CountInto(std::size_t row, std::string_view designator) {
    auto& quantities = columns_[static_cast<std::size_t>(kQuantityColumn.field)];
    const std::string trimmed = Rt_util::Trim(quantities[row]);
    long long count = 0;
    const auto [end, error] =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), count);
    if (error != std::errc{} || end != trimmed.data() + trimmed.size() || trimmed.empty()) {
        throw std::invalid_argument("\"" + trimmed +
                                    "\" is not a quantity: a component line repeats every "
                                    "field of the header line but the designator");
    }
    if (count >= std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error("a part group holds more than 2147483647 components");
    }
    designators_[row].Add(designator);
    quantities[row] = std::to_string(count + 1);
    Raise(widths_[static_cast<std::size_t>(kQuantityColumn.field)], quantities[row].size());
}

void TPartsTable::AppendRow(const TLineKey& key, std::uint64_t hash, std::string_view designator) {
    const bool header = RowCount() == 0;
    for (const std::size_t field : kKeyFields) {
        columns_[field].emplace_back(key[field]);
        Raise(widths_[field], key[field].size());
    }
    const auto quantityField = static_cast<std::size_t>(kQuantityColumn.field);
    columns_[quantityField].emplace_back(header ? "Qty" : "1");
    Raise(widths_[quantityField], columns_[quantityField].back().size());
    designators_.emplace_back().Add(designator);
    if (lookup_ == TGroupLookup::HashIndex) {
        rowHashes_.push_back(hash);
        IndexRow(RowCount() - 1);
    }
}

void TPartsTable::IndexRow(std::size_t row) {
    if ((RowCount()) * 2 > slots_.size()) {
        GrowIndex();
        return; // the new index holds every row, this one included
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = rowHashes_[row] & mask;
    while (slots_[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    slots_[slot] = static_cast<std::uint32_t>(row + 1);
}

void TPartsTable::GrowIndex() {
    std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
    while (RowCount() * 2 > size) {
        size *= 2;
    }
    slots_.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t row = 0; row < RowCount(); ++row) {
        std::size_t slot = rowHashes_[row] & mask;
        while (slots_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = static_cast<std::uint32_t>(row + 1);
    }
}

} // namespace engine
