/*
 * Builds the reference parts table by plain linear search and compares any two tables. ScanLines
 * splits each line as comma text and passes the fields to ScanBomLine, which either counts the
 * designator into the first row whose key fields match (FindRow) or appends a new row and stores
 * its key fields in columns_, the store that FindRow and LoadTextColumn both read. TableDifference
 * checks two TPartGroups in a fixed order (row count, then each non-designator column's values and
 * width, then each row's designators) and reports only the first mismatch it meets.
 */
#include "engine/ReferencePartsTable.h"

#include "engine/CommaText.h"

namespace engine {

std::size_t TReferencePartsTable::ScanBomLine(const TFieldList& fields) {
    RequireLineFields(fields);
    const std::string_view designator = LineDesignator(fields);
    if (const std::optional<std::size_t> row = FindRow(fields)) {
        return CountInto(*row, designator);
    }
    // The key fields go into columns_ right after AppendRow, so every column grows in step with
    // RowCount and FindRow can read columns_[field][row] for each row it counts up to.
    const std::size_t row = AppendRow(fields, designator);
    for (const std::size_t field : kKeyFields) {
        columns_[field].emplace_back(LineField(fields, field));
    }
    return row;
}

// Cost is rows times key fields per line; the first match wins, and since a matching line never
// appends, no two rows hold the same key fields.
std::optional<std::size_t> TReferencePartsTable::FindRow(const TFieldList& fields) const {
    for (std::size_t row = 0; row < RowCount(); ++row) {
        bool same = true;
        for (const std::size_t field : kKeyFields) {
            if (columns_[field][row] != LineField(fields, field)) {
                same = false;
                break;
            }
        }
        if (same) {
            return row;
        }
    }
    return std::nullopt;
}

// Appends only the values past values.size(): a vector already holding 3 strings, with a column of
// 5, receives rows 3 and 4.
void TReferencePartsTable::LoadTextColumn(std::size_t field,
                                          std::vector<std::string>& values) const {
    const std::vector<std::string>& column = columns_[field];
    values.insert(values.end(), column.begin() + static_cast<std::ptrdiff_t>(values.size()),
                  column.end());
}

// Fields are cleared for each line so nothing carries over; scanned rises only after ScanBomLine
// returns, so it counts the lines fully added.
void TReferencePartsTable::ScanLines(std::span<const std::string> lines, std::size_t& scanned) {
    scanned = 0;
    TFieldList fields;
    for (const std::string& line : lines) {
        fields.Clear();
        SplitCommaText(line, fields);
        ScanBomLine(fields);
        ++scanned;
    }
}

namespace {

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text);
    quoted += '"';
    return quoted;
}

// Example: {"R1", "C2"} gives ["R1" "C2"], and an empty list gives [].
std::string Listed(const std::vector<std::string>& items) {
    std::string list(1, '[');
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            list += ' ';
        }
        list += Quoted(items[i]);
    }
    list += ']';
    return list;
}

} // namespace

std::string TableDifference(const TPartGroups& a, const TPartGroups& b) {
    if (a.RowCount() != b.RowCount()) {
        return "the tables have " + std::to_string(a.RowCount()) + " and " +
               std::to_string(b.RowCount()) + " rows";
    }
    // Columns are taken in catalogue order with the designator column skipped; values are compared
    // before widths, so a text mismatch is reported ahead of a width mismatch in the same column.
    for (std::size_t field = 0; field < kFieldCatalogue.size(); ++field) {
        const TColumnRef column{static_cast<int>(field)};
        if (column == kDesignatorColumn) {
            continue;
        }
        const std::string name = Quoted(kFieldCatalogue[field].columnName);
        const std::vector<std::string>& x = a.StringColumn(column);
        const std::vector<std::string>& y = b.StringColumn(column);
        if (x.size() != y.size()) {
            return "column " + name + " holds " + std::to_string(x.size()) + " and " +
                   std::to_string(y.size()) + " values";
        }
        for (std::size_t row = 0; row < x.size(); ++row) {
            if (x[row] != y[row]) {
                return "column " + name + ", row " + std::to_string(row) + ": " + Quoted(x[row]) +
                       " and " + Quoted(y[row]);
            }
        }
        if (a.ColumnWidth(column) != b.ColumnWidth(column)) {
            return "column " + name + " is " + std::to_string(a.ColumnWidth(column)) + " and " +
                   std::to_string(b.ColumnWidth(column)) + " wide";
        }
    }
    // Designators are compared as ordered lists, so the same designators in another order count as
    // a difference.
    for (std::size_t row = 0; row < a.RowCount(); ++row) {
        const std::vector<std::string> x = a.Designators(row).Items();
        const std::vector<std::string> y = b.Designators(row).Items();
        if (x != y) {
            return "row " + std::to_string(row) + " has the designators " + Listed(x) + " and " +
                   Listed(y);
        }
    }
    return {};
}

} // namespace engine
