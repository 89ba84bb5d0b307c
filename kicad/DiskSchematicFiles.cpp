#include "kicad/DiskSchematicFiles.h"
#include "host/ErrorText.h"

#include "host/InputError.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kicad {

namespace {

[[noreturn]] void FailRead(const std::filesystem::path& path, const std::string& why) {
    throw TInputError(path.string() + ": the file cannot be read: " + why);
}

// Closes the file however the reading ends.
class TOpenFile {
public:
    explicit TOpenFile(int fd) : fd_(fd) {}
    ~TOpenFile() { ::close(fd_); }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;

private:
    int fd_;
};

} // namespace

std::optional<std::string> TDiskSchematicFiles::Read(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        FailRead(path, ErrorText::Of(errno));
    }
    const TOpenFile closer(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        FailRead(path, ErrorText::Of(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        FailRead(path, "it is a folder");
    }
    // One byte more than the size, so that the end shows in the first pass; reading goes on
    // to the end rather than to the size, as a file may grow while it is read and a pipe
    // has no size.
    std::string text(S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) + 1
                                             : std::size_t{1} << 16,
                     '\0');
    std::size_t used = 0;
    while (true) {
        if (used == text.size()) {
            text.resize(text.size() * 2);
        }
        const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailRead(path, ErrorText::Of(errno));
        }
        if (got == 0) {
            text.resize(used);
            return text;
        }
        used += static_cast<std::size_t>(got);
    }
}

std::string TDiskSchematicFiles::Identity(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return (error ? std::filesystem::absolute(path).lexically_normal() : resolved).string();
}

} // namespace kicad
