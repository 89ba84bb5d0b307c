/*
 * Stores one sheet file as a schematic document. The bytes are turned into sheet content first.
 * Next, any owner named by `under` is looked up, must be a sheet, and supplies the folder. A name
 * clash is then checked, and only after all of that is the document written, so a refusal at any
 * step stores nothing.
 */
#include "minihost/app/ImportSheet.h"

#include "host/InputError.h"
#include "minihost/app/DocumentsFolder.h"
#include "minihost/app/SheetFile.h"

namespace minihost::app {

ddb::DocumentInfo ImportSheet(ddb::DesignDatabase& database, std::string_view bytes,
                              std::string_view fileName, std::string_view name,
                              const std::optional<std::string>& under) {
    const std::string content = SheetContent(bytes, fileName);
    std::string folder(kDocumentsFolder);
    std::optional<ddb::DocumentId> owner;
    if (under) {
        const ddb::DocumentInfo parent = FindNamedDocument(database, *under);
        if (parent.Kind != kSheetKind) {
            throw TInputError(parent.Name + " is a document of kind " + parent.Kind +
                              ", not a schematic sheet: only a sheet has sub-sheets");
        }
        // A sub-sheet lives in its owner's folder, not in kDocumentsFolder.
        folder = parent.Folder;
        owner = parent.Id;
    }
    if (const auto taken = database.FindDocument(folder, name)) {
        throw TInputError("design database '" + database.Path() + "' already has a document " +
                          taken->Name + " in \"" + folder + "\"; choose another name with --as");
    }
    const ddb::DocumentId id = database.PutDocument(folder, name, kSheetKind, owner, content);
    // Read back without a check, since the id was just stored.
    return *database.GetDocument(id);
}

} // namespace minihost::app
