/*
 * Writes text as comma-separated fields. AppendQuoted does the quoting, and CsvPreambleLine uses
 * it only when the text holds a comma, a double quote or a line break.
 */
#include "engine/CsvText.h"

namespace engine {

void AppendQuoted(std::string& record, std::string_view value) {
    record += '"';
    // Each pass copies the text up to and including the next quote, adds a second quote and drops
    // that prefix; for example a"b becomes "a""b".
    for (std::size_t quote; (quote = value.find('"')) != std::string_view::npos;) {
        record.append(value.substr(0, quote + 1));
        record += '"'; // a doubled quote keeps the file parsable
        value.remove_prefix(quote + 1);
    }
    record.append(value);
    record += '"';
}

std::string CsvPreambleLine(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string line;
    AppendQuoted(line, text);
    return line;
}

} // namespace engine
