// Feeds arbitrary bytes to the engine as a bill of materials: the hash index and its line
// shortcuts must build exactly the table of the plain linear search, and writing both
// reports from it must neither crash nor loop, whatever the input.
#include "engine/BomScanner.h"
#include "engine/LineSink.h"
#include "engine/OutputColumns.h"
#include "engine/ReportContents.h"
#include "engine/ReportPreamble.h"
#include "engine/SortOrder.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

class TextSource : public engine::ILineSource {
public:
    explicit TextSource(std::string_view text) : rest_(text) {}
    bool ReadLine(std::string& line) override {
        line.clear();
        if (rest_.empty()) {
            return false;
        }
        const std::size_t end = rest_.find('\n');
        line.assign(rest_.substr(0, end));
        rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return true;
    }

private:
    std::string_view rest_;
};

class CountingSink : public engine::ILineSink {
public:
    void WriteLine(std::string_view line) override { bytes += line.size() + 2; }
    std::size_t bytes = 0;
};

// Scans the text; the number of the line that failed, or 0.
std::size_t Scan(std::string_view text, engine::TPartsTable& table) {
    TextSource source(text);
    try {
        engine::ScanBom(source, table);
    } catch (const engine::TBomScanError& e) {
        return e.LineNumber();
    }
    return 0;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t options = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    engine::TPartsTable hashed(engine::TGroupLookup::HashIndex);
    engine::TPartsTable linear(engine::TGroupLookup::LinearSearch);
    Check(Scan(text, hashed) == Scan(text, linear));
    Check(hashed.RowCount() == linear.RowCount());
    for (std::size_t field = 0; field < engine::kFieldCatalogue.size(); ++field) {
        const engine::TColumnRef column{static_cast<int>(field)};
        if (column != engine::kDesignatorColumn) {
            Check(hashed.StringColumn(column) == linear.StringColumn(column));
            Check(hashed.ColumnWidth(column) == linear.ColumnWidth(column));
        }
    }
    for (std::size_t row = 0; row < hashed.RowCount(); ++row) {
        Check(hashed.Designators(row).Items() == linear.Designators(row).Items());
    }

    std::vector<std::string> fields;
    for (const auto& field : engine::kFieldCatalogue) {
        fields.emplace_back(field.columnName);
    }
    const engine::TOutputColumns output = engine::ResolveOutputColumns(hashed, fields);
    const engine::TColumnRef sort{static_cast<int>(options % engine::kFieldCatalogue.size())};
    const std::vector<int> order = engine::ComputeSortedIndex(hashed, sort);
    engine::TProgressLog log;
    engine::TReportWriter writer(hashed, output, log);
    CountingSink textSink;
    CountingSink csvSink;
    engine::WritePreamble(&textSink, &csvSink, "fuzz", [] { return std::string("D"); });
    engine::WriteReportContents(
        writer, output, order, &textSink, &csvSink,
        {static_cast<std::uint8_t>(options | 1), (options & 0x80) != 0, (options & 0x40) != 0},
        log);
    return 0;
}
