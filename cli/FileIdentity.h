#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace cli {

/// What makes two names one file: the device and inode of a regular file that exists, else
/// the path with its folders' links and "." and ".." resolved. Devices and pipes are no file
/// that a report could spoil: they are the same as nothing.
class TFileIdentity {
public:
    /// The file that `name` names now; "-" is standard input, which is a file of its own only
    /// when it was redirected from one.
    static TFileIdentity Of(const std::string& name);

    /// True when both names reach the same file, however they are spelt.
    bool SameFileAs(const TFileIdentity& other) const;

private:
    struct TInode {
        unsigned long long device;
        unsigned long long inode;
    };
    std::optional<TInode> inode_;
    std::filesystem::path path_; ///< empty for a stream that is no file
};

} // namespace cli
