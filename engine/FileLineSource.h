#pragma once

#include "engine/LineSource.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Reads the lines of a file in large blocks, so that memory stays the same whatever the
/// size of the file. LF, CR LF and a lone CR each end a line (files from every platform read
/// alike); a last line without a line end counts as a line. A UTF-8 byte-order mark at the
/// very start of the file is skipped, so that it never becomes part of the first field.
class TFileLineSource final : public ILineSource {
public:
    /// Opens the file; throws std::runtime_error naming the file when it cannot be opened.
    explicit TFileLineSource(const std::string& path);

    /// Reads an open stream that the caller keeps (standard input); `name` names it in
    /// messages.
    TFileLineSource(std::FILE* stream, std::string name);

    /// One source owns its file, so it can be moved but not copied. The source moved to
    /// reads on where the other stood; the one moved from may only be destroyed or assigned
    /// to.
    TFileLineSource(TFileLineSource&&) noexcept = default;
    TFileLineSource& operator=(TFileLineSource&&) noexcept = default;
    TFileLineSource(const TFileLineSource&) = delete;
    TFileLineSource& operator=(const TFileLineSource&) = delete;
    ~TFileLineSource() override = default;

    bool ReadLine(std::string& line) override;

private:
    bool Refill();

    std::string path_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool started_ = false;
    // The last line ended in CR: an LF right after it belongs to the same line end, even
    // when it arrives with the next block.
    bool afterCr_ = false;
};

} // namespace engine
