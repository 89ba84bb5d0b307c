#include "engine/BomScanner.h"

namespace engine {

void ScanBom(ILineSource& source, TPartsTable& table) {
    std::string line;
    std::size_t lineNumber = 0;
    while (source.ReadLine(line)) {
        ++lineNumber;
        try {
            table.ScanLine(line);
        } catch (const std::exception& e) {
            throw TBomScanError(lineNumber, e.what());
        }
    }
}

} // namespace engine
