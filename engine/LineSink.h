#pragma once

#include <string_view>

namespace engine {

/// Where the lines of a document are written, one whole line at a time. The sink ends every
/// line with CR LF and passes its bytes through unchanged.
class ILineSink {
public:
    virtual ~ILineSink() = default;

    virtual void WriteLine(std::string_view line) = 0;
};

} // namespace engine
