#pragma once

#include <cstdint>

/// The host client's procedures over its document entities.
namespace Clientprocs {

/// The entity of the document with that data handle (the handle that client requests give
/// for documents); 0 when there is none.
std::uint32_t ClientApi_FindEntityByDataHandle(std::uint32_t dataHandle);
/// The entity that owns the given one; 0 when there is none.
std::uint32_t ClientApi_GetDocumentOwnerBinder(std::uint32_t entity);
/// Makes the client re-read the owner's documents from the design database, so that new
/// documents beside it show.
void ClientApi_RepopulateDocumentEntity(std::uint32_t owner, bool expand);

} // namespace Clientprocs
