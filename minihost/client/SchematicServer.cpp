#include "host/Ddb_address.h"
#include "host/LineBreaks.h"
#include "host/Rt_ddb.h"
#include "host/Rt_param.h"
#include "host/Schprocs.h"
#include "minihost/client/ClientState.h"
#include "minihost/ddb/DesignDatabase.h"

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using minihost::TClientDocument;
using minihost::TClientState;

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUnknownProcess = 2;
constexpr std::int32_t kErrorLevel = 3;

// A sheet's whole text, read in one piece: a project's sheets can hold megabytes.
std::string ReadSheet(const TClientDocument& sheet) {
    return minihost::ddb::DesignDatabase::Open(sheet.database)
        .ReadContent(sheet.folder, sheet.name);
}

// The project's sheets in tree order: the top sheet of `sheet`'s tree, then every sheet
// below it, depth first, as the client lists them.
std::vector<const TClientDocument*> ProjectSheets(const TClientState& state,
                                                  const TClientDocument& sheet) {
    const TClientDocument* top = &sheet;
    for (const TClientDocument* owner = state.FindByEntity(top->ownerEntity);
         owner != nullptr && owner->kind == "Sch"; owner = state.FindByEntity(owner->ownerEntity)) {
        top = owner;
    }
    std::vector<const TClientDocument*> sheets;
    const auto below = [&](const TClientDocument& d) {
        for (const TClientDocument* up = &d; up != nullptr && up->kind == "Sch";
             up = state.FindByEntity(up->ownerEntity)) {
            if (up == top) {
                return true;
            }
        }
        return false;
    };
    for (const TClientDocument& d : state.Documents()) {
        if (d.kind == "Sch" && below(d)) {
            sheets.push_back(&d);
        }
    }
    return sheets;
}

void WriteDocument(Ddb_address::TDDBAddress address, const std::string& name,
                   const std::vector<std::string_view>& lines) {
    address.ObjectId = -1;
    address.Kind = "Text";
    address.RealAddress.SetProperty_Name(name);
    Rt_ddb::TTextStream stream;
    Rt_ddb::AssignDDB(stream, address.GetProperty_AsParameters(), "admin");
    stream.Rewrite();
    for (const std::string_view line : lines) {
        stream.WriteLn(line);
    }
    stream.Close();
}

// Writes "<FileName>.csv" (the header line of the top sheet, then the component lines of
// every sheet of the project) and its ".bom" and ".tng" companions beside it.
void ReportBom(const char* parameters, Windows::HWND window) {
    const TClientState& state = TClientState::Instance();
    const TClientDocument* sheet = state.FindByEditorWindow(window);
    if (sheet == nullptr || sheet->kind != "Sch") {
        throw std::runtime_error("Sch:ReportBOM: the window shows no schematic sheet");
    }
    std::string fileName;
    if (!Rt_param::GetState_Parameter(parameters, "FileName", fileName) || fileName.empty()) {
        throw std::runtime_error("Sch:ReportBOM: no FileName parameter");
    }
    Ddb_address::TDDBAddress target;
    target.Import_FromParameters(fileName);
    const std::string base = target.RealAddress.GetProperty_Name();

    // The lines refer into the sheets' texts, which stay here until the documents are written.
    const std::vector<const TClientDocument*> sheets = ProjectSheets(state, *sheet);
    std::vector<std::string> texts;
    texts.reserve(sheets.size());
    std::vector<std::string_view> bom;
    std::vector<std::string> placements;
    std::size_t components = 0;
    for (const TClientDocument* each : sheets) {
        std::string_view rest = texts.emplace_back(ReadSheet(*each));
        std::string_view header;
        if (!LineBreaks::TakeLine(rest, header)) {
            continue;
        }
        if (bom.empty()) {
            bom.push_back(header); // the top sheet's header line
        }
        for (std::string_view line; LineBreaks::TakeLine(rest, line); ++components) {
            bom.push_back(line);
            placements.push_back(each->name + "\t" + std::string(line.substr(0, line.find(','))));
        }
    }
    WriteDocument(target, base + ".csv", bom);
    WriteDocument(target, base + ".bom", {placements.begin(), placements.end()});
    const std::string counts[] = {"Sheets\t" + std::to_string(sheets.size()),
                                  "Components\t" + std::to_string(components)};
    WriteDocument(target, base + ".tng", {std::begin(counts), std::end(counts)});
}

} // namespace

namespace Schprocs {

Windows::HWND SchAPI_GetCurrentEditorWindow() {
    const TClientDocument* current = TClientState::Instance().Current();
    return current == nullptr || current->kind != "Sch" ? 0 : current->editorWindow;
}

int SchAPI_SendCommand(const char* process, char* parameters, int /*capacity*/,
                       Windows::HWND window) {
    if (process == nullptr || std::strcmp(process, "Sch:ReportBOM") != 0) {
        return kUnknownProcess;
    }
    try {
        ReportBom(parameters, window);
        return kDone;
    } catch (const std::exception& e) {
        // The caller does not look at the result: the reason is shown to the user.
        TClientState::Instance().ShowMessage(kErrorLevel, e.what());
        return kFailed;
    }
}

} // namespace Schprocs
