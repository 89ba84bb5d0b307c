#pragma once

#include "engine/LineSource.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Reads the lines of a file in large blocks, so that memory stays the same whatever the
/// size of the file. A line ends in LF, optionally preceded by CR; a last line without a
/// line end counts as a line.
class TFileLineSource final : public ILineSource {
public:
    /// Opens the file; throws std::runtime_error naming the file when it cannot be opened.
    explicit TFileLineSource(const std::string& path);

    bool ReadLine(std::string& line) override;

private:
    bool Refill();

    std::string path_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
};

} // namespace engine
