/*
 * Writes CRLF-terminated lines through a buffer of about 1 MiB, either to a path or to a stream it
 * does not own. When the path is new or names a regular file, lines go to a sibling temporary
 * file, and Commit renames that over the target, so the old file stays until the new one is
 * complete; other existing paths are written in place. Write errors are only recorded in failed_
 * and error_ until Close or Commit throws. Release, run by the destructor and by move assignment,
 * never throws and deletes any temporary not yet committed.
 */
#include "engine/FileLineSink.h"
#include "host/ErrorText.h"

#include "host/SiblingFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// The buffer is written out once it reaches this size; reserving 4096 bytes more leaves room for
// the line that crosses the limit.
constexpr std::size_t kFlushSize = 1 << 20;

[[noreturn]] void Fail(const char* action, const std::string& path, int error) {
    throw std::runtime_error(std::string("cannot ") + action + " " + path + ": " +
                             ErrorText::Of(error));
}

} // namespace

TFileLineSink::TFileLineSink(const std::string& path)
    : path_(path), target_(path), file_(nullptr), owned_(true) {
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    // An existing file that is not a regular file is opened and written directly, with no
    // temporary file.
    if (exists && !S_ISREG(existing.st_mode)) {
        file_ = std::fopen(path.c_str(), "wb");
        if (file_ == nullptr) {
            Fail("create", path, errno);
        }
    } else {
        if (exists) {
            std::error_code ignored;
            // The path is resolved through symlinks so that the rename replaces the link's target
            // rather than the link; if resolving fails, the given path is kept.
            const std::filesystem::path resolved = std::filesystem::canonical(path, ignored);
            if (!resolved.empty()) {
                target_ = resolved.string();
            }
        }
        const int fd = SiblingFile::Create(target_, temporary_);
        if (fd < 0) {
            Fail("create", path, errno);
        }
        file_ = ::fdopen(fd, "wb");
        if (file_ == nullptr) {
            // errno is saved first because close and Discard may change it.
            const int error = errno;
            ::close(fd);
            Discard();
            Fail("create", path, error);
        }
    }
    buffer_.reserve(kFlushSize + 4096);
}

TFileLineSink::TFileLineSink(std::FILE* stream, std::string name)
    : path_(std::move(name)), file_(stream), owned_(false) {
    buffer_.reserve(kFlushSize + 4096);
}

TFileLineSink::TFileLineSink(TFileLineSink&& other) noexcept
    : path_(std::move(other.path_)), target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})), file_(std::exchange(other.file_, nullptr)),
      owned_(other.owned_), failed_(other.failed_), error_(other.error_),
      buffer_(std::move(other.buffer_)) {}

TFileLineSink& TFileLineSink::operator=(TFileLineSink&& other) noexcept {
    if (this != &other) {
        Release();
        path_ = std::move(other.path_);
        target_ = std::move(other.target_);
        temporary_ = std::exchange(other.temporary_, {});
        file_ = std::exchange(other.file_, nullptr);
        owned_ = other.owned_;
        failed_ = other.failed_;
        error_ = other.error_;
        buffer_ = std::move(other.buffer_);
    }
    return *this;
}

TFileLineSink::~TFileLineSink() {
    Release();
}

// Errors met here are only recorded, never thrown, so the destructor and move assignment cannot
// throw.
void TFileLineSink::Release() {
    if (file_ != nullptr) {
        Flush();
        if (owned_) {
            std::fclose(file_);
        } else {
            std::fflush(file_);
        }
        file_ = nullptr;
    }
    Discard();
}

void TFileLineSink::WriteLine(std::string_view line) {
    buffer_.append(line);
    buffer_.append("\r\n");
    if (buffer_.size() >= kFlushSize) {
        Flush();
    }
}

void TFileLineSink::Flush() {
    // After the first failure, later buffers are dropped unwritten, so error_ keeps the first
    // errno.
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
    int closed = std::fflush(file_);
    // A report that is moved into place must be on the disk first, or a crash could leave
    // an empty file where the old one was.
    if (closed == 0 && !temporary_.empty() && ::fsync(::fileno(file_)) != 0) {
        closed = -1;
    }
    // Only the first failure's errno is kept.
    if (closed != 0 && !failed_) {
        failed_ = true;
        error_ = errno;
    }
    if (owned_ && std::fclose(file_) != 0 && !failed_) {
        failed_ = true;
        error_ = errno;
    }
    file_ = nullptr;
    // The temporary file is removed before throwing, so the target keeps its old contents.
    if (failed_) {
        Discard();
        Fail("write", path_, error_);
    }
}

void TFileLineSink::Commit() {
    Close();
    // Close returns at once when the file is already closed, so a failure it reported earlier is
    // thrown again here.
    if (failed_) {
        Fail("write", path_, error_);
    }
    if (temporary_.empty()) {
        return;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        Discard();
        Fail("write", path_, error);
    }
    // Clearing the name stops Release from deleting the file that is now in place.
    temporary_.clear();
}

void TFileLineSink::Discard() {
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

} // namespace engine
