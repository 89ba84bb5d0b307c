#pragma once

#include <cstdint>
#include <string>

/// The topmost schematic sheet of the chain of owners that starts at `entity`, and its full
/// address. When `entity` is not a schematic sheet the result is `entity` itself and the
/// address stays empty; for entity 0 the result is 0.
std::uint32_t FindTopLevelSheet(std::uint32_t entity, std::string& fullAddress);
