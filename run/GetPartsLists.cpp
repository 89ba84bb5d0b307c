/*
 * Runs one generation. It checks that the current editor is a schematic and finds the project's
 * top sheet. It has the schematic server write a temporary CSV bill of materials beside that
 * sheet, scans it into a parts table, and writes the text and CSV reports. TRun owns every stream,
 * the temporary bill and the table, so Release can close and delete whatever a failed step left
 * behind, and Guarded turns every failure into one head line of the log. The entry points only
 * order Generate, Release and the closing log line.
 */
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
#include "host/Rt_ddb.h"
#include "host/Rt_util.h"
#include "host/Schprocs.h"
#include "run/BusyCursor.h"
#include "run/DatabaseUsers.h"
#include "run/FindTopLevelSheet.h"
#include "run/HostTextStreams.h"
#include "run/OutputDocumentNames.h"
#include "run/RefreshDocumentOwner.h"
#include "run/RunState.h"
#include "run/TemporaryBom.h"
#include "run/TextAddressBeside.h"
#include "server/ClientRequests.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kSchematicServerName = "Sch";

constexpr const char* kNotInSchematic =
    "Error - DiZodeZeruViroze can only be run from within a schematic document.";
constexpr const char* kNoTopSheetHandle =
    "There was a problem retrieving the handle of the top sheet in this project.";
constexpr const char* kNoTopSheetAddress =
    "There was a problem retrieving the full address for the top level sheet in this project.";
constexpr const char* kUnknownFailure = "Error - Unknown exception during processing.\r\n";

// A refused run ends its log with the release: the reason replaced the progress so far.
enum class TOutcome { Refused, Processed };

// Only the address is wanted: the handle FindTopLevelSheet returns is dropped, and the text comes
// back empty when the entity is not a sheet.
std::string TopSheetAddress(std::uint32_t entity) {
    std::string address;
    FindTopLevelSheet(entity, address);
    return address;
}

// Binds the stream to the address as the writing user, then opens it for writing through Rewrite.
Rt_ddb::TTextStream& OpenForWriting(Rt_ddb::TTextStream& stream, const std::string& address) {
    Rt_ddb::AssignDDB(stream, address, kWritingUser);
    stream.Rewrite();
    return stream;
}

// Everything one run opens or creates, so that the release finds what a failure left behind.
class TRun {
public:
    TRun(const TVxPartsListParameters& parameters, engine::TProgressLog& log)
        : parameters_(parameters), log_(log) {}

    // Runs `step` so that no failure of it goes further than the log.
    template <typename Step> void Guarded(Step&& step) noexcept {
        try {
            step();
        } catch (...) {
            Fail();
        }
    }

    TOutcome Generate() {
        if (ClientRequest_GetWindowServerName(Schprocs::SchAPI_GetCurrentEditorWindow()) !=
            kSchematicServerName) {
            return Refuse(kNotInSchematic);
        }
        const std::uint32_t currentEntity =
            Clientprocs::ClientApi_FindEntityByDataHandle(ClientRequest_GetCurrentDocumentHandle());
        std::string topAddress;
        // Entity 0, which is what the client gives when it finds no entity for the current
        // document, yields 0 here.
        if (FindTopLevelSheet(currentEntity, topAddress) == 0) {
            return Refuse(kNoTopSheetHandle);
        }
        // An empty address means the current document is not itself a schematic sheet, so the loop
        // never recorded one.
        if (topAddress.empty()) {
            return Refuse(kNoTopSheetAddress);
        }
        const Ddb_address::TDDBAddress topSheet = TextAddressBeside(topAddress);
        ScanBillOfMaterials(topSheet);
        WriteReports(currentEntity, topSheet.RealAddress.GetProperty_Name());
        return TOutcome::Processed;
    }

    // Streams a failure left open are closed, so that what was written is kept and visible;
    // a bill of materials that was asked for is deleted even after a failed scan.
    void Release() noexcept {
        // Each step is guarded on its own, so a failing log line still lets the streams close and
        // the table be freed.
        Guarded([this] { log_.Log("Freeing local memory.\r\n"); });
        Guarded([this] {
            bomStream_.Close();
            textStream_.Close();
            csvStream_.Close();
            // Pending is false when the server was never asked and also after the scan's own
            // Delete succeeded, so the bill is deleted here at most once.
            if (temporaryBom_ && temporaryBom_->Pending()) {
                temporaryBom_->Delete();
            }
        });
        table_.reset();
    }

private:
    TOutcome Refuse(const char* reason) {
        log_.SetError();
        // Replace drops the progress logged so far and leaves the reason as the log's whole text.
        log_.Replace(reason);
        return TOutcome::Refused;
    }

    // One line at the head of the log per run, however many steps fail.
    void Fail() noexcept {
        log_.SetError();
        if (failed_) {
            return;
        }
        try {
            log_.LogAtHead(kUnknownFailure);
            // Set only after the line is written, so a line that could not be added is tried again
            // on the next failure.
            failed_ = true;
        } catch (...) {
            // No memory left for the line: the error flag still tells the command.
        }
    }

    void ScanBillOfMaterials(const Ddb_address::TDDBAddress& topSheet) {
        // Emplaced before Generate, so Release sees the bill even when the server request throws.
        TTemporaryBom& bom = temporaryBom_.emplace(topSheet);
        log_.Log("About to generate temporary CSV BOM.\r\n");
        bom.Generate();
        log_.Log("Temporary CSV BOM generated.\r\n");
        const std::string address = bom.Address();
        table_ = std::make_unique<engine::TPartsTable>();
        log_.Log("Opening Temp CSV file:\r\n    " + address + "\r\n");
        // The temporary bill is read as the reading user, while the reports and deletions use the
        // writing user.
        Rt_ddb::AssignDDB(bomStream_, address, kReadingUser);
        bomStream_.Reset();
        log_.Log("Scanning parts in temporary CSV file\r\n");
        THostLineSource source(bomStream_);
        engine::ScanBom(source, *table_);
        bomStream_.Close();
        log_.Log("Completed scanning temporary CSV file\r\n");
        log_.Log("Deleting temporary CSV files\r\n");
        bom.Delete();
    }

    void WriteReports(std::uint32_t currentEntity, const std::string& topSheetName) {
        log_.Log("Adding output columns to column list.\r\n");
        const engine::TOutputColumns output =
            engine::ResolveOutputColumns(*table_, parameters_.IncludedFields);

        log_.Log("Calculating sorted index list.\r\n");
        const engine::TColumnRef sortColumn =
            engine::ResolveSortColumn(*table_, Rt_util::ShortString(parameters_.SortField));
        // Only a designator sort gets its own log line; any other column sorts without one.
        if (sortColumn == engine::kDesignatorColumn) {
            log_.Log("Preparing and executing sort by designator.\r\n");
        }
        const std::vector<int> order = engine::ComputeSortedIndex(*table_, sortColumn);

        log_.Log("Generating output file names.\r\n");
        // The top sheet is asked of the client anew now that the bill of materials is written.
        const TOutputDocumentNames names =
            OutputDocumentNames(TopSheetAddress(currentEntity), parameters_.FileName);

        log_.Log("Creating output file(s).\r\n");
        std::optional<THostLineSink> text;
        // The sinks hold references to the member streams, which outlive them and are closed below
        // and again by Release.
        std::optional<THostLineSink> csv;
        if (parameters_.GenerateText) {
            text.emplace(OpenForWriting(textStream_, names.text));
        }
        if (parameters_.GenerateCSV) {
            csv.emplace(OpenForWriting(csvStream_, names.csv));
        }
        // A report that was not asked for is passed on as a null sink.
        engine::ILineSink* textSink = text ? &*text : nullptr;
        engine::ILineSink* csvSink = csv ? &*csv : nullptr;

        log_.Log("Writing output file headers.\r\n");
        engine::WritePreamble(textSink, csvSink, topSheetName, engine::LocalDateTimeText);
        log_.Log("Writing output file contents.\r\n");
        engine::TReportWriter writer(*table_, output, log_);
        engine::WriteReportContents(
            writer, output, order, textSink, csvSink,
            {parameters_.Separator, parameters_.CompressedDesignators, parameters_.PrintHeaders},
            log_);

        log_.Log("Closing output files.\r\n");
        textStream_.Close();
        csvStream_.Close();
        RefreshDocumentOwner();
    }

    const TVxPartsListParameters& parameters_;
    engine::TProgressLog& log_;
    // Set once the head failure line is in the log.
    bool failed_ = false;
    std::optional<TTemporaryBom> temporaryBom_;
    std::unique_ptr<engine::TPartsTable> table_;
    Rt_ddb::TTextStream bomStream_;
    Rt_ddb::TTextStream textStream_;
    Rt_ddb::TTextStream csvStream_;
};

} // namespace

void GetPartsLists(const TVxPartsListParameters& parameters, engine::TProgressLog& log) {
    const TBusyCursor busy;
    TRun run(parameters, log);
    // Stays Processed when Generate throws; only a refusal skips the closing line.
    TOutcome outcome = TOutcome::Processed;
    run.Guarded([&] { outcome = run.Generate(); });
    // Release runs after Generate whatever the outcome and before the closing line, so freeing is
    // logged before completion.
    run.Release();
    if (outcome == TOutcome::Processed) {
        run.Guarded([&] { log.Log("Processing complete.\r\n"); });
    }
}

void GetPartsLists() {
    engine::TProgressLog& log = ProgressLog();
    // Outside a command there is no record, and the run reports the same unknown failure that a
    // failed step would.
    if (PartsListParameters == nullptr) {
        log.SetError();
        log.LogAtHead(kUnknownFailure);
        return;
    }
    GetPartsLists(*PartsListParameters, log);
}
