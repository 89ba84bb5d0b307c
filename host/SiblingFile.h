#pragma once

#include <string>

/// Where a file that replaces another is written first: a new, hidden file in the same
/// folder, so that the finished file can take the other's place in one rename.
namespace SiblingFile {

/// Creates a new file beside `target` (never taking over an existing one) and returns its
/// descriptor, open for writing, with its name in `temporary`. It gets the permissions of
/// `target` when that exists, else those the umask leaves. Returns -1 with errno set when no
/// file can be created there.
int Create(const std::string& target, std::string& temporary);

} // namespace SiblingFile
