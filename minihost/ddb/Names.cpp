/*
 * Validates the texts that make up design-database addresses and formats them for messages. Every
 * refusal throws TInputError, and the offending text goes through Shown so that an embedded NUL
 * stays visible. SplitFolderPath both checks a path and returns its levels, and JoinFolderAndName
 * does the reverse for one name.
 */
#include "minihost/ddb/Names.h"

#include "host/InputError.h"
#include <stdexcept>

namespace minihost::ddb {

namespace {

[[noreturn]] void Refuse(std::string_view what, std::string_view text, std::string_view problem) {
    throw TInputError(std::string(what) + " \"" + Shown(text) + "\" " + std::string(problem));
}

void RefuseCharacters(std::string_view what, std::string_view text, std::string_view banned) {
    // Banned characters are tried in list order and only the first one present is reported; for
    // example, "a:b|c" checked as a name reports ":".
    for (const char c : banned) {
        if (text.find(c) == std::string_view::npos) {
            continue;
        }
        // A NUL pasted into the message would show as nothing, so it gets its own wording.
        if (c == '\0') {
            Refuse(what, text, "must not contain a NUL character");
        }
        Refuse(what, text, std::string("must not contain \"") + c + "\"");
    }
}

} // namespace

void CheckName(std::string_view name, std::string_view what) {
    if (name.empty()) {
        throw TInputError(std::string(what) + " must not be empty");
    }
    // The length is given explicitly because a literal ending in a NUL would otherwise stop before
    // it.
    RefuseCharacters(what, name, std::string_view("\\/:|\0", 5));
}

std::vector<std::string> SplitFolderPath(std::string_view folder) {
    std::vector<std::string> levels;
    if (folder.empty()) {
        return levels;
    }
    std::string_view rest = folder;
    for (;;) {
        // Example: "a\b" gives "a" then "b". "a\" ends in an empty level and is refused, as are
        // "\a" and "a\\b".
        const auto cut = rest.find('\\');
        const auto level = rest.substr(0, cut);
        if (level.empty()) {
            Refuse("folder path", folder, "has an empty level");
        }
        CheckName(level, "folder name");
        levels.emplace_back(level);
        if (cut == std::string_view::npos) {
            return levels;
        }
        rest.remove_prefix(cut + 1);
    }
}

void CheckKind(std::string_view kind, bool allowEmpty) {
    if (kind.empty() && !allowEmpty) {
        throw TInputError("document kind must not be empty");
    }
    RefuseCharacters("document kind", kind, std::string_view(":|\0", 3));
}

void CheckDatabasePath(std::string_view path) {
    if (path.empty()) {
        throw TInputError("database file name must not be empty");
    }
    RefuseCharacters("database file name", path, std::string_view("|\0", 2));
    // A single ":" inside the path is accepted; only a pair, or one at either end, is refused.
    if (path.find("::") != std::string_view::npos) {
        Refuse("database file name", path, "must not contain \"::\"");
    }
    if (path.front() == ':' || path.back() == ':') {
        Refuse("database file name", path, "must not begin or end with \":\"");
    }
}

std::string Shown(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        // Each NUL becomes two characters, a backslash and a zero.
        shown += c == '\0' ? std::string_view("\\0") : std::string_view(&c, 1);
    }
    return shown;
}

std::string JoinFolderAndName(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (!joined.empty()) {
        // At the top there is no separator, so the result never starts with a backslash.
        joined += '\\';
    }
    joined += name;
    return joined;
}

} // namespace minihost::ddb
