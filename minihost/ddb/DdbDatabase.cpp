/*
 * Provides the host's time-stamp and existence functions over the design database. It gives the
 * current time as milliseconds since the Unix epoch and renders a stamp as local date and time
 * with milliseconds. It also checks whether the document named by an address text exists, by
 * parsing the address, opening its file and looking up the folder and then the document inside one
 * read transaction.
 */
#include "host/Ddb_database.h"

#include "host/Ddb_address.h"
#include "minihost/ddb/Store.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace Ddb_database {

TTimeStamp DDB_Now() {
    using namespace std::chrono;
    // The system clock follows wall time, so two successive stamps can go backwards when the clock
    // is set.
    return {duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()};
}

std::string DDB_PackTimeStampToString(TTimeStamp stamp) {
    // Floor division keeps the milliseconds in 0..999 for stamps before 1970 as well.
    auto seconds = stamp.milliseconds / 1000;
    auto millis = stamp.milliseconds % 1000;
    // Example: a stamp of -1 gives seconds 0 and millis -1 here, which becomes second -1 with
    // millis 999.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    tzset(); // localtime_r need not notice a changed TZ by itself
    // The conversion fails when the seconds are outside what the platform's calendar can hold, and
    // that is raised rather than printing unset fields.
    if (localtime_r(&time, &local) == nullptr) {
        throw std::runtime_error("time stamp " + std::to_string(stamp.milliseconds) +
                                 " has no local time");
    }
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions; every field is zero-padded
    // to a fixed width.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d.%02d.%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

bool DDB_ObjectExistSpecific(std::string_view addressText) {
    Ddb_address::TDDBAddress address;
    address.Import_FromParameters(addressText);
    auto db = minihost::ddb::store::Open(address.Database);
    minihost::ddb::Transaction transaction(db, false);
    const auto folder = minihost::ddb::store::FindFolder(db, address.Folder);
    // A missing folder gives false without any document lookup; both lookups see one version of
    // the file.
    return folder &&
           minihost::ddb::store::FindDocument(db, *folder, address.RealAddress.GetProperty_Name());
}

} // namespace Ddb_database
