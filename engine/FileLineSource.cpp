/*
 * Reads lines from a file it opens or from a stream the caller keeps, one 1 MiB block at a time.
 * Refill loads the next block and skips a byte-order mark in the first block only. ReadLine takes
 * lines from the block and joins the pieces of a line that crosses into the next block. afterCr_
 * carries a CR over to the next call, so an LF that follows it ends no second, empty line.
 */
#include "engine/FileLineSource.h"
#include "host/ErrorText.h"

#include "host/LineBreaks.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace engine {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The deleter for a stream the caller keeps: it does nothing and reports success, so the stream
// stays open when the source goes.
int KeepOpen(std::FILE*) {
    return 0;
}

} // namespace

TFileLineSource::TFileLineSource(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "rb"), &std::fclose), buffer_(kBlockSize) {
    if (!file_) {
        throw std::runtime_error("cannot open " + path + ": " + ErrorText::Of(errno));
    }
}

TFileLineSource::TFileLineSource(std::FILE* stream, std::string name)
    : path_(std::move(name)), file_(stream, &KeepOpen), buffer_(kBlockSize) {}

bool TFileLineSource::Refill() {
    if (eof_) {
        return false;
    }
    const std::size_t read = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    // A short read means the end of the file or an error, and ferror tells which. Once eof_ is
    // set, Refill never reads again.
    if (read < buffer_.size()) {
        if (std::ferror(file_.get()) != 0) {
            throw std::runtime_error("cannot read " + path_ + ": " + ErrorText::Of(errno));
        }
        eof_ = true;
    }
    begin_ = 0;
    end_ = read;
    if (!started_) {
        started_ = true;
        if (std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark)) {
            begin_ = kByteOrderMark.size();
        }
    }
    // An empty block returns false, and that ends ReadLine's loop.
    return read > 0;
}

bool TFileLineSource::ReadLine(std::string& line) {
    line.clear();
    bool any = false;
    while (begin_ < end_ || Refill()) {
        if (begin_ == end_) {
            continue;
        }
        if (afterCr_) {
            afterCr_ = false;
            if (buffer_[begin_] == '\n') {
                ++begin_;
                continue;
            }
        }
        any = true;
        const char* const start = buffer_.data() + begin_;
        const char* const stop = buffer_.data() + end_;
        const char* const lineEnd = LineBreaks::FindLineEnd(start, stop);
        // No line end is left in this block, so keep the piece and read on into the next block.
        if (lineEnd == nullptr) {
            line.append(start, stop);
            begin_ = end_;
            continue;
        }
        line.append(start, lineEnd);
        begin_ += static_cast<std::size_t>(lineEnd - start) + 1;
        afterCr_ = *lineEnd == '\r';
        return true;
    }
    // A last line without a line end still counts. "a\n" gives "a", then false, and no empty line.
    return any;
}

} // namespace engine
