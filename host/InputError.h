#pragma once

#include <stdexcept>

/// Data that is wrong, not a fault of the program: a bill of materials, a settings file or a
/// sheet file that cannot be read as what it claims to be. The message says what is wrong
/// and where, for the person who can mend the file.
class TInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
