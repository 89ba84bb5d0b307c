#include "engine/BomScanner.h"

#include "engine/CommaText.h"

namespace engine {

void ScanBom(ILineSource& source, TPartsTable& table) {
    std::string line;
    TFieldList fields;
    std::size_t lineNumber = 0;
    while (source.ReadLine(line)) {
        ++lineNumber;
        fields.Clear();
        SplitCommaText(line, fields);
        try {
            table.ScanBomLine(fields);
        } catch (const std::exception& e) {
            throw TBomScanError(lineNumber, e.what());
        }
    }
}

} // namespace engine
