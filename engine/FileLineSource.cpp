#include "engine/FileLineSource.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

int KeepOpen(std::FILE*) {
    return 0;
}

// The first CR or LF in [begin, end), or nullptr. One pass over the line: two memchr calls
// (one for each byte) cost the scan of a large file a sixth of its time.
const char* FindLineEnd(const char* begin, const char* end) {
    const char* p = begin;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto marks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        if (marks != 0) {
            return p + std::countr_zero(marks);
        }
    }
#endif
    for (; p != end; ++p) {
        if (*p == '\r' || *p == '\n') {
            return p;
        }
    }
    return nullptr;
}

} // namespace

TFileLineSource::TFileLineSource(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "rb"), &std::fclose), buffer_(kBlockSize) {
    if (!file_) {
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    }
}

TFileLineSource::TFileLineSource(std::FILE* stream, std::string name)
    : path_(std::move(name)), file_(stream, &KeepOpen), buffer_(kBlockSize) {}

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
    if (!started_) {
        started_ = true;
        if (std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark)) {
            begin_ = kByteOrderMark.size();
        }
    }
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
        const char* const lineEnd = FindLineEnd(start, stop);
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
    return any;
}

} // namespace engine
