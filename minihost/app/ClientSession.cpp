/*
 * Opens one sheet in the client for the length of a session. TRegistration registers the client
 * module and resets the client state, and when destroyed it resets the state and then deregisters
 * the module. Open opens the sheet's folder and focuses the first listed document that matches the
 * sheet's folder and name.
 */
#include "minihost/app/ClientSession.h"

#include "minihost/client/ClientModule.h"

#include <stdexcept>

namespace minihost::app {

TClientSession::TRegistration::TRegistration() : module(RegisterClientModule()) {
    // The reset comes after registering, so the session starts from a closed client.
    TClientState::Instance().Reset();
}

TClientSession::TRegistration::~TRegistration() {
    // The state is reset before the module is deregistered, the constructor's order reversed.
    TClientState::Instance().Reset();
    DeregisterClientModule();
}

TClientSession::TClientSession(const ddb::DesignDatabase& database, const ddb::DocumentInfo& sheet)
    : hold_(database), sheet_(Open(database, sheet)) {}

const TClientDocument& TClientSession::Open(const ddb::DesignDatabase& database,
                                            const ddb::DocumentInfo& sheet) {
    TClientState& state = TClientState::Instance();
    state.OpenFolder(database.Path(), sheet.Folder);
    for (const TClientDocument& document : state.Documents()) {
        // A match only counts when Focus accepts it; if the focus fails, the search goes on to the
        // next match.
        if (document.kind != "Folder" && document.folder == sheet.Folder &&
            document.name == sheet.Name && state.Focus(document.id)) {
            return document;
        }
    }
    throw std::runtime_error("the client does not list the sheet " + sheet.Name);
}

} // namespace minihost::app
