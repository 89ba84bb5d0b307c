/*
 * Turns a parsed KiCad project into comma-separated parts-list lines: a header line, then one line
 * per component. Column positions come from the engine's field catalogue at compile time. User
 * field names map, in the project's order, to the columns from Part Field 2 on; names beyond that
 * room are dropped with a warning. Each line is a fixed-size array of fields, which CommaText
 * joins after flattening line breaks inside values.
 */
#include "kicad/KicadBom.h"

#include "engine/CsvText.h"
#include "engine/FieldCatalogue.h"

#include <array>
#include <string_view>
#include <unordered_map>

namespace kicad {

namespace {

// Where a catalogue field stands in a line of the bill of materials.
constexpr std::size_t Position(std::string_view columnName) {
    // Evaluated at compile time. An unknown column name yields kBomLineFields, one past the last
    // field, which the static_asserts below reject.
    for (const engine::TCatalogueField& field : engine::kFieldCatalogue) {
        if (field.columnName == columnName) {
            return static_cast<std::size_t>(field.bomPosition);
        }
    }
    return engine::kBomLineFields;
}

constexpr std::size_t kDesignator = Position("Designator List");
constexpr std::size_t kPartType = Position("Part Type");
constexpr std::size_t kDatasheet = Position("Part Field 1");
constexpr std::size_t kFirstUserField = Position("Part Field 2");
constexpr std::size_t kDescription = Position("Description");
constexpr std::size_t kFootprint = Position("Footprint");
constexpr std::size_t kLibraryReference = Position("Library Field 1");
constexpr std::size_t kDoNotPopulate = Position("Library Field 2");
// Ties the last user column to Part Field 16, the end of the range the warning names.
static_assert(Position("Part Field 16") == kFirstUserField + kUserFieldColumns - 1);
static_assert(kDesignator < engine::kBomLineFields && kPartType < engine::kBomLineFields &&
              kDatasheet < engine::kBomLineFields && kDescription < engine::kBomLineFields &&
              kFootprint < engine::kBomLineFields && kLibraryReference < engine::kBomLineFields &&
              kDoNotPopulate < engine::kBomLineFields);

using TLine = std::array<std::string, engine::kBomLineFields>;

// A value with each line break as one blank.
std::string OnOneLine(std::string_view value) {
    std::string line;
    line.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A CR LF pair is one break, so its CR is skipped and the LF becomes the blank:
        // "a\r\nb\nc\rd" gives "a b c d".
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
            continue;
        }
        line += value[i] == '\r' || value[i] == '\n' ? ' ' : value[i];
    }
    return line;
}

std::string CommaText(const TLine& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        // Fields without CR or LF are passed as they are, which saves a copy.
        engine::AppendQuoted(line, fields[i].find_first_of("\r\n") == std::string::npos
                                       ? fields[i]
                                       : OnOneLine(fields[i]));
    }
    return line;
}

TLine HeaderFields(const std::vector<std::string>& userFieldNames) {
    TLine header;
    for (const engine::TCatalogueField& field : engine::kFieldCatalogue) {
        if (field.bomPosition >= 0) {
            // Fields with a negative bomPosition have no column in the bill of materials.
            header[static_cast<std::size_t>(field.bomPosition)] = field.columnName;
        }
    }
    header[kDesignator] = "Designator";
    header[kDatasheet] = "Datasheet";
    // User columns that get no project name keep their catalogue column names.
    for (std::size_t i = 0; i < userFieldNames.size() && i < kUserFieldColumns; ++i) {
        header[kFirstUserField + i] = userFieldNames[i];
    }
    header[kLibraryReference] = "Library Reference";
    header[kDoNotPopulate] = "Do not populate";
    return header;
}

} // namespace

TKicadBom MakeKicadBom(const TKicadProject& project) {
    TKicadBom bom;
    const std::vector<std::string>& names = project.userFieldNames;
    if (names.size() > kUserFieldColumns) {
        std::string dropped;
        for (std::size_t i = kUserFieldColumns; i < names.size(); ++i) {
            // Lists each dropped name in quotes, separated by commas: "MPN", "Vendor".
            dropped += (dropped.empty() ? "\"" : ", \"") + names[i] + "\"";
        }
        bom.warnings.push_back("the project's symbols use " + std::to_string(names.size()) +
                               " user field names, and the parts list has room for " +
                               std::to_string(kUserFieldColumns) +
                               " (Part Field 2 to 16); these are left out: " + dropped);
    }
    // The keys view strings in project.userFieldNames, which outlive the map. Because emplace
    // keeps the first column for a repeated name, the later duplicate's column stays empty on
    // every line.
    std::unordered_map<std::string_view, std::size_t> columns;
    for (std::size_t i = 0; i < names.size() && i < kUserFieldColumns; ++i) {
        columns.emplace(names[i], kFirstUserField + i);
    }

    bom.lines.reserve(project.components.size() + 1);
    bom.lines.push_back(CommaText(HeaderFields(names)));
    TLine fields;
    for (const TKicadComponent& component : project.components) {
        // Cleared for each component so that no value carries over from the previous line.
        fields = {};
        fields[kDesignator] = component.reference;
        fields[kPartType] = component.value;
        fields[kDatasheet] = component.datasheet;
        for (const TKicadField& field : component.userFields) {
            // Fields whose name got no column are left out; a name given twice on one component
            // keeps its last value.
            if (const auto column = columns.find(field.name); column != columns.end()) {
                fields[column->second] = field.value;
            }
        }
        fields[kDescription] = component.description;
        fields[kFootprint] = component.footprint;
        fields[kLibraryReference] = component.libId;
        // A part marked dnp gets "DNP"; every other part leaves the column empty.
        fields[kDoNotPopulate] = component.dnp ? "DNP" : "";
        bom.lines.push_back(CommaText(fields));
    }
    return bom;
}

} // namespace kicad
