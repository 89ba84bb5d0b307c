#pragma once

#include "engine/LineSource.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kicad {

/// Reads lines held in memory (a converted bill of materials) as the engine reads a file.
class TBomLineSource final : public engine::ILineSource {
public:
    /// Reads `lines`, which must outlive the source, in order.
    explicit TBomLineSource(const std::vector<std::string>& lines) : lines_(lines) {}

    bool ReadLine(std::string& line) override;

private:
    const std::vector<std::string>& lines_;
    std::size_t next_ = 0;
};

} // namespace kicad
