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
    for (const int row : sortedIndex) {
        if (row != 0) {
            write(row);
        }
    }
}

} // namespace engine
