#pragma once

#include "host/Ddb_address.h"
#include "host/InputError.h"

#include <string_view>

/// Design-database edits.
namespace Ddb_edit {

/// Removes the document the address names, on behalf of `user`; `confirm` asks the user
/// first (the stand-in host never asks). Throws std::runtime_error with the database's
/// message when the document does not exist or the database cannot be written, and
/// TInputError when the address has no text form.
void DDB_Delete(const Ddb_address::TDDBAddress& address, std::string_view user, bool confirm);

} // namespace Ddb_edit
