#include "host/SiblingFile.h"

#include <atomic>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SiblingFile {

int Create(const std::string& target, std::string& temporary) {
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path where(target);
    std::string prefix = ".";
    prefix += where.filename().string();
    prefix += ".partslist-";
    prefix += std::to_string(::getpid());
    prefix += '-';
    for (int attempt = 0;; ++attempt) {
        std::string name = prefix;
        name += std::to_string(serial++);
        temporary = (where.parent_path() / name).string();
        // 0666 lets the umask decide, as for any file the user creates.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // The replacement must not lose the permissions someone gave the original.
            struct stat original {};
            if (::stat(target.c_str(), &original) == 0) {
                static_cast<void>(::fchmod(fd, original.st_mode & 07777));
            }
            return fd;
        }
        if (errno != EEXIST || attempt == 100) {
            return -1;
        }
    }
}

} // namespace SiblingFile
