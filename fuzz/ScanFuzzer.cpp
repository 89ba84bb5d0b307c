// Feeds arbitrary bytes to the engine as a bill of materials: the parts table, with its
// hash indexes and line shortcuts, must build exactly the table of the plain search, and
// writing both reports from it must neither crash nor loop, whatever the input.
#include "engine/BomScanner.h"
#include "engine/LineSink.h"
#include "engine/OutputColumns.h"
#include "engine/PartsTable.h"
#include "engine/ReferencePartsTable.h"
#include "engine/ReportContents.h"
#include "engine/ReportPreamble.h"
#include "engine/SortOrder.h"
#include "host/LineBreaks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Lines end as for every reader of the system: at LF, CR LF or a lone CR.
class TextSource : public engine::ILineSource {
public:
    explicit TextSource(std::string_view text) : rest_(text) {}
    bool ReadLine(std::string& line) override {
        std::string_view taken;
        const bool any = LineBreaks::TakeLine(rest_, taken);
        line.assign(taken);
        return any;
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
std::size_t Scan(std::string_view text, engine::TPartGroups& table) {
    TextSource source(text);
    try {
        engine::ScanBom(source, table);
    } catch (const engine::TBomScanError& e) {
        return e.LineNumber();
    }
    return 0;
}

void Check(bool condition, const std::string& what) {
    if (!condition) {
        std::fprintf(stderr, "partslist_scan_fuzzer: %s\n", what.c_str());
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

    engine::TPartsTable table;
    engine::TReferencePartsTable reference;
    Check(Scan(text, table) == Scan(text, reference), "the scans failed at different lines");
    const std::string difference = engine::TableDifference(table, reference);
    Check(difference.empty(), difference);

    std::vector<std::string> fields;
    for (const auto& field : engine::kFieldCatalogue) {
        fields.emplace_back(field.columnName);
    }
    const engine::TOutputColumns output = engine::ResolveOutputColumns(table, fields);
    const engine::TColumnRef sort{static_cast<int>(options % engine::kFieldCatalogue.size())};
    const std::vector<int> order = engine::ComputeSortedIndex(table, sort);
    engine::TProgressLog log;
    engine::TReportWriter writer(table, output, log);
    CountingSink textSink;
    CountingSink csvSink;
    engine::WritePreamble(&textSink, &csvSink, "fuzz", [] { return std::string("D"); });
    engine::WriteReportContents(
        writer, output, order, &textSink, &csvSink,
        {static_cast<std::uint8_t>(options | 1), (options & 0x80) != 0, (options & 0x40) != 0},
        log);
    return 0;
}
