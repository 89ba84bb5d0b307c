#pragma once

#include "engine/LineSink.h"

#include <cstdio>
#include <memory>
#include <string>

namespace engine {

/// Writes lines to a file, each ended by CR LF, through a large buffer.
class TFileLineSink final : public ILineSink {
public:
    /// Creates the file empty (replacing one of the same name); throws std::runtime_error
    /// naming the file when it cannot be created.
    explicit TFileLineSink(const std::string& path);

    /// Wraps an open stream that the caller keeps (standard output); `name` names it in
    /// messages.
    TFileLineSink(std::FILE* stream, std::string name);

    ~TFileLineSink() override;

    void WriteLine(std::string_view line) override;

    /// Writes out what is buffered and closes the file; throws std::runtime_error naming the
    /// file when any write failed, so that a full disk is never reported as success.
    void Close();

private:
    void Flush();

    std::string path_;
    std::FILE* file_;
    bool owned_;
    bool failed_ = false;
    int error_ = 0;
    std::string buffer_;
};

} // namespace engine
