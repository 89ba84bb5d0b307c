#pragma once

#include "engine/LineSource.h"
#include "engine/PartGroups.h"
#include "host/InputError.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

/// A line of the bill of materials that could not be read into the parts table.
class TBomScanError : public TInputError {
public:
    TBomScanError(std::size_t lineNumber, const std::string& reason)
        : TInputError("line " + std::to_string(lineNumber) + ": " + reason),
          lineNumber_(lineNumber) {}

    /// 1-based number of the line that failed.
    std::size_t LineNumber() const { return lineNumber_; }

private:
    std::size_t lineNumber_;
};

/// Reads every line of the bill of materials, the header line and any empty line included,
/// and adds it to the table as `ScanBomLine` adds the line split as comma text. The first line
/// that fails ends the scan with a TBomScanError naming it; the lines before it stay in the
/// table. Running out of memory while a line is read or grouped is such a failure too.
void ScanBom(ILineSource& source, TPartGroups& table);

} // namespace engine
