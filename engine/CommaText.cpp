#include "engine/CommaText.h"

namespace engine {

namespace {

// Code 0 counts as a blank too: a NUL byte outside quotes ends a field like a blank instead
// of starting an endless run of empty fields.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && IsBlank(line[pos])) {
        ++pos;
    }
    return pos;
}

// Reads the quoted field whose opening quote is at `pos`; returns the position after it.
std::size_t ReadQuoted(std::string_view line, std::size_t pos, TFieldList& fields) {
    ++pos;
    while (pos < line.size()) {
        const std::size_t quote = line.find('"', pos);
        if (quote == std::string_view::npos) {
            break;
        }
        fields.AppendToField(line.substr(pos, quote - pos));
        if (quote + 1 < line.size() && line[quote + 1] == '"') {
            fields.AppendToField("\"");
            pos = quote + 2;
            continue;
        }
        fields.EndField();
        return quote + 1;
    }
    fields.AppendToField(line.substr(pos));
    fields.EndField();
    return line.size();
}

std::size_t ReadPlain(std::string_view line, std::size_t pos, TFieldList& fields) {
    std::size_t end = pos;
    while (end < line.size() && line[end] != ',' && !IsBlank(line[end])) {
        ++end;
    }
    fields.Append(line.substr(pos, end - pos));
    return end;
}

} // namespace

void SplitCommaText(std::string_view line, TFieldList& fields) {
    std::size_t pos = SkipBlanks(line, 0);
    while (pos < line.size()) {
        pos = line[pos] == '"' ? ReadQuoted(line, pos, fields) : ReadPlain(line, pos, fields);
        pos = SkipBlanks(line, pos);
        if (pos < line.size() && line[pos] == ',') {
            pos = SkipBlanks(line, pos + 1);
        }
    }
}

} // namespace engine
