/*
 * Deletes the document an address names, refusing a missing one with an error that describes it.
 * The lookup and the deletion share one write transaction, so the document found is the one
 * removed; the user and confirm arguments are ignored.
 */
#include "host/Ddb_edit.h"

#include "minihost/ddb/Store.h"

#include <stdexcept>

namespace Ddb_edit {

void DDB_Delete(const Ddb_address::TDDBAddress& address, std::string_view /*user*/,
                bool /*confirm*/) {
    using namespace minihost::ddb;
    // Refuses, as TInputError, an address that has no text form.
    address.GetProperty_AsParameters();
    const auto& name = address.RealAddress.GetProperty_Name();
    auto db = store::Open(address.Database);
    Transaction transaction(db, true);
    const auto folder = store::FindFolder(db, address.Folder);
    // A missing folder is reported just as a missing document is.
    const auto id = folder ? store::FindDocument(db, *folder, name) : std::nullopt;
    if (!id) {
        throw std::runtime_error("cannot delete: there is no " +
                                 store::Describe(db, address.Folder, name));
    }
    Statement remove(db, "DELETE FROM documents WHERE id = ?1");
    remove.Bind(1, *id).Run();
    transaction.Commit();
}

} // namespace Ddb_edit
