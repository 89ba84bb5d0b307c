#pragma once

#include "engine/DateTimeText.h"
#include "engine/LineSink.h"

#include <string>
#include <string_view>

namespace engine {

/// Title of both documents, followed directly by the top sheet's name; the same whether or
/// not designators are compressed.
inline constexpr std::string_view kReportTitle = "Compressed Designator Parts Report: ";

/// The title line: the title text and the top sheet name.
std::string TitleLine(std::string_view topSheetName);

/// Equals signs exactly as long as the title line.
std::string TitleUnderline(std::string_view topSheetName);

/// Writes the preamble of the open documents (a null sink is a document switched off), in
/// this order: the comma-separated title; the text title, underline, date line and two empty
/// lines; the comma-separated date line. Each date line takes the time when it is written.
/// The comma-separated title and date lines are quoted only when they hold a comma, a double
/// quote or a line break (see `CsvPreambleLine`).
void WritePreamble(ILineSink* text, ILineSink* csv, std::string_view topSheetName,
                   const TDateTimeSource& now);

} // namespace engine
