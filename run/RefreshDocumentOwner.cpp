/*
 * Repopulates the owner binder of the current document's entity; when no entity is found, nothing
 * is refreshed.
 */
#include "run/RefreshDocumentOwner.h"

#include "host/Clientprocs.h"
#include "server/ClientRequests.h"

void RefreshDocumentOwner() {
    const std::uint32_t entity =
        Clientprocs::ClientApi_FindEntityByDataHandle(ClientRequest_GetCurrentDocumentHandle());
    if (entity != 0) {
        Clientprocs::ClientApi_RepopulateDocumentEntity(
            Clientprocs::ClientApi_GetDocumentOwnerBinder(entity), false);
    }
}
