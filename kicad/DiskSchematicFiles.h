#pragma once

#include "kicad/SchematicFiles.h"

namespace kicad {

/// The project's files on the disk. A file is read whole, as the reader works on it in
/// memory; its identity is its path with every link, "." and ".." resolved.
class TDiskSchematicFiles final : public ISchematicFiles {
public:
    std::optional<std::string> Read(const std::filesystem::path& path) override;
    std::string Identity(const std::filesystem::path& path) override;
};

} // namespace kicad
