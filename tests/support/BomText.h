#pragma once

#include "engine/CommaText.h"
#include "engine/PartsTable.h"

#include <string>
#include <vector>

namespace testing_support {

/// The header line of a bill of materials, every title quoted.
inline std::string HeaderLine() {
    std::string line = "\"Designator\",\"Part Type\"";
    for (int i = 1; i <= 16; ++i) {
        line += ",\"Part Field " + std::to_string(i) + "\"";
    }
    line += ",\"Description\",\"Footprint\"";
    for (int i = 1; i <= 8; ++i) {
        line += ",\"Library Field " + std::to_string(i) + "\"";
    }
    return line;
}

/// One component line: the designator and part type, with the fields at positions 2 to 27
/// taken from `rest` (missing ones empty), every field quoted with inner quotes doubled.
inline std::string ComponentLine(const std::string& designator, const std::string& partType,
                                 std::vector<std::string> rest = {}) {
    rest.resize(26);
    const auto quote = [](const std::string& v) {
        std::string q = "\"";
        for (const char c : v) {
            q += c;
            if (c == '"') {
                q += '"';
            }
        }
        return q + "\"";
    };
    std::string line = quote(designator) + "," + quote(partType);
    for (const auto& v : rest) {
        line += "," + quote(v);
    }
    return line;
}

/// Scans the lines into the table as the bill of materials' reader does.
inline void ScanLines(engine::TPartsTable& table, const std::vector<std::string>& lines) {
    engine::TFieldList fields;
    for (const auto& line : lines) {
        fields.Clear();
        engine::SplitCommaText(line, fields);
        table.ScanBomLine(fields);
    }
}

} // namespace testing_support
