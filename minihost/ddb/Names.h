#pragma once

#include "host/InputError.h"

#include <string>
#include <string_view>
#include <vector>

/// Rules for the texts that make up a design-database address. Each check throws
/// TInputError with a message that names the text and what is wrong with it.
namespace minihost::ddb {

/// A document or folder name: not empty, and free of "\", "/", ":", "|" and NUL, so that
/// it can sit in an address and ends it unambiguously.
void CheckName(std::string_view name, std::string_view what = "document name");

/// The levels of a folder path ("\" between levels, empty for the top), each checked as a
/// name.
std::vector<std::string> SplitFolderPath(std::string_view folder);

/// A document kind: free of ":", "|" and NUL; empty only when `allowEmpty`.
void CheckKind(std::string_view kind, bool allowEmpty);

/// A database file as an address holds it: not empty, free of "|", "::" and NUL, and
/// neither beginning nor ending with ":".
void CheckDatabasePath(std::string_view path);

/// The text as a message shows it: a NUL, which would end the message, as "\0".
std::string Shown(std::string_view text);

/// "folder\name", or the name alone at the top.
std::string JoinFolderAndName(std::string_view folder, std::string_view name);

} // namespace minihost::ddb
