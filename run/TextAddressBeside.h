#pragma once

#include "host/Ddb_address.h"

#include <string_view>

/// The address of a new text document in the database and folder of the document that
/// `documentAddress` names, still carrying that document's name until the caller gives it
/// its own. Throws as TDDBAddress::Import_FromParameters does when the text is not an
/// address.
Ddb_address::TDDBAddress TextAddressBeside(std::string_view documentAddress);
