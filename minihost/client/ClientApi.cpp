/*
 * Implements the client procedures and TDocumentEntity::Load over the host's TClientState
 * singleton, with entity and owner lookups by handle and repopulating an owner. Unknown handles
 * give 0 or empty fields rather than failing.
 */
#include "host/Clientclass.h"
#include "host/Clientprocs.h"
#include "minihost/client/ClientState.h"

namespace Clientprocs {

std::uint32_t ClientApi_FindEntityByDataHandle(std::uint32_t dataHandle) {
    const auto* document = minihost::TClientState::Instance().FindByDataHandle(dataHandle);
    return document == nullptr ? 0 : document->entity;
}

std::uint32_t ClientApi_GetDocumentOwnerBinder(std::uint32_t entity) {
    const auto* document = minihost::TClientState::Instance().FindByEntity(entity);
    return document == nullptr ? 0 : document->ownerEntity;
}

// The expand flag is ignored; only the owner is repopulated.
void ClientApi_RepopulateDocumentEntity(std::uint32_t owner, bool /*expand*/) {
    minihost::TClientState::Instance().Repopulate(owner);
}

} // namespace Clientprocs

namespace Clientclass {

void TDocumentEntity::Load(bool refresh) {
    minihost::TClientState& state = minihost::TClientState::Instance();
    // Refreshing first makes the lookup below see the repopulated state.
    if (refresh) {
        state.Repopulate(OwnHandle);
    }
    const minihost::TClientDocument* document = state.FindByEntity(OwnHandle);
    DocumentKind = document == nullptr ? "" : document->kind;
    FullAddress = document == nullptr ? "" : document->address;
    OwnerHandle = document == nullptr ? 0 : document->ownerEntity;
}

} // namespace Clientclass
