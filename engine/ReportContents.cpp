/*
 * Writes the body of the report through TReportWriter, one call per row covering both open sinks,
 * in the order given by sortedIndex.
 */
#include "engine/ReportContents.h"

#include <string>

namespace engine {

void WriteReportContents(TReportWriter& writer, const TOutputColumns& output,
                         std::span<const int> sortedIndex, ILineSink* text, ILineSink* csv,
                         const TReportSwitches& switches, TProgressLog& log) {
    if (output.columns.empty()) {
        log.SetError();
        log.LogAtHead(std::string(kNoOutputColumnsWarning) + "\r\n");
        if (csv != nullptr) {
            csv->WriteLine(kNoOutputColumnsWarning);
        }
        if (text != nullptr) {
            text->WriteLine(kNoOutputColumnsWarning);
        }
        return;
    }
    const auto write = [&](int row) {
        writer.WriteOutputRow(row, text, csv, switches.separator, switches.compressed,
                              csv != nullptr, text != nullptr);
    };
    if (switches.printHeaders) {
        write(0);
    }
    // Row 0 is the header row, written or left out above, so it is skipped wherever the sort
    // placed it; the next row is prefetched before the current one is written.
    for (std::size_t i = 0; i < sortedIndex.size(); ++i) {
        if (i + 1 < sortedIndex.size()) {
            writer.Prefetch(sortedIndex[i + 1]);
        }
        if (sortedIndex[i] != 0) {
            write(sortedIndex[i]);
        }
    }
}

} // namespace engine
