#include "cli/PartsListTool.h"

#include "engine/BomScanner.h"
#include "engine/FileLineSink.h"
#include "engine/FileLineSource.h"
#include "engine/ReportContents.h"
#include "engine/ReportPreamble.h"
#include "engine/SortOrder.h"

#include <cstdio>
#include <memory>

namespace cli {

namespace {

std::unique_ptr<engine::TFileLineSink> OpenSink(const std::optional<std::string>& path) {
    if (!path) {
        return nullptr;
    }
    if (*path == "-") {
        return std::make_unique<engine::TFileLineSink>(stdout, "standard output");
    }
    return std::make_unique<engine::TFileLineSink>(*path);
}

} // namespace

int RunPartsList(const TToolOptions& options, std::ostream& errors,
                 const engine::TDateTimeSource& now) {
    const TVxPartsListParameters& p = options.parameters;
    engine::TPartsTable table;
    try {
        engine::TFileLineSource source(options.bomFile);
        engine::ScanBom(source, table);
    } catch (const engine::TBomScanError& e) {
        errors << "Error - " << options.bomFile << ", " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        errors << "Error - " << e.what() << "\n";
        return 1;
    }

    const engine::TOutputColumns output = engine::ResolveOutputColumns(table, p.IncludedFields);
    const std::vector<int> order =
        engine::ComputeSortedIndex(table, engine::ResolveSortColumn(table, p.SortField));

    engine::TProgressLog log;
    try {
        const auto text = OpenSink(options.textFile);
        const auto csv = OpenSink(options.csvFile);
        engine::WritePreamble(text.get(), csv.get(), options.title, now);
        engine::TReportWriter writer(table, output, log);
        engine::WriteReportContents(writer, output, order, text.get(), csv.get(),
                                    {p.Separator, p.CompressedDesignators, p.PrintHeaders}, log);
        if (text) {
            text->Close();
        }
        if (csv) {
            csv->Close();
        }
    } catch (const std::exception& e) {
        errors << "Error - " << e.what() << "\n";
        return 1;
    }
    if (log.ErrorFlag()) {
        std::string lines = log.Text();
        std::erase(lines, '\r');
        errors << lines;
        return 1;
    }
    return 0;
}

} // namespace cli
