#pragma once

#include "host/Ddb_address.h"

#include <string>
#include <string_view>

/// The base name of a temporary bill of materials for the sheet `sheetName`, asked for at
/// `timeStamp` (as DDB_PackTimeStampToString writes it): "VxParts", the time stamp, "_" and
/// the sheet's name without its extension, cut to 255 characters, then with every "/" made
/// "_" and every "." dropped, so that the server's extensions are the only ones.
std::string TemporaryBomName(std::string_view sheetName, std::string_view timeStamp);

/// The bill of materials that the schematic server writes for a run, and the companions it
/// writes beside it (extensions "bom" and "tng"): text documents in the top sheet's folder
/// that the run reads once and deletes.
class TTemporaryBom {
public:
    /// Names it after the top sheet and the time now, in the database and folder of
    /// `topSheet`, a text address beside the top sheet (TextAddressBeside).
    explicit TTemporaryBom(const Ddb_address::TDDBAddress& topSheet);

    /// Has the schematic server of the current editor write it; it is written when this
    /// returns. Throws when the request cannot be addressed.
    void Generate();

    /// The address text of the bill of materials the server wrote (extension "csv").
    std::string Address() const;

    /// Deletes it and its companions, each that exists. Throws on a database failure; what
    /// was not deleted then stays pending.
    void Delete();

    /// True from the moment it was asked for until it is deleted: what a run that failed
    /// still has to delete.
    bool Pending() const { return requested_ && !deleted_; }

private:
    Ddb_address::TDDBAddress WithExtension(std::string_view extension) const;

    Ddb_address::TDDBAddress address_; ///< named with the base name, without extension
    bool requested_ = false;
    bool deleted_ = false;
};
