#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kicad {

/// Where the files of a project are read from: the disk (`TDiskSchematicFiles`), or memory
/// for a fuzzer.
class ISchematicFiles {
public:
    virtual ~ISchematicFiles() = default;

    /// The whole content of the file at `path`; empty when there is no such file. Throws
    /// TInputError naming the file when it exists but cannot be read.
    virtual std::optional<std::string> Read(const std::filesystem::path& path) = 0;

    /// What makes two paths one file, however they are spelt (links, "." and ".."), so that
    /// a sheet that includes itself is caught under any name.
    virtual std::string Identity(const std::filesystem::path& path) = 0;
};

} // namespace kicad
