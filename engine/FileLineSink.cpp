#include "engine/FileLineSink.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {
constexpr std::size_t kFlushSize = 1 << 20;
}

TFileLineSink::TFileLineSink(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "wb")), owned_(true) {
    if (file_ == nullptr) {
        throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    }
    buffer_.reserve(kFlushSize + 4096);
}

TFileLineSink::TFileLineSink(std::FILE* stream, std::string name)
    : path_(std::move(name)), file_(stream), owned_(false) {
    buffer_.reserve(kFlushSize + 4096);
}

TFileLineSink::~TFileLineSink() {
    if (file_ == nullptr) {
        return;
    }
    Flush();
    if (owned_) {
        std::fclose(file_);
    }
}

void TFileLineSink::WriteLine(std::string_view line) {
    buffer_.append(line);
    buffer_.append("\r\n");
    if (buffer_.size() >= kFlushSize) {
        Flush();
    }
}

void TFileLineSink::Flush() {
    if (!buffer_.empty() && !failed_ &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
        failed_ = true;
        error_ = errno;
    }
    buffer_.clear();
}

void TFileLineSink::Close() {
    if (file_ == nullptr) {
        return;
    }
    Flush();
    const int closed = owned_ ? std::fclose(file_) : std::fflush(file_);
    if (closed != 0 && !failed_) {
        failed_ = true;
        error_ = errno;
    }
    file_ = nullptr;
    if (failed_) {
        throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(error_));
    }
}

} // namespace engine
