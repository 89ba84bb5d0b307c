#pragma once

#include "engine/FieldList.h"

#include <string_view>

namespace engine {

/// Splits one line of comma text into `fields` (appending to it). The fields may refer into
/// `line`, which must outlive their reading.
///
/// Blanks and control characters (codes 0 to 32) before a field are skipped. A field that
/// starts with a double quote runs to the matching closing quote, with "" standing for one
/// quote and commas and blanks ordinary; an unclosed quote runs to the end of the line. Any
/// other field runs up to the next comma or character of code 32 or less. After a field,
/// blanks are skipped, and then one comma with the blanks after it. So two commas in a row
/// give an empty field, a comma at the very end of a line gives no further field, and an
/// unquoted field with a blank in it becomes two fields.
void SplitCommaText(std::string_view line, TFieldList& fields);

/// Reads only the first field of `line` into `fields` (as `SplitCommaText` would) and returns
/// where the next field starts: the rest of the line from there splits into the line's other
/// fields, whatever the first one was. Returns the line's size when no field follows.
std::size_t SplitFirstField(std::string_view line, TFieldList& fields);

} // namespace engine
