#pragma once

#include "engine/LineSink.h"
#include "engine/OutputColumns.h"
#include "engine/PartsTable.h"
#include "engine/ProgressLog.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Width of the designator cell of the text report.
inline constexpr int kDesignatorCellWidth = 30;

/// Log line of a row that could not be written.
inline constexpr std::string_view kRowWriteErrorLog = "Error - Exception when writing files.\r\n";

/// Writes rows of the parts table to the text report (fixed columns) and the comma-separated
/// file, with the output columns and widths that the run resolved.
class TReportWriter {
public:
    TReportWriter(TPartsTable& table, const TOutputColumns& output, TProgressLog& log)
        : table_(table), output_(output), log_(log) {}

    /// Writes one row (0 is the header row): the text row with its continuation lines when
    /// `writeText` is set and there are output columns, then the record when `writeCsv` is
    /// set. The text row sorts the row's designators first; the record lists them in the
    /// order they then have. Any failure ends the row where it happened: the error flag is
    /// set, "Error - Exception when writing files." goes to the head of the log, and the
    /// call returns normally.
    void WriteOutputRow(int row, ILineSink* text, ILineSink* csv, std::uint8_t separator,
                        bool compressed, bool writeCsv, bool writeText);

    /// Hints that `row` is written next, so that its values load while the current row is
    /// written (rows come in sorted order, scattered in memory). Any row number is safe.
    void Prefetch(int row) const;

private:
    void WriteTextRow(std::size_t row, ILineSink& text, char separator, bool compressed);
    void WriteRecord(std::size_t row, ILineSink& csv, bool compressed);
    TColumnRef ColumnAt(std::size_t i) const;

    TPartsTable& table_;
    const TOutputColumns& output_;
    TProgressLog& log_;
};

} // namespace engine
