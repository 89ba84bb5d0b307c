#include "engine/FileLineSource.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {
constexpr std::size_t kBlockSize = 1 << 20;
}

TFileLineSource::TFileLineSource(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "rb"), &std::fclose), buffer_(kBlockSize) {
    if (!file_) {
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    }
}

bool TFileLineSource::Refill() {
    if (eof_) {
        return false;
    }
    const std::size_t read = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    if (read < buffer_.size()) {
        if (std::ferror(file_.get()) != 0) {
            throw std::runtime_error("cannot read " + path_ + ": " + std::strerror(errno));
        }
        eof_ = true;
    }
    begin_ = 0;
    end_ = read;
    return read > 0;
}

bool TFileLineSource::ReadLine(std::string& line) {
    line.clear();
    bool any = false;
    while (begin_ < end_ || Refill()) {
        any = true;
        const char* start = buffer_.data() + begin_;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        if (lf == nullptr) {
            line.append(start, end_ - begin_);
            begin_ = end_;
            continue;
        }
        line.append(start, static_cast<std::size_t>(lf - start));
        begin_ += static_cast<std::size_t>(lf - start) + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return true;
    }
    return any;
}

} // namespace engine
