#pragma once

#include "engine/LineSink.h"
#include "engine/ReportWriter.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

/// Written into the documents, and logged, when no output column was chosen.
inline constexpr std::string_view kNoOutputColumnsWarning =
    "Warning - No output columns were selected";

/// The switches that shape the report contents.
struct TReportSwitches {
    std::uint8_t separator = 32;
    bool compressed = true;
    bool printHeaders = true;
};

/// Writes the rows of the open documents (a null sink is a document switched off): the
/// header row first when `printHeaders` is set, then every row of `sortedIndex` except the
/// header row. Without output columns it writes the warning line instead (comma-separated
/// file first), sets the error flag and puts the warning at the head of the log.
void WriteReportContents(TReportWriter& writer, const TOutputColumns& output,
                         std::span<const int> sortedIndex, ILineSink* text, ILineSink* csv,
                         const TReportSwitches& switches, TProgressLog& log);

} // namespace engine
