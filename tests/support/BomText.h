#pragma once

#include "engine/CommaText.h"
#include "engine/CsvText.h"
#include "engine/FieldCatalogue.h"
#include "engine/PartsTable.h"

#include <string>
#include <vector>

namespace testing_support {

/// The header line of a bill of materials, every title quoted.
inline std::string HeaderLine() {
    return engine::BomHeaderLine();
}

/// One component line: the designator and part type, with the fields at positions 2 to 27
/// taken from `rest` (missing ones empty), every field quoted with inner quotes doubled.
inline std::string ComponentLine(const std::string& designator, const std::string& partType,
                                 std::vector<std::string> rest = {}) {
    rest.resize(engine::kBomLineFields - 2);
    std::string line;
    engine::AppendQuoted(line, designator);
    line += ',';
    engine::AppendQuoted(line, partType);
    for (const auto& v : rest) {
        line += ',';
        engine::AppendQuoted(line, v);
    }
    return line;
}

/// Scans the lines into the table as the bill of materials' reader does.
inline void ScanLines(engine::TPartGroups& table, const std::vector<std::string>& lines) {
    engine::TFieldList fields;
    for (const auto& line : lines) {
        fields.Clear();
        engine::SplitCommaText(line, fields);
        table.ScanBomLine(fields);
    }
}

} // namespace testing_support
