#include "cli/PartsListTool.h"

#include "engine/BomScanner.h"
#include "engine/FileLineSink.h"
#include "engine/FileLineSource.h"
#include "engine/ReportContents.h"
#include "engine/ReportPreamble.h"
#include "engine/SortOrder.h"
#include "host/Rt_util.h"
#include "minihost/client/UserMessages.h"
#include "settings/FillParameters.h"
#include "settings/PartsListParametersModel.h"
#include "settings/SettingsFile.h"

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

// The options with a settings file applied: the file gives the parameters, and every option
// given on the command line overrides its part. False when the file cannot be loaded.
bool ApplySettingsFile(TToolOptions& options, std::ostream& errors) {
    TPartsListParametersModel model;
    // Warnings of the reader go to standard error, as the user's messages.
    const auto previous =
        minihost::SetUserMessageHandler([&errors](bool error, std::string_view message) {
            std::string text(message);
            std::erase(text, '\r');
            errors << (error ? "Error - " : "Warning - ") << text << "\n";
        });
    const bool loaded = ReadParametersFromFile(model, *options.settingsFile);
    minihost::SetUserMessageHandler(previous);
    if (!loaded) {
        errors << "Error - the settings file " << *options.settingsFile << " could not be loaded\n";
        return false;
    }
    TVxPartsListParameters fromFile = FillParameters(model);
    TVxPartsListParameters& p = options.parameters;
    if (!options.explicitFields) {
        p.IncludedFields = fromFile.IncludedFields;
    }
    if (!options.explicitSort) {
        p.SortField = fromFile.SortField;
    }
    if (!options.explicitSeparator) {
        p.Separator = fromFile.Separator;
    }
    p.CompressedDesignators = p.CompressedDesignators && fromFile.CompressedDesignators;
    p.PrintHeaders = p.PrintHeaders && fromFile.PrintHeaders;
    p.FileName = fromFile.FileName;
    if (!options.textFile && fromFile.GenerateText) {
        options.textFile = fromFile.FileName.empty() ? "-" : fromFile.FileName;
    }
    if (!options.csvFile && fromFile.GenerateCSV && !fromFile.FileName.empty()) {
        options.csvFile = Rt_util::ForceFileNameExtension(fromFile.FileName, "CSV");
    }
    p.GenerateText = options.textFile.has_value();
    p.GenerateCSV = options.csvFile.has_value();
    return true;
}

} // namespace

int RunPartsList(const TToolOptions& given, std::ostream& errors,
                 const engine::TDateTimeSource& now) {
    TToolOptions options = given;
    if (options.settingsFile && !ApplySettingsFile(options, errors)) {
        return 1;
    }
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
