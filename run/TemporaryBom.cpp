/*
 * Names, requests, locates and deletes the temporary bill of materials that the schematic server
 * writes. The constructor fixes a base name without extension. Generate sends the ReportBOM
 * command with that address, and Address and Delete derive the documents for each extension from
 * it. The requested and deleted flags record how far a run got, for Pending.
 */
#include "run/TemporaryBom.h"

#include "host/Ddb_database.h"
#include "host/Ddb_edit.h"
#include "host/Rt_util.h"
#include "host/Schprocs.h"
#include "run/DatabaseUsers.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kTemporaryPrefix = "VxParts";
constexpr const char* kReportBomProcess = "Sch:ReportBOM";
constexpr int kRequestCapacity = 255;
constexpr const char* kExtensions[] = {"csv", "bom", "tng"};

} // namespace

std::string TemporaryBomName(std::string_view sheetName, std::string_view timeStamp) {
    std::string name = Rt_util::ShortString(kTemporaryPrefix + std::string(timeStamp) + "_" +
                                            Rt_util::ForceFileNameExtension(sheetName, ""));
    // These replacements run after the cut to 255 characters, so dropping dots can leave the name
    // shorter.
    std::ranges::replace(name, '/', '_');
    std::erase(name, '.');
    return name;
}

TTemporaryBom::TTemporaryBom(const Ddb_address::TDDBAddress& topSheet) : address_(topSheet) {
    address_.RealAddress.SetProperty_Name(
        TemporaryBomName(topSheet.RealAddress.GetProperty_Name(),
                         Ddb_database::DDB_PackTimeStampToString(Ddb_database::DDB_Now())));
}

void TTemporaryBom::Generate() {
    const std::string request = Rt_util::ShortString(
        "FileName=" + address_.GetProperty_AsParameters() + "|ShowBom=False|ShowCSVFile=False");
    // The buffer is one zeroed byte longer than the capacity, so a request of at most 255
    // characters stays terminated.
    std::vector<char> buffer(kRequestCapacity + 1, '\0');
    std::ranges::copy(request, buffer.begin());
    // Pending before the server is asked: a server that fails partway may have written some
    // of the documents.
    requested_ = true;
    Schprocs::SchAPI_SendCommand(kReportBomProcess, buffer.data(), kRequestCapacity,
                                 Schprocs::SchAPI_GetCurrentEditorWindow());
}

std::string TTemporaryBom::Address() const {
    return Rt_util::ShortString(WithExtension("csv").GetProperty_AsParameters());
}

void TTemporaryBom::Delete() {
    for (const char* extension : kExtensions) {
        const Ddb_address::TDDBAddress document = WithExtension(extension);
        if (Ddb_database::DDB_ObjectExistSpecific(
                Rt_util::ShortString(document.GetProperty_AsParameters()))) {
            Ddb_edit::DDB_Delete(document, kWritingUser, false);
        }
    }
    // Reached only when no delete threw, so a failed delete leaves the bill pending.
    deleted_ = true;
}

Ddb_address::TDDBAddress TTemporaryBom::WithExtension(std::string_view extension) const {
    Ddb_address::TDDBAddress document = address_;
    // The base name has no dots, so the appended extension is its only one: a base plus "csv"
    // gives base.csv.
    document.RealAddress.SetProperty_Name(address_.RealAddress.GetProperty_Name() + "." +
                                          std::string(extension));
    return document;
}
