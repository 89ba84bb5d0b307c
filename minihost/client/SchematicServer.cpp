#include "host/Ddb_address.h"
#include "host/LineBreaks.h"
#include "host/Rt_param.h"
#include "host/Schprocs.h"
#include "minihost/client/ClientState.h"
#include "minihost/ddb/DesignDatabase.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using minihost::TClientDocument;
using minihost::TClientState;
using minihost::ddb::DesignDatabase;
using minihost::ddb::DocumentPath;

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUnknownProcess = 2;
constexpr std::int32_t kErrorLevel = 3;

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

void AppendLine(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

// Writes "<FileName>.csv" (the header line of the top sheet, then the component lines of
// every sheet of the project) and its ".bom" and ".tng" companions beside it, all three or
// none.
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

    const std::vector<const TClientDocument*> sheets = ProjectSheets(state, *sheet);
    std::vector<DocumentPath> paths;
    paths.reserve(sheets.size());
    for (const TClientDocument* each : sheets) {
        paths.push_back({each->folder, each->name});
    }
    const DesignDatabase database = DesignDatabase::Open(sheet->database);
    std::string bom;
    // A project's sheets hold megabytes: the bill of materials takes its room at once, as
    // growing into it would copy it over and over.
    bom.reserve(static_cast<std::size_t>(database.ContentSize(paths)) + 2 * sheets.size());
    std::string placements;
    std::size_t components = 0;
    // Each sheet is read in one piece and dropped once its lines are in the bill of materials.
    database.ReadContents(paths, [&](std::size_t index, std::string_view rest) {
        std::string_view header;
        if (!LineBreaks::TakeLine(rest, header)) {
            return;
        }
        if (bom.empty()) {
            AppendLine(bom, header); // the top sheet's header line
        }
        for (std::string_view line; LineBreaks::TakeLine(rest, line); ++components) {
            AppendLine(bom, line);
            placements += sheets[index]->name;
            placements += '\t';
            AppendLine(placements, line.substr(0, line.find(',')));
        }
    });
    const std::string counts = "Sheets\t" + std::to_string(sheets.size()) + "\r\nComponents\t" +
                               std::to_string(components) + "\r\n";
    DesignDatabase::Open(target.Database)
        .PutDocuments(target.Folder, {{base + ".csv", "Text", bom},
                                      {base + ".bom", "Text", placements},
                                      {base + ".tng", "Text", counts}});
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
