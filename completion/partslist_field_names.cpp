#include "engine/FieldCatalogue.h"

#include <iostream>
#include <string>
#include <string_view>

namespace {

// A name as one word of a bash array: in single quotes, a quote in it closed, escaped and
// reopened.
std::string BashWord(std::string_view name) {
    std::string word = "'";
    for (const char c : name) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

} // namespace

// partslist_field_names columns|sort: the field names that --fields or --sort take, from the
// catalogue itself, as the words of a bash array for the completion script.
int main(int argc, char** argv) {
    const std::string_view list = argc == 2 ? argv[1] : "";
    if (list != "columns" && list != "sort") {
        std::cerr << "usage: partslist_field_names columns|sort\n";
        return 2;
    }
    std::string words;
    for (const auto& field : engine::kFieldCatalogue) {
        words += words.empty() ? "" : " ";
        words += BashWord(list == "columns" ? field.columnName : field.sortName);
    }
    std::cout << words << '\n';
    return std::cout.good() ? 0 : 1;
}
