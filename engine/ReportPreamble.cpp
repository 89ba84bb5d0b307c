/*
 * Builds the report title and its underline from kReportTitle and the top sheet name, and writes
 * the preamble lines to whichever sinks are open.
 */
#include "engine/ReportPreamble.h"

#include "engine/CsvText.h"

namespace engine {

std::string TitleLine(std::string_view topSheetName) {
    std::string line(kReportTitle);
    line.append(topSheetName);
    return line;
}

// Example: a top sheet name of 4 characters gives kReportTitle.size() + 4 equals signs.
std::string TitleUnderline(std::string_view topSheetName) {
    return std::string(kReportTitle.size() + topSheetName.size(), '=');
}

void WritePreamble(ILineSink* text, ILineSink* csv, std::string_view topSheetName,
                   const TDateTimeSource& now) {
    if (csv != nullptr) {
        csv->WriteLine(CsvPreambleLine(TitleLine(topSheetName)));
    }
    if (text != nullptr) {
        text->WriteLine(TitleLine(topSheetName));
        text->WriteLine(TitleUnderline(topSheetName));
        text->WriteLine(now());
        text->WriteLine("");
        text->WriteLine("");
    }
    // now() is called again here, so this date line can differ from the text one.
    if (csv != nullptr) {
        csv->WriteLine(CsvPreambleLine(now()));
    }
}

} // namespace engine
