#include "server/ClientRequests.h"

#include "host/Rt_route.h"
#include "host/Rt_types.h"
#include "server/ServerModule.h"

namespace {

constexpr std::int32_t kGetWindowDocumentName = 1000;
constexpr std::int32_t kAfterFocus = 1020;
constexpr std::int32_t kFocusDocument = 1030;
constexpr std::int32_t kGetWindowServerName = 1080;
constexpr std::int32_t kShowMessage = 1120;
constexpr std::int32_t kGetDocumentCount = 1300;
constexpr std::int32_t kGetDocumentInfo = 1310;
constexpr std::int32_t kGetCurrentDocumentHandle = 1460;

constexpr std::size_t kShortText = 255;

void WriteRequest(void* block, std::int32_t kind, std::uint32_t destination) {
    Rt_types::WriteInt32(block, Rt_types::kKindOffset, kind);
    Rt_types::WriteUInt32(block, Rt_types::kDestinationOffset, destination);
}

std::string ReplyText(const void* block) {
    return Rt_types::ReadText(block, Rt_types::kTextOffset, kShortText);
}

// Sends a block filled by `fill`, then hands the locked reply to `read`; the block is
// destroyed in every case. False when the block could not be had or locked.
template <class TFill, class TRead> bool Exchange(TFill fill, TRead read) {
    const Windows::HGLOBAL block = CreateRouterMessage();
    if (block == 0) {
        return false;
    }
    void* bytes = Windows::GlobalLock(block);
    if (bytes == nullptr) {
        Rt_route::DoRouter_DestroyMessage(block);
        return false;
    }
    fill(bytes);
    Windows::GlobalUnlock(block);
    Rt_route::DoRouter_SendMessage(block);
    bytes = Windows::GlobalLock(block);
    const bool locked = bytes != nullptr;
    if (locked) {
        read(bytes);
        Windows::GlobalUnlock(block);
    }
    Rt_route::DoRouter_DestroyMessage(block);
    return locked;
}

} // namespace

Windows::HGLOBAL CreateRouterMessage() {
    if (ServerModule == nullptr) {
        return 0;
    }
    return Rt_route::DoRouter_CreateMessage(0, ServerModule->RouterHandle, 0);
}

std::int32_t SendRequest(std::int32_t kind, std::uint32_t destination, std::uint32_t handle,
                         std::int32_t value, std::string_view text) {
    std::int32_t reply = 0;
    Exchange(
        [&](void* block) {
            WriteRequest(block, kind, destination);
            Rt_types::WriteUInt32(block, Rt_types::kDocumentHandleOffset, handle);
            Rt_types::WriteInt32(block, Rt_types::ValueOffset(1), value);
            Rt_types::WriteText(block, Rt_types::kTextOffset, kShortText + 1, text);
        },
        [&](const void* block) { reply = Rt_types::ReadInt32(block, Rt_types::ValueOffset(1)); });
    return reply;
}

std::string SendTextRequest(std::int32_t kind, std::uint32_t destination, std::uint32_t handle,
                            std::int32_t value, std::string_view text) {
    std::string reply;
    Exchange(
        [&](void* block) {
            WriteRequest(block, kind, destination);
            Rt_types::WriteUInt32(block, Rt_types::kDocumentHandleOffset, handle);
            Rt_types::WriteInt32(block, Rt_types::ValueOffset(1), value);
            Rt_types::WriteText(block, Rt_types::kTextOffset, kShortText + 1, "");
            if (!text.empty()) {
                Rt_types::WriteText(block, Rt_types::kTextOffset, kShortText + 1, text);
            }
        },
        [&](const void* block) {
            Rt_types::DumpRouterMessage(block);
            reply = ReplyText(block);
        });
    return reply;
}

std::uint32_t GetClientModuleHandle() {
    return Rt_route::DoRouter_GetModuleHandleFromModuleName("Client");
}

std::string ClientRequest_GetWindowDocumentName(Windows::HWND window) {
    return SendTextRequest(kGetWindowDocumentName, GetClientModuleHandle(), window, 0, "");
}

std::int32_t ClientRequest_AfterFocus() {
    return SendRequest(kAfterFocus, GetClientModuleHandle(), 0, 0, "");
}

std::int32_t ClientRequest_FocusDocument(std::int32_t documentId) {
    return SendRequest(kFocusDocument, GetClientModuleHandle(),
                       static_cast<std::uint32_t>(documentId), 0, "");
}

std::string ClientRequest_GetWindowServerName(Windows::HWND window) {
    return SendTextRequest(kGetWindowServerName, GetClientModuleHandle(),
                           Windows::GetParent(window), 0, "");
}

std::int32_t ClientRequest_ShowMessage(std::int32_t level, std::string_view text) {
    return SendRequest(kShowMessage, GetClientModuleHandle(), 0, level, text);
}

std::int32_t ClientRequest_GetDocumentCount() {
    return SendRequest(kGetDocumentCount, GetClientModuleHandle(), 0, 0, "");
}

TClientDocumentInfo ClientRequest_GetDocumentInfo(std::int32_t index) {
    TClientDocumentInfo info{};
    // Only kind, destination and value 1 are written: the handle field stays as created.
    const std::uint32_t client = GetClientModuleHandle();
    Exchange(
        [&](void* block) {
            WriteRequest(block, kGetDocumentInfo, client);
            Rt_types::WriteInt32(block, Rt_types::ValueOffset(1), index);
        },
        [&](const void* block) {
            info.text = ReplyText(block);
            for (int i = 0; i < 4; ++i) {
                info.values[static_cast<std::size_t>(i)] =
                    Rt_types::ReadInt32(block, Rt_types::ValueOffset(i + 1));
            }
            info.flag = Rt_types::ReadInt32(block, Rt_types::ValueOffset(5)) != 0;
        });
    return info;
}

std::uint32_t ClientRequest_GetCurrentDocumentHandle() {
    return static_cast<std::uint32_t>(
        SendRequest(kGetCurrentDocumentHandle, GetClientModuleHandle(), 0, 0, ""));
}
