#pragma once

#include "host/InputError.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Design-database services.
namespace Ddb_database {

/// A point in time: milliseconds since 1970-01-01 00:00 UTC.
struct TTimeStamp {
    std::int64_t milliseconds = 0;
};

TTimeStamp DDB_Now();

/// The time stamp as local-time text "YYYY/MM/DD hh.mm.ss.mmm" (it holds "/" and ".", and
/// no ":" or "\").
std::string DDB_PackTimeStampToString(TTimeStamp stamp);

/// True when the document that the address text names exists (looked up by folder and
/// name; a missing folder gives false). Throws std::runtime_error with the database's
/// message when the database cannot be read, and TInputError when the text is
/// not an address.
bool DDB_ObjectExistSpecific(std::string_view addressText);

} // namespace Ddb_database
