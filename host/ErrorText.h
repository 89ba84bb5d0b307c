#pragma once

#include <string>

namespace ErrorText {

/// What the C library says of the error number `error` ("No such file or directory"), the
/// text strerror gives, got in a way that is safe while other threads ask too (the plug-in
/// runs inside a host that has threads of its own).
std::string Of(int error);

} // namespace ErrorText
