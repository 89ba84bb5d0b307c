/*
 * Turns a KiCad project into schematic documents. It reads the project, builds its bill of
 * materials, hands each component line to the sheet that holds it, and stores one document per
 * sheet, parents before children. TFolderNames keeps the folder's names in upper case, so new
 * sub-sheet names avoid clashes whatever their case. TStoredDocuments records each stored id, and
 * if an exception leaves the function early, it deletes those documents newest first. Keep, called
 * after the last store, stops that deletion.
 */
#include "minihost/app/ImportKicad.h"

#include "host/InputError.h"
#include "host/Rt_util.h"
#include "kicad/KicadBom.h"
#include "kicad/KicadProject.h"
#include "minihost/app/DocumentsFolder.h"

#include <set>

namespace minihost::app {

namespace {

constexpr std::string_view kSheetExtension = ".sch";

// The names of the folder, as the database compares them.
class TFolderNames {
public:
    TFolderNames(const ddb::DesignDatabase& database, std::string_view folder) {
        for (const ddb::DocumentInfo& document : database.ListDocuments(folder)) {
            taken_.insert(Rt_util::UpperCase(document.Name));
        }
    }

    bool Taken(std::string_view name) const { return taken_.contains(Rt_util::UpperCase(name)); }
    void Reserve(std::string_view name) { taken_.insert(Rt_util::UpperCase(name)); }

    // `wanted` (a name ending in ".sch"), or the first of "stem (2).sch", "stem (3).sch", ...
    // that is free; reserved.
    std::string Claim(const std::string& wanted) {
        std::string name = wanted;
        // Assumes `wanted` ends in ".sch", as KicadSheetDocumentName makes it; for example,
        // "amp.sch" gives the stem "amp".
        const std::string stem = wanted.substr(0, wanted.size() - kSheetExtension.size());
        // Starts at 2, so the first copy is " (2)". If "amp.sch" and "AMP (2).sch" are both taken,
        // the result is "amp (3).sch".
        for (int copy = 2; Taken(name); ++copy) {
            name = stem + " (" + std::to_string(copy) + ")" + std::string(kSheetExtension);
        }
        Reserve(name);
        return name;
    }

private:
    std::set<std::string> taken_;
};

// Removes what an import stored when it cannot finish, the sub-sheets before their owners.
class TStoredDocuments {
public:
    explicit TStoredDocuments(ddb::DesignDatabase& database) : database_(database) {}
    ~TStoredDocuments() {
        // Deleted in reverse order of storing, so each sub-sheet goes before the sheet that owns
        // it.
        for (auto id = ids_.rbegin(); id != ids_.rend(); ++id) {
            try {
                database_.DeleteDocument(*id);
            } catch (...) {
                // The failure that stopped the import is the one to report.
            }
        }
    }
    TStoredDocuments(const TStoredDocuments&) = delete;
    TStoredDocuments& operator=(const TStoredDocuments&) = delete;

    void Add(ddb::DocumentId id) { ids_.push_back(id); }
    // With the list empty, the destructor deletes nothing.
    void Keep() { ids_.clear(); }

private:
    ddb::DesignDatabase& database_;
    std::vector<ddb::DocumentId> ids_;
};

} // namespace

std::string KicadSheetDocumentName(std::string_view sheetName) {
    std::string name(sheetName.empty() ? std::string_view("sheet") : sheetName);
    for (char& c : name) {
        if (c == '\\' || c == '/' || c == ':' || c == '|' || c == '\0') {
            c = '_';
        }
    }
    return name + std::string(kSheetExtension);
}

TKicadImport ImportKicadProject(ddb::DesignDatabase& database, const std::filesystem::path& root,
                                std::string_view name) {
    const kicad::TKicadProject project = kicad::ReadKicadProject(root);
    kicad::TKicadBom bom = kicad::MakeKicadBom(project);
    const std::string folder(kDocumentsFolder);
    TFolderNames names(database, folder);
    // Checked before anything is stored, so a clash leaves the database unchanged. Reserving the
    // name afterwards keeps sub-sheets from taking it in any letter case.
    if (const auto taken = database.FindDocument(folder, name)) {
        throw TInputError("design database '" + database.Path() + "' already has a document " +
                          taken->Name + " in \"" + folder + "\"; choose another name with --as");
    }
    names.Reserve(name);

    // Every sheet's content starts with the header line. bom.lines[i + 1] is component i's line,
    // which requires one bill-of-materials line per component after the header. Each line ends in
    // CRLF.
    std::vector<std::string> contents(project.sheets.size(), bom.lines.front() + "\r\n");
    for (std::size_t i = 0; i < project.components.size(); ++i) {
        contents[project.components[i].sheet] += bom.lines[i + 1] + "\r\n";
    }
    TKicadImport imported;
    TStoredDocuments stored(database);
    std::vector<ddb::DocumentId> ids;
    // Requires each sheet's parent index to be lower than its own, so that ids[*sheet.parent] is
    // already stored. Only a sheet without a parent takes `name`.
    for (std::size_t i = 0; i < project.sheets.size(); ++i) {
        const kicad::TKicadSheet& sheet = project.sheets[i];
        const std::string document =
            sheet.parent ? names.Claim(KicadSheetDocumentName(sheet.name)) : std::string(name);
        const std::optional<ddb::DocumentId> owner =
            sheet.parent ? std::optional<ddb::DocumentId>(ids[*sheet.parent]) : std::nullopt;
        ids.push_back(database.PutDocument(folder, document, kSheetKind, owner, contents[i]));
        stored.Add(ids.back());
    }
    // Every store has succeeded at this point, so the documents are kept.
    stored.Keep();
    // The first stored sheet is taken as the root. The dereference relies on the document just
    // stored being there.
    imported.top = *database.GetDocument(ids.front());
    imported.sheets = ids.size();
    imported.components = project.components.size();
    imported.warnings = std::move(bom.warnings);
    return imported;
}

} // namespace minihost::app
