#include "engine/BomScanner.h"

#include <new>
#include <span>
#include <vector>

namespace engine {

namespace {

// Running out of memory is almost always a file that is not a bill of materials at all (one
// endless line, a binary file); saying so beats a bare std::bad_alloc.
constexpr const char* kOutOfMemory =
    "not enough memory to read the file this far (a line this long, or this many parts, "
    "is not a bill of materials)";

} // namespace

void ScanBom(ILineSource& source, TPartGroups& table) {
    // Lines are handed over a batch at a time so that the table can look ahead.
    std::vector<std::string> batch(64);
    std::size_t lineNumber = 0;
    while (true) {
        std::size_t count = 0;
        try {
            while (count < batch.size() && source.ReadLine(batch[count])) {
                ++count;
            }
        } catch (const std::bad_alloc&) {
            throw TBomScanError(lineNumber + count + 1, kOutOfMemory);
        }
        if (count == 0) {
            return;
        }
        std::size_t scanned = 0;
        try {
            table.ScanLines(std::span<const std::string>(batch.data(), count), scanned);
        } catch (const std::bad_alloc&) {
            throw TBomScanError(lineNumber + scanned + 1, kOutOfMemory);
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
