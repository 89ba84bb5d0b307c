/*
 * Carries out one report run. The settings file, if any, is merged into the options, and every
 * output is checked against every input. The bill of materials is then scanned into a parts table,
 * from comma text or from a KiCad project, and the chosen columns are written in sort order to the
 * text and comma-separated sinks. Problems become lines on the error stream and exit status 1;
 * only an output that would overwrite an input escapes, as a TUsageError. The sinks are all closed
 * first, and committed only after every Close returned.
 */
#include "cli/PartsListTool.h"
#include "host/ErrorText.h"

#include "cli/FileIdentity.h"
#include "cli/KicadInput.h"
#include "engine/BomScanner.h"
#include "engine/FileLineSink.h"
#include "engine/FileLineSource.h"
#include "engine/ReportContents.h"
#include "engine/ReportPreamble.h"
#include "engine/SortOrder.h"
#include "host/Rt_util.h"
#include "kicad/BomLineSource.h"
#include "minihost/client/UserMessages.h"
#include "settings/FillParameters.h"
#include "settings/PartsListParametersModel.h"
#include "settings/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

// A null result means the report was not asked for; the close and commit loops skip it.
std::unique_ptr<engine::TFileLineSink> OpenSink(const std::optional<std::string>& path) {
    if (!path) {
        return nullptr;
    }
    if (*path == kStandardStream) {
        return std::make_unique<engine::TFileLineSink>(stdout, "standard output");
    }
    return std::make_unique<engine::TFileLineSink>(*path);
}

std::unique_ptr<engine::TFileLineSource> OpenSource(const std::string& path) {
    if (path == kStandardStream) {
        return std::make_unique<engine::TFileLineSource>(stdin, "standard input");
    }
    return std::make_unique<engine::TFileLineSource>(path);
}

std::string BomName(const TToolOptions& options) {
    return options.bomFile == kStandardStream ? "standard input" : options.bomFile;
}

// Why a settings file cannot be read at all; empty when it can be opened.
std::string WhyUnreadable(const std::string& path) {
    struct stat status {};
    // A failed stat gives the system's reason, such as a missing file. A folder or device is named
    // as such; otherwise, opening for reading tests the permission, and the descriptor is closed
    // at once.
    if (::stat(path.c_str(), &status) != 0) {
        return ErrorText::Of(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return "it is a folder";
    }
    if (!S_ISREG(status.st_mode)) {
        return "it is not a regular file";
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return ErrorText::Of(errno);
    }
    ::close(fd);
    // Empty means the file opens, so the load failed on its content.
    return {};
}

// A report written over one of the run's inputs, or over the other report, would destroy
// it; the user surely meant two files. A KiCad project's sheet files are inputs too.
void CheckDistinctFiles(const TToolOptions& options,
                        const std::vector<std::string>& sheetFiles = {}) {
    struct TNamedFile {
        const char* role;
        std::string name;
        TFileIdentity identity;
    };
    std::vector<TNamedFile> files;
    // Inputs are only recorded. Each output is compared with every name recorded before it, so the
    // text report is checked against the inputs, and the CSV against those and the text report. An
    // output of "-" is not recorded, so both reports may go to standard output.
    const auto add = [&files](const char* role, const std::optional<std::string>& name,
                              bool isOutput) {
        if (!name || (isOutput && *name == kStandardStream)) {
            return;
        }
        TNamedFile file{role, *name, TFileIdentity::Of(*name)};
        for (const TNamedFile& earlier : files) {
            if (isOutput && file.identity.SameFileAs(earlier.identity)) {
                throw TUsageError(std::string(role) + " \"" + file.name +
                                  "\" is the same file as " + earlier.role + " \"" + earlier.name +
                                  "\"; nothing was written");
            }
        }
        files.push_back(std::move(file));
    };
    // Outputs are added last so that each finds every input already in the list.
    add("the bill of materials", options.bomFile, false);
    add("the settings file", options.settingsFile, false);
    for (const std::string& sheetFile : sheetFiles) {
        add("the schematic file", sheetFile, false);
    }
    add("the text report", options.textFile, true);
    add("the comma-separated file", options.csvFile, true);
}

// The options with a settings file applied: the file gives the parameters, and every option
// given on the command line overrides its part. False when the file cannot be loaded.
bool ApplySettingsFile(TToolOptions& options, std::ostream& errors) {
    TPartsListParametersModel model;
    // Warnings of the reader go to standard error, as the user's messages.
    const auto previous =
        minihost::SetUserMessageHandler([&errors](bool error, std::string_view message) {
            std::string text(message);
            // Messages may hold CR characters; they are removed so that each message comes out as
            // plain lines.
            std::erase(text, '\r');
            errors << (error ? "Error - " : "Warning - ") << text << "\n";
        });
    const bool loaded = ReadParametersFromFile(model, *options.settingsFile);
    minihost::SetUserMessageHandler(previous);
    if (!loaded) {
        const std::string why = WhyUnreadable(*options.settingsFile);
        errors << "Error - the settings file " << *options.settingsFile << " could not be loaded: "
               << (why.empty() ? "it holds values that are not valid (see the warnings above)"
                               : why)
               << "\n";
        return false;
    }
    // fromFile holds all of the file's parameters; below, each one goes into the options only
    // where the command line left it alone.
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
    // The switches can only be turned off: off on the command line or in the file gives off.
    p.CompressedDesignators = p.CompressedDesignators && fromFile.CompressedDesignators;
    p.PrintHeaders = p.PrintHeaders && fromFile.PrintHeaders;
    // FileName always comes from the file, since no option sets it.
    p.FileName = fromFile.FileName;
    // A file that asks for a text report but names no file sends it to standard output; --text
    // takes precedence.
    if (!options.textFile && fromFile.GenerateText) {
        options.textFile =
            fromFile.FileName.empty() ? std::string(kStandardStream) : fromFile.FileName;
    }
    // The CSV name is the text file name with the extension CSV; without a file name, the file's
    // CSV switch writes nothing.
    if (!options.csvFile && fromFile.GenerateCSV && !fromFile.FileName.empty()) {
        options.csvFile = Rt_util::ForceFileNameExtension(fromFile.FileName, "CSV");
    }
    // Recomputed because the file may have added either report.
    p.GenerateText = options.textFile.has_value();
    p.GenerateCSV = options.csvFile.has_value();
    return true;
}

} // namespace

int RunPartsList(const TToolOptions& given, std::ostream& errors,
                 const engine::TDateTimeSource& now) {
    // A copy, since the settings file changes the options.
    TToolOptions options = given;
    if (options.settingsFile && !ApplySettingsFile(options, errors)) {
        return 1;
    }
    // Checked before any input is read; the KiCad branch checks again once the sheet files are
    // known.
    CheckDistinctFiles(options);
    const TVxPartsListParameters& p = options.parameters;
    engine::TPartsTable table;
    // The content, not the extension, picks the reader; standard input is always read as comma
    // text.
    if (IsKicadSchematicFile(options.bomFile)) {
        TKicadInput project;
        try {
            project = ReadKicadInput(options.bomFile, errors);
        } catch (const std::exception& e) {
            errors << "Error - " << e.what() << "\n";
            return 1;
        }
        // The check now includes every schematic file, so a report named like one of the sheets is
        // a usage error; this throw is not caught here.
        CheckDistinctFiles(options, project.files);
        try {
            kicad::TBomLineSource source(project.bom.lines);
            // The project's lines go through the same scanner as comma text.
            engine::ScanBom(source, table);
        } catch (const engine::TBomScanError& e) {
            errors << "Error - " << BomName(options) << " (as a bill of materials), " << e.what()
                   << "\n";
            return 1;
        }
    } else {
        try {
            const auto source = OpenSource(options.bomFile);
            engine::ScanBom(*source, table);
        } catch (const engine::TBomScanError& e) {
            errors << "Error - " << BomName(options) << ", " << e.what() << "\n";
            return 1;
        } catch (const std::exception& e) {
            errors << "Error - " << e.what() << "\n";
            return 1;
        }
    }
    // No rows at all means not even a header line was read, so no file is written.
    if (table.RowCount() == 0) {
        errors << "Error - " << BomName(options)
               << ": the file is empty; a bill of materials starts with a header line\n";
        return 1;
    }

    // Columns and sort are resolved against the scanned table before any sink is opened.
    const engine::TOutputColumns output = engine::ResolveOutputColumns(table, p.IncludedFields);
    const std::vector<int> order =
        engine::ComputeSortedIndex(table, engine::ResolveSortColumn(table, p.SortField));

    engine::TProgressLog log;
    try {
        // Opening the sinks inside the try turns an open failure into an error line and status 1.
        const auto text = OpenSink(options.textFile);
        const auto csv = OpenSink(options.csvFile);
        engine::WritePreamble(text.get(), csv.get(), options.title, now);
        engine::TReportWriter writer(table, output, log);
        engine::WriteReportContents(writer, output, order, text.get(), csv.get(),
                                    {p.Separator, p.CompressedDesignators, p.PrintHeaders}, log);
        // Nothing replaces an existing file before both reports are complete.
        for (engine::TFileLineSink* sink : {text.get(), csv.get()}) {
            if (sink != nullptr) {
                sink->Close();
            }
        }
        // Commits run only after every Close returned, so a close failure on the CSV also keeps
        // the text report from being committed.
        for (engine::TFileLineSink* sink : {text.get(), csv.get()}) {
            if (sink != nullptr) {
                sink->Commit();
            }
        }
    } catch (const std::exception& e) {
        errors << "Error - " << e.what() << "\n";
        return 1;
    }
    // Row errors were logged while the other rows were still written and the files committed; the
    // log's text, without CRs, goes to the error stream and the status is 1.
    if (log.ErrorFlag()) {
        std::string lines = log.Text();
        std::erase(lines, '\r');
        errors << lines;
        return 1;
    }
    return 0;
}

} // namespace cli
