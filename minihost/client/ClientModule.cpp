#include "minihost/client/ClientModule.h"

#include "host/Rt_route.h"
#include "host/Rt_types.h"
#include "minihost/client/ClientState.h"

namespace minihost {

namespace {

using namespace Rt_types;

constexpr int kHandled = 0;
constexpr int kNotLockable = 3;
constexpr int kNotHandled = 6;

constexpr std::size_t kShortText = 255;

void Reply(void* block, std::int32_t value) {
    WriteInt32(block, ValueOffset(1), value);
}

void ReplyText(void* block, std::string_view text) {
    WriteText(block, kTextOffset, kShortText + 1, text.substr(0, kShortText));
}

// Answers one request in the locked block; false for a kind the client does not know.
bool Answer(void* block) {
    TClientState& state = TClientState::Instance();
    const std::uint32_t handle = ReadUInt32(block, kDocumentHandleOffset);
    switch (ReadInt32(block, kKindOffset)) {
    case 1000: { // the document shown in a window
        const TClientDocument* document = state.FindByDocumentWindow(handle);
        ReplyText(block, document == nullptr ? "" : document->name);
        return true;
    }
    case 1020: // focusing is done
        Reply(block, 0);
        return true;
    case 1030: // focus a document by id
        Reply(block, state.Focus(static_cast<std::int32_t>(handle)) ? 1 : 0);
        return true;
    case 1080: { // the server of the document in a window
        const TClientDocument* document = state.FindByDocumentWindow(handle);
        ReplyText(block, document == nullptr ? "" : TClientState::ServerNameOf(document->kind));
        return true;
    }
    case 1120: // show a message
        state.ShowMessage(ReadInt32(block, ValueOffset(1)),
                          ReadText(block, kTextOffset, kShortText));
        Reply(block, 0);
        return true;
    case 1300: // how many documents
        Reply(block, static_cast<std::int32_t>(state.Documents().size()));
        return true;
    case 1310: { // one document of the list
        const std::int32_t index = ReadInt32(block, ValueOffset(1));
        const auto& documents = state.Documents();
        if (index < 0 || static_cast<std::size_t>(index) >= documents.size()) {
            ReplyText(block, "");
            for (int i = 1; i <= 5; ++i) {
                WriteInt32(block, ValueOffset(i), 0);
            }
            return true;
        }
        const TClientDocument& d = documents[static_cast<std::size_t>(index)];
        ReplyText(block, d.name);
        WriteInt32(block, ValueOffset(1), d.id);
        WriteUInt32(block, ValueOffset(2), d.dataHandle);
        WriteInt32(block, ValueOffset(3), d.level);
        WriteInt32(block, ValueOffset(4), 0);
        WriteInt32(block, ValueOffset(5), d.kind == "Folder" ? 0 : 1); // documents are open
        return true;
    }
    case 1460: { // the current document
        const TClientDocument* current = state.Current();
        Reply(block, current == nullptr ? 0 : static_cast<std::int32_t>(current->dataHandle));
        return true;
    }
    default:
        return false;
    }
}

int ClientCallback(Windows::HGLOBAL handle) {
    void* block = Windows::GlobalLock(handle);
    if (block == nullptr) {
        return kNotLockable;
    }
    DumpRouterMessage(block);
    const bool known = Answer(block);
    Windows::GlobalUnlock(handle);
    return known ? kHandled : kNotHandled;
}

} // namespace

std::uint32_t RegisterClientModule() {
    if (const std::uint32_t existing =
            Rt_route::DoRouter_GetModuleHandleFromModuleName(kClientModuleName);
        existing != 0) {
        return existing;
    }
    Rt_route::SetAllRouterProcAddresses();
    Rt_route::DoRouter_Initialize();
    return Rt_route::DoRouter_RegisterModule(kClientModuleName, ClientCallback, 0);
}

void DeregisterClientModule() {
    Rt_route::DoRouter_DeRegisterModule(
        Rt_route::DoRouter_GetModuleHandleFromModuleName(kClientModuleName));
}

} // namespace minihost
