#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A user's choices for one generation run: the output columns and their order, the sort
/// field, the column separator, the text report's name and the output switches. A newly made
/// record holds empty texts, 0 and false; `DefaultPartsListParameters` gives what an
/// untouched parameters form yields.
struct TVxPartsListParameters {
    /// Output columns in output order, by their column-list names ("Designator List").
    std::vector<std::string> IncludedFields;
    /// The catalogue fields not included, in catalogue order; the run does not read it.
    std::vector<std::string> AvailableFields;
    /// Character code written between the columns of the text report, 1 to 255 once filled.
    std::uint8_t Separator = 0;
    /// The sort list's name of the field to sort on ("Designator" for the designators).
    std::string SortField;
    /// Name and extension of the text report; empty gives the default name.
    std::string FileName;
    bool CompressedDesignators = false;
    bool GenerateText = false;
    bool GenerateCSV = false;
    bool PrintHeaders = false;
};

/// The sort field when none is chosen.
inline constexpr const char* kDefaultSortField = "Part Field 1";

/// The default separator: a blank.
inline constexpr std::uint8_t kDefaultSeparator = 32;

/// The record an untouched parameters form yields: no columns, all 29 fields available in
/// catalogue order, separator 32, sort on "Part Field 1", no file name, every switch on.
TVxPartsListParameters DefaultPartsListParameters();
