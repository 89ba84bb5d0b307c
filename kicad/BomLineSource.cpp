/*
 * Returns the held lines one per call, then an empty line and false.
 */
#include "kicad/BomLineSource.h"

namespace kicad {

bool TBomLineSource::ReadLine(std::string& line) {
    if (next_ >= lines_.size()) {
        line.clear();
        return false;
    }
    line = lines_[next_++];
    return true;
}

} // namespace kicad
