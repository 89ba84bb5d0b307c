/*
 * Reads a user's file whole and checks a sheet's bytes line by line, ending every line with CR LF.
 * Each failure is a TInputError naming the file, and the first bad line stops the check.
 */
#include "minihost/app/SheetFile.h"
#include "host/ErrorText.h"

#include "engine/CommaText.h"
#include "engine/FieldCatalogue.h"
#include "engine/FieldList.h"
#include "host/InputError.h"
#include "host/LineBreaks.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace minihost::app {

std::string ReadUserFile(const std::string& path) {
    std::error_code ignored;
    // A folder is tested first so that the error says it is a folder rather than giving an errno
    // text.
    if (std::filesystem::is_directory(path, ignored)) {
        throw TInputError("cannot read " + path + ": it is a folder");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw TInputError("cannot read " + path + ": " + ErrorText::Of(errno));
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Only badbit counts: reaching the end of the file is not an error.
    if (in.bad()) {
        throw TInputError("cannot read " + path + ": " + ErrorText::Of(errno));
    }
    return bytes;
}

std::string SheetContent(std::string_view bytes, std::string_view fileName) {
    const std::string where(fileName);
    if (bytes.empty()) {
        throw TInputError(where + " is empty: a sheet needs at least its header line");
    }
    std::string content;
    // Leaves room for the extra CR that lines may gain, allowing one per 16 bytes.
    content.reserve(bytes.size() + bytes.size() / 16);
    engine::TFieldList fields;
    std::size_t number = 0;
    for (std::string_view rest = bytes, line; LineBreaks::TakeLine(rest, line);) {
        ++number;
        // The field list is reused for every line, so it is emptied first.
        fields.Clear();
        engine::SplitCommaText(line, fields);
        if (fields.Count() < engine::kBomLineFields) {
            std::string reason =
                where + ": line " + std::to_string(number) + " has " +
                std::to_string(fields.Count()) + (fields.Count() == 1 ? " field" : " fields") +
                "; every line of a sheet needs at least " + std::to_string(engine::kBomLineFields);
            // By the message below, `a,b,` gives two fields, so a trailing comma earns this hint.
            if (line.ends_with(',')) {
                reason += " (a comma at the end of a line gives no further field: write an "
                          "empty field as \"\")";
            }
            throw TInputError(reason);
        }
        content.append(line);
        content.append("\r\n");
    }
    return content;
}

} // namespace minihost::app
