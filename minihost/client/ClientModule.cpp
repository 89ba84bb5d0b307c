/*
 * Registers a router callback that answers the client's requests from the shared TClientState.
 * Each call locks the global memory block the router passes, dumps it, reads the request kind and
 * a handle from fixed offsets, and writes the reply into the same block before unlocking it.
 * RegisterClientModule initialises the router and registers only when no module of the client's
 * name exists yet. DeregisterClientModule looks the module handle up again by name.
 */
#include "minihost/client/ClientModule.h"

#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "host/Rt_types.h"
#include "minihost/client/ClientState.h"

#include <iterator>

namespace minihost {

namespace {

using namespace Rt_types;
using RouterProtocol::TClientRequest;
using RouterProtocol::TDocumentInfoValue;

// The document at a 0-based index of the client's list; nullptr past its ends.
const TClientDocument* DocumentAt(const std::list<TClientDocument>& documents, std::int32_t index) {
    // The sign test comes before the cast, so a negative index cannot wrap to a huge size_t and
    // pass; with three documents, index 3 gives nullptr and index 2 the last one.
    if (index < 0 || static_cast<std::size_t>(index) >= documents.size()) {
        return nullptr;
    }
    // std::next walks the list node by node, so the lookup takes time linear in the index.
    return &*std::next(documents.begin(), index);
}

// A missing document still gets a complete reply: an empty name and zero in every value, so
// nothing left in the block from the request is taken as an answer.
void ReplyDocumentInfo(void* block, const TClientDocument* document) {
    const auto write = [&](TDocumentInfoValue value, std::int32_t v) {
        WriteInt32(block, ValueOffset(value), v);
    };
    const bool found = document != nullptr;
    WriteMessageText(block, found ? document->name : "");
    write(TDocumentInfoValue::Id, found ? document->id : 0);
    write(TDocumentInfoValue::DataHandle,
          found ? static_cast<std::int32_t>(document->dataHandle) : 0);
    write(TDocumentInfoValue::Level, found ? document->level : 0);
    write(TDocumentInfoValue::Unused, 0);
    // Open is 1 only for a found document that is not a folder.
    write(TDocumentInfoValue::Open, found && document->kind != "Folder" ? 1 : 0);
}

// Answers one request in the locked block; false for a kind the client does not know.
bool Answer(void* block) {
    TClientState& state = TClientState::Instance();
    // The handle field is read once for every kind; FocusDocument takes it as a document id, the
    // window requests as a window.
    const std::uint32_t handle = ReadUInt32(block, kDocumentHandleOffset);
    switch (static_cast<TClientRequest>(ReadInt32(block, kKindOffset))) {
    case TClientRequest::GetWindowDocumentName: {
        const TClientDocument* document = state.FindByDocumentWindow(handle);
        WriteMessageText(block, document == nullptr ? "" : document->name);
        return true;
    }
    case TClientRequest::AfterFocus:
        WriteRequestValue(block, 0);
        return true;
    case TClientRequest::FocusDocument:
        // Focus gives false for an unknown id or for a folder, which the reply carries as 0.
        WriteRequestValue(block, state.Focus(static_cast<std::int32_t>(handle)) ? 1 : 0);
        return true;
    case TClientRequest::GetWindowServerName: {
        const TClientDocument* document = state.FindByDocumentWindow(handle);
        WriteMessageText(block,
                         document == nullptr ? "" : TClientState::ServerNameOf(document->kind));
        return true;
    }
    case TClientRequest::ShowMessage:
        state.ShowMessage(ReadRequestValue(block), ReadMessageText(block));
        WriteRequestValue(block, 0);
        return true;
    case TClientRequest::GetDocumentCount:
        WriteRequestValue(block, static_cast<std::int32_t>(state.Documents().size()));
        return true;
    case TClientRequest::GetDocumentInfo:
        ReplyDocumentInfo(block, DocumentAt(state.Documents(), ReadRequestValue(block)));
        return true;
    case TClientRequest::GetCurrentDocumentHandle: {
        const TClientDocument* current = state.Current();
        WriteRequestValue(block,
                          current == nullptr ? 0 : static_cast<std::int32_t>(current->dataHandle));
        return true;
    }
    }
    // Reached for any kind outside the cases, including values the cast produced that the enum
    // does not name; the block is left as it came.
    return false;
}

int ClientCallback(Windows::HGLOBAL handle) {
    void* block = Windows::GlobalLock(handle);
    if (block == nullptr) {
        // The block was never locked, so there is nothing to unlock.
        return RouterProtocol::kNotLockable;
    }
    DumpRouterMessage(block);
    const bool known = Answer(block);
    // Unlocking comes after Answer has written the reply and before the status is returned.
    Windows::GlobalUnlock(handle);
    return known ? RouterProtocol::kHandled : RouterProtocol::kNotHandled;
}

} // namespace

std::uint32_t RegisterClientModule() {
    // An existing registration is returned as it is, so a second call neither initialises the
    // router again nor registers twice.
    if (const std::uint32_t existing =
            Rt_route::DoRouter_GetModuleHandleFromModuleName(RouterProtocol::kClientModuleName);
        existing != 0) {
        return existing;
    }
    // Procedure addresses are set before Initialize and Initialize before registering, the order
    // these three calls are made in.
    Rt_route::SetAllRouterProcAddresses();
    Rt_route::DoRouter_Initialize();
    return Rt_route::DoRouter_RegisterModule(RouterProtocol::kClientModuleName, ClientCallback, 0);
}

void DeregisterClientModule() {
    // The handle is found again by name rather than kept from RegisterClientModule.
    Rt_route::DoRouter_DeRegisterModule(
        Rt_route::DoRouter_GetModuleHandleFromModuleName(RouterProtocol::kClientModuleName));
}

} // namespace minihost
