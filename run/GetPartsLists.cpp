#include "run/GetPartsLists.h"

#include "engine/BomScanner.h"
#include "engine/DateTimeText.h"
#include "engine/OutputColumns.h"
#include "engine/PartsTable.h"
#include "engine/ReportContents.h"
#include "engine/ReportPreamble.h"
#include "engine/SortOrder.h"
#include "host/Clientprocs.h"
#include "host/Ddb_address.h"
#include "host/Ddb_database.h"
#include "host/Ddb_edit.h"
#include "host/Rt_ddb.h"
#include "host/Rt_util.h"
#include "host/Schprocs.h"
#include "host/Screen.h"
#include "run/FindTopLevelSheet.h"
#include "run/HostTextStreams.h"
#include "run/RefreshDocumentOwner.h"
#include "run/RunState.h"
#include "server/ClientRequests.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kSchematicServerName = "Sch";
constexpr const char* kReportBomProcess = "Sch:ReportBOM";
constexpr int kRequestCapacity = 255;
constexpr const char* kTemporaryPrefix = "VxParts";
constexpr const char* kReadingUser = "admin";
constexpr const char* kWritingUser = "Admin";

constexpr const char* kNotInSchematic =
    "Error - DiZodeZeruViroze can only be run from within a schematic document.";
constexpr const char* kNoTopSheetHandle =
    "There was a problem retrieving the handle of the top sheet in this project.";
constexpr const char* kNoTopSheetAddress =
    "There was a problem retrieving the full address for the top level sheet in this project.";
constexpr const char* kUnknownFailure = "Error - Unknown exception during processing.\r\n";

void ResetForText(Ddb_address::TDDBAddress& address) {
    address.ObjectId = -1;
    address.ObjectField = 0;
    address.Kind = "Text";
}

std::string Replaced(std::string text, char from, std::string_view to) {
    std::string out;
    for (const char c : text) {
        if (c == from) {
            out.append(to);
        } else {
            out += c;
        }
    }
    return out;
}

// Everything one run creates; released in the run's last step whatever happened.
struct TRun {
    engine::TProgressLog& log = ProgressLog();
    const TVxPartsListParameters& parameters;
    Ddb_address::TDDBAddress address;
    std::string topSheetName;
    std::string temporaryName; // without ".csv"; empty until the bill of materials is asked for
    bool temporariesDeleted = false;
    bool failed = false;
    std::unique_ptr<engine::TPartsTable> table;
    Rt_ddb::TTextStream bomStream;
    Rt_ddb::TTextStream textStream;
    Rt_ddb::TTextStream csvStream;

    explicit TRun(const TVxPartsListParameters& p) : parameters(p) {}

    // One line at the head of the log per run, however many steps fail.
    void Fail() {
        log.SetError();
        if (!failed) {
            log.LogAtHead(kUnknownFailure);
        }
        failed = true;
    }

    // Step 11: the temporary bill of materials and its companions, each only if it exists.
    void DeleteTemporaries() {
        std::string name = temporaryName + ".csv";
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                name = Rt_util::ForceFileNameExtension(name, i == 1 ? "bom" : "tng");
            }
            address.RealAddress.SetProperty_Name(name);
            if (Ddb_database::DDB_ObjectExistSpecific(
                    Rt_util::ShortString(address.GetProperty_AsParameters()))) {
                Ddb_edit::DDB_Delete(address, kWritingUser, false);
            }
        }
        temporariesDeleted = true;
    }

    // Steps 4 to 19, on a project whose top sheet is known.
    void Process(std::uint32_t currentEntity, const std::string& topAddress) {
        // 4. Temporary name, in the top sheet's place and without a dot in its base name.
        address.Import_FromParameters(topAddress);
        ResetForText(address);
        topSheetName = address.RealAddress.GetProperty_Name();
        std::string name = Rt_util::ForceFileNameExtension(topSheetName, "");
        name = Rt_util::ShortString(
            kTemporaryPrefix + Ddb_database::DDB_PackTimeStampToString(Ddb_database::DDB_Now()) +
            "_" + name);
        name = Rt_util::ShortString(Replaced(name, '/', "_"));
        name = Replaced(name, '.', "");
        address.RealAddress.SetProperty_Name(name);

        // 5. The schematic server writes the bill of materials before it returns.
        log.Log("About to generate temporary CSV BOM.\r\n");
        const std::string request = Rt_util::ShortString(
            "FileName=" + address.GetProperty_AsParameters() + "|ShowBom=False|ShowCSVFile=False");
        std::vector<char> buffer(kRequestCapacity + 1, '\0');
        std::copy(request.begin(), request.end(), buffer.begin());
        temporaryName = name;
        Schprocs::SchAPI_SendCommand(kReportBomProcess, buffer.data(), kRequestCapacity,
                                     Schprocs::SchAPI_GetCurrentEditorWindow());
        buffer.clear();
        log.Log("Temporary CSV BOM generated.\r\n");

        // 6.-9. Scan it.
        address.RealAddress.SetProperty_Name(name + ".csv");
        ResetForText(address);
        const std::string temporaryAddress =
            Rt_util::ShortString(address.GetProperty_AsParameters());
        table = std::make_unique<engine::TPartsTable>();
        log.Log("Opening Temp CSV file:\r\n    " + temporaryAddress + "\r\n");
        Rt_ddb::AssignDDB(bomStream, temporaryAddress, kReadingUser);
        bomStream.Reset();
        log.Log("Scanning parts in temporary CSV file\r\n");
        THostLineSource source(bomStream);
        engine::ScanBom(source, *table);
        bomStream.Close();

        // 10.-11.
        log.Log("Completed scanning temporary CSV file\r\n");
        log.Log("Deleting temporary CSV files\r\n");
        DeleteTemporaries();

        // 12. Output columns.
        log.Log("Adding output columns to column list.\r\n");
        const engine::TOutputColumns output =
            engine::ResolveOutputColumns(*table, parameters.IncludedFields);

        // 13. Sort.
        log.Log("Calculating sorted index list.\r\n");
        const engine::TColumnRef sortColumn =
            engine::ResolveSortColumn(*table, Rt_util::ShortString(parameters.SortField));
        if (sortColumn == engine::kDesignatorColumn) {
            log.Log("Preparing and executing sort by designator.\r\n");
        }
        const std::vector<int> order = engine::ComputeSortedIndex(*table, sortColumn);

        // 14. Output names, beside the top sheet.
        log.Log("Generating output file names.\r\n");
        std::string fullAddress;
        FindTopLevelSheet(currentEntity, fullAddress);
        address.Import_FromParameters(fullAddress);
        ResetForText(address);
        std::string textName;
        if (parameters.FileName.empty()) {
            textName = Rt_util::ForceFileNameExtension(fullAddress, "TXT");
        } else {
            address.RealAddress.SetProperty_Name(Rt_util::ShortString(parameters.FileName));
            textName = Rt_util::ShortString(address.GetProperty_AsParameters());
        }

        // 15. Output documents.
        log.Log("Creating output file(s).\r\n");
        std::optional<THostLineSink> text;
        std::optional<THostLineSink> csv;
        if (parameters.GenerateText) {
            Rt_ddb::AssignDDB(textStream, textName, kWritingUser);
            textStream.Rewrite();
            text.emplace(textStream);
        }
        if (parameters.GenerateCSV) {
            Rt_ddb::AssignDDB(csvStream, Rt_util::ForceFileNameExtension(textName, "CSV"),
                              kWritingUser);
            csvStream.Rewrite();
            csv.emplace(csvStream);
        }
        engine::ILineSink* textSink = text ? &*text : nullptr;
        engine::ILineSink* csvSink = csv ? &*csv : nullptr;

        // 16.-17.
        log.Log("Writing output file headers.\r\n");
        engine::WritePreamble(textSink, csvSink, topSheetName, engine::LocalDateTimeText);
        log.Log("Writing output file contents.\r\n");
        engine::TReportWriter writer(*table, output, log);
        engine::WriteReportContents(
            writer, output, order, textSink, csvSink,
            {parameters.Separator, parameters.CompressedDesignators, parameters.PrintHeaders}, log);

        // 18.-19.
        log.Log("Closing output files.\r\n");
        if (parameters.GenerateText) {
            textStream.Close();
        }
        if (parameters.GenerateCSV) {
            csvStream.Close();
        }
        RefreshDocumentOwner();
    }

    // Step 20. Streams a failure left open are closed, so that what was written is kept and
    // visible; a bill of materials that was asked for is deleted even after a failed scan.
    void Release() {
        log.Log("Freeing local memory.\r\n");
        try {
            bomStream.Close();
            textStream.Close();
            csvStream.Close();
            if (!temporaryName.empty() && !temporariesDeleted) {
                DeleteTemporaries();
            }
        } catch (const std::exception&) {
            Fail();
        }
        table.reset();
    }
};

} // namespace

void GetPartsLists() {
    engine::TProgressLog& log = ProgressLog();
    const int savedCursor = Screen::Cursor();
    Screen::SetCursor(Screen::crHourGlass);
    if (PartsListParameters == nullptr) {
        log.SetError();
        log.LogAtHead(kUnknownFailure);
        Screen::SetCursor(savedCursor);
        return;
    }
    TRun run(*PartsListParameters);
    bool stoppedEarly = false;
    try {
        // 2. The current editor must show a schematic.
        if (ClientRequest_GetWindowServerName(Schprocs::SchAPI_GetCurrentEditorWindow()) !=
            kSchematicServerName) {
            log.SetError();
            log.Replace(kNotInSchematic);
            stoppedEarly = true;
        }
        // 3. The project's top sheet.
        std::uint32_t currentEntity = 0;
        std::string topAddress;
        if (!stoppedEarly) {
            currentEntity = Clientprocs::ClientApi_FindEntityByDataHandle(
                ClientRequest_GetCurrentDocumentHandle());
            if (FindTopLevelSheet(currentEntity, topAddress) == 0) {
                log.SetError();
                log.Replace(kNoTopSheetHandle);
                stoppedEarly = true;
            } else if (topAddress.empty()) {
                log.SetError();
                log.Replace(kNoTopSheetAddress);
                stoppedEarly = true;
            }
        }
        if (!stoppedEarly) {
            run.Process(currentEntity, topAddress);
        }
    } catch (const std::exception&) {
        run.Fail();
    }
    run.Release();
    Screen::SetCursor(savedCursor);
    if (!stoppedEarly) {
        log.Log("Processing complete.\r\n");
    }
}
