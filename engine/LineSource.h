#pragma once

#include <string>

namespace engine {

/// Where lines of text are read from, one whole line at a time.
class ILineSource {
public:
    virtual ~ILineSource() = default;

    /// Reads the next line into `line`, without its line end (CR LF or LF); returns false,
    /// leaving `line` empty, when no line is left.
    virtual bool ReadLine(std::string& line) = 0;
};

} // namespace engine
