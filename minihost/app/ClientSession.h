#pragma once

#include "minihost/client/ClientState.h"
#include "minihost/ddb/DatabaseHold.h"
#include "minihost/ddb/DesignDatabase.h"

#include <cstdint>

namespace minihost::app {

/// The host's client while it lives: the client module registered with the router, the
/// folder of one sheet open and that sheet the current document of its schematic editor, and
/// the design database held open (DatabaseHold).
/// Afterwards the client is closed and its module deregistered.
class TClientSession {
public:
    /// Starts from a closed client. Throws std::runtime_error when the folder cannot be read
    /// or the client does not list the sheet.
    TClientSession(const ddb::DesignDatabase& database, const ddb::DocumentInfo& sheet);

    /// The client module's handle.
    std::uint32_t Module() const { return registration_.module; }
    /// The sheet as the client lists it.
    const TClientDocument& Sheet() const { return sheet_; }

private:
    class TRegistration {
    public:
        TRegistration();
        ~TRegistration();
        TRegistration(const TRegistration&) = delete;
        TRegistration& operator=(const TRegistration&) = delete;

        const std::uint32_t module;
    };

    static const TClientDocument& Open(const ddb::DesignDatabase& database,
                                       const ddb::DocumentInfo& sheet);

    // Open for the whole session: the run's many short database calls then share one
    // write-ahead log instead of copying it into the file at the end of each.
    ddb::DatabaseHold hold_;
    TRegistration registration_; // before sheet_, so that it also ends what a failed Open began
    const TClientDocument& sheet_;
};

} // namespace minihost::app
