#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Appends `value` to a record of the comma-separated file as one quoted field: a double
/// quote, the value with every double quote in it doubled, a double quote.
void AppendQuoted(std::string& record, std::string_view value);

/// A preamble line of the comma-separated file (title, date): the text unchanged when it
/// reads back as one field, else quoted as `AppendQuoted` does, so that a comma, a double
/// quote or a line break in it cannot split or end the file's first records.
std::string CsvPreambleLine(std::string_view text);

} // namespace engine
