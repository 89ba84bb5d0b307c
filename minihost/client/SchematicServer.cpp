#include "host/Ddb_address.h"
#include "host/Rt_ddb.h"
#include "host/Rt_param.h"
#include "host/Schprocs.h"
#include "minihost/client/ClientState.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using minihost::TClientDocument;
using minihost::TClientState;

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUnknownProcess = 2;
constexpr std::int32_t kErrorLevel = 3;

std::vector<std::string> ReadLines(const std::string& address) {
    Rt_ddb::TTextStream stream;
    Rt_ddb::AssignDDB(stream, address, "admin");
    stream.Reset();
    std::vector<std::string> lines;
    for (std::string line; stream.ReadLn(line);) {
        lines.push_back(line);
    }
    stream.Close();
    return lines;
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
                   const std::vector<std::string>& lines) {
    address.ObjectId = -1;
    address.Kind = "Text";
    address.RealAddress.SetProperty_Name(name);
    Rt_ddb::TTextStream stream;
    Rt_ddb::AssignDDB(stream, address.GetProperty_AsParameters(), "admin");
    stream.Rewrite();
    for (const std::string& line : lines) {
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

    std::vector<std::string> bom;
    std::size_t components = 0;
    std::vector<std::string> placements;
    const std::vector<const TClientDocument*> sheets = ProjectSheets(state, *sheet);
    for (const TClientDocument* each : sheets) {
        const std::vector<std::string> lines = ReadLines(each->address);
        if (lines.empty()) {
            continue;
        }
        if (bom.empty()) {
            bom.push_back(lines.front()); // the top sheet's header line
        }
        for (std::size_t i = 1; i < lines.size(); ++i) {
            bom.push_back(lines[i]);
            placements.push_back(each->name + "\t" + lines[i].substr(0, lines[i].find(',')));
        }
        components += lines.size() - 1;
    }
    WriteDocument(target, base + ".csv", bom);
    WriteDocument(target, base + ".bom", placements);
    WriteDocument(
        target, base + ".tng",
        {"Sheets\t" + std::to_string(sheets.size()), "Components\t" + std::to_string(components)});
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
