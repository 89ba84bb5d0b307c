/*
 * Sends requests to the host's client module through router message blocks and reads their
 * replies. Each request goes through Exchange, which creates a block owned by TMessageBlock and
 * locks it for the fill callback. It then unlocks the block so the router can send it, and locks
 * it again for the read callback. The block is destroyed when Exchange returns. A failed step
 * returns early and leaves the caller's reply at its default: 0, the empty text or zeroed document
 * info.
 */
#include "server/ClientRequests.h"

#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "host/Rt_types.h"
#include "server/ServerModule.h"

namespace {

using RouterProtocol::TClientRequest;

// Header of every request: the kind's code and the destination module handle, each at its fixed
// protocol offset.
void WriteRequest(void* block, TClientRequest kind, std::uint32_t destination) {
    Rt_types::WriteInt32(block, RouterProtocol::kKindOffset, RouterProtocol::Code(kind));
    Rt_types::WriteUInt32(block, RouterProtocol::kDestinationOffset, destination);
}

// The document handle goes to its own offset, and the value goes to the slot WriteRequestValue
// writes.
void WriteArguments(void* block, std::uint32_t handle, std::int32_t value) {
    Rt_types::WriteUInt32(block, RouterProtocol::kDocumentHandleOffset, handle);
    Rt_types::WriteRequestValue(block, value);
}

// The block of one exchange, destroyed however the exchange ends: a client that throws
// must not leave it behind in the router.
class TMessageBlock {
public:
    TMessageBlock() : handle_(CreateRouterMessage()) {}
    ~TMessageBlock() {
        // A handle of 0 means creation failed, so there is nothing to destroy.
        if (handle_ != 0) {
            Rt_route::DoRouter_DestroyMessage(handle_);
        }
    }
    TMessageBlock(const TMessageBlock&) = delete;
    TMessageBlock& operator=(const TMessageBlock&) = delete;

    Windows::HGLOBAL Handle() const { return handle_; }

private:
    Windows::HGLOBAL handle_;
};

// Sends a block filled by `fill`, then hands the locked reply to `read`. False when the
// block could not be had or locked.
template <class TFill, class TRead> bool Exchange(TFill fill, TRead read) {
    const TMessageBlock message;
    const Windows::HGLOBAL block = message.Handle();
    if (block == 0) {
        return false;
    }
    void* bytes = Windows::GlobalLock(block);
    if (bytes == nullptr) {
        return false;
    }
    fill(bytes);
    // The block is unlocked before sending and its pointer is taken again afterwards, since a
    // global block's pointer is valid only while it is locked.
    Windows::GlobalUnlock(block);
    Rt_route::DoRouter_SendMessage(block);
    bytes = Windows::GlobalLock(block);
    // A failed second lock skips read, so the reply stays at the value the caller set before.
    if (bytes == nullptr) {
        return false;
    }
    read(bytes);
    Windows::GlobalUnlock(block);
    return true;
}

} // namespace

Windows::HGLOBAL CreateRouterMessage() {
    if (ServerModule == nullptr) {
        return 0;
    }
    return Rt_route::DoRouter_CreateMessage(0, ServerModule->RouterHandle, 0);
}

std::int32_t SendRequest(TClientRequest kind, std::uint32_t destination, std::uint32_t handle,
                         std::int32_t value, std::string_view text) {
    std::int32_t reply = 0;
    Exchange(
        [&](void* block) {
            WriteRequest(block, kind, destination);
            WriteArguments(block, handle, value);
            Rt_types::WriteMessageText(block, text);
        },
        [&](const void* block) { reply = Rt_types::ReadRequestValue(block); });
    return reply;
}

std::string SendTextRequest(TClientRequest kind, std::uint32_t destination, std::uint32_t handle,
                            std::int32_t value, std::string_view text) {
    std::string reply;
    Exchange(
        [&](void* block) {
            WriteRequest(block, kind, destination);
            WriteArguments(block, handle, value);
            Rt_types::WriteMessageText(block, "");
            if (!text.empty()) {
                Rt_types::WriteMessageText(block, text);
            }
        },
        [&](const void* block) {
            Rt_types::DumpRouterMessage(block);
            reply = Rt_types::ReadMessageText(block);
        });
    return reply;
}

std::uint32_t GetClientModuleHandle() {
    return Rt_route::DoRouter_GetModuleHandleFromModuleName(RouterProtocol::kClientModuleName);
}

std::string ClientRequest_GetWindowDocumentName(Windows::HWND window) {
    // The window handle itself is sent in the document-handle field.
    return SendTextRequest(TClientRequest::GetWindowDocumentName, GetClientModuleHandle(), window,
                           0, "");
}

std::int32_t ClientRequest_AfterFocus() {
    return SendRequest(TClientRequest::AfterFocus, GetClientModuleHandle(), 0, 0, "");
}

std::int32_t ClientRequest_FocusDocument(std::int32_t documentId) {
    // The id is reinterpreted as unsigned to fill the handle field; -1 becomes 0xFFFFFFFF.
    return SendRequest(TClientRequest::FocusDocument, GetClientModuleHandle(),
                       static_cast<std::uint32_t>(documentId), 0, "");
}

std::string ClientRequest_GetWindowServerName(Windows::HWND window) {
    return SendTextRequest(TClientRequest::GetWindowServerName, GetClientModuleHandle(),
                           Windows::GetParent(window), 0, "");
}

std::int32_t ClientRequest_ShowMessage(std::int32_t level, std::string_view text) {
    // The level travels as the request value and the text as the message text; the handle field is
    // 0.
    return SendRequest(TClientRequest::ShowMessage, GetClientModuleHandle(), 0, level, text);
}

std::int32_t ClientRequest_GetDocumentCount() {
    return SendRequest(TClientRequest::GetDocumentCount, GetClientModuleHandle(), 0, 0, "");
}

TClientDocumentInfo ClientRequest_GetDocumentInfo(std::int32_t index) {
    // Value-initialised, so a failed exchange returns an empty text, zeroed values and a false
    // flag.
    TClientDocumentInfo info{};
    // Only kind, destination and the request value are written: the handle field stays as
    // created.
    const std::uint32_t client = GetClientModuleHandle();
    Exchange(
        [&](void* block) {
            WriteRequest(block, TClientRequest::GetDocumentInfo, client);
            Rt_types::WriteRequestValue(block, index);
        },
        [&](const void* block) {
            using RouterProtocol::TDocumentInfoValue;
            const auto read = [&](TDocumentInfoValue value) {
                return Rt_types::ReadInt32(block, RouterProtocol::ValueOffset(value));
            };
            info.text = Rt_types::ReadMessageText(block);
            // The four values are read in the order Id, DataHandle, Level, Unused, the order the
            // struct documents.
            info.values = {read(TDocumentInfoValue::Id), read(TDocumentInfoValue::DataHandle),
                           read(TDocumentInfoValue::Level), read(TDocumentInfoValue::Unused)};
            // Any non-zero open value reads as true.
            info.flag = read(TDocumentInfoValue::Open) != 0;
        });
    return info;
}

std::uint32_t ClientRequest_GetCurrentDocumentHandle() {
    // The signed reply is reinterpreted as unsigned; a failed exchange gives 0.
    return static_cast<std::uint32_t>(
        SendRequest(TClientRequest::GetCurrentDocumentHandle, GetClientModuleHandle(), 0, 0, ""));
}
