#include "engine/BomScanner.h"

#include <span>
#include <vector>

namespace engine {

void ScanBom(ILineSource& source, TPartsTable& table) {
    // Lines are handed over a batch at a time so that the table can look ahead.
    std::vector<std::string> batch(64);
    std::size_t lineNumber = 0;
    while (true) {
        std::size_t count = 0;
        while (count < batch.size() && source.ReadLine(batch[count])) {
            ++count;
        }
        if (count == 0) {
            return;
        }
        std::size_t scanned = 0;
        try {
            table.ScanLines(std::span<const std::string>(batch.data(), count), scanned);
        } catch (const std::exception& e) {
            throw TBomScanError(lineNumber + scanned + 1, e.what());
        }
        lineNumber += count;
        if (count < batch.size()) {
            return;
        }
    }
}

} // namespace engine
