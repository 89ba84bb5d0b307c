/*
 * Works out whether two file names reach one file, so that a report is not written over an input.
 * A regular file that exists is known by its device and inode, and any other name by its resolved
 * absolute path. A device or pipe gets neither, so it matches no other name.
 */
#include "cli/FileIdentity.h"

#include "cli/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

namespace cli {

TFileIdentity TFileIdentity::Of(const std::string& name) {
    TFileIdentity identity;
    struct stat status {};
    if (name == kStandardStream) {
        if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
            identity.inode_ = TInode{status.st_dev, status.st_ino};
        }
        return identity;
    }
    if (::stat(name.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            // A device or pipe (/dev/null, a process substitution) can take both reports
            // without one spoiling the other, and is never replaced.
            return identity;
        }
        identity.inode_ = TInode{status.st_dev, status.st_ino};
    }
    std::error_code error;
    // weakly_canonical resolves links in the folders that exist, so a report not yet created still
    // matches "./x/../r.txt"; on failure, only "." and ".." are removed.
    identity.path_ = std::filesystem::weakly_canonical(std::filesystem::absolute(name), error);
    if (error) {
        identity.path_ = std::filesystem::absolute(name).lexically_normal();
    }
    return identity;
}

bool TFileIdentity::SameFileAs(const TFileIdentity& other) const {
    if (inode_ && other.inode_) {
        return inode_->device == other.inode_->device && inode_->inode == other.inode_->inode;
    }
    return !path_.empty() && path_ == other.path_;
}

} // namespace cli
