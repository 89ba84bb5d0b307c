#pragma once

#include "host/RouterProtocol.h"
#include "host/Windows.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// Requests to the host's client module (RouterProtocol::kClientModuleName) through router
/// message blocks. Each is sent on behalf of `ServerModule`; without it, or without a block
/// that can be created and locked, a request yields 0 or the empty text and nothing is
/// reported.

/// A new message block stamped with the server module as sender; 0 without a server module.
Windows::HGLOBAL CreateRouterMessage();

/// Sends a request (kind, destination, document handle, request value, message text) and
/// yields the reply's request value. The text is always written, the empty text included, cut
/// to RouterProtocol::kShortTextLength characters.
std::int32_t SendRequest(RouterProtocol::TClientRequest kind, std::uint32_t destination,
                         std::uint32_t handle, std::int32_t value, std::string_view text);

/// Sends a request as `SendRequest` does and yields the reply's message text (at most
/// RouterProtocol::kShortTextLength characters). The block's message text is cleared first
/// and an empty text not written.
std::string SendTextRequest(RouterProtocol::TClientRequest kind, std::uint32_t destination,
                            std::uint32_t handle, std::int32_t value, std::string_view text);

/// The client module's handle, asked of the router anew every time.
std::uint32_t GetClientModuleHandle();

/// The name of the document shown in a host window.
std::string ClientRequest_GetWindowDocumentName(Windows::HWND window);
/// Tells the client that focusing is done.
std::int32_t ClientRequest_AfterFocus();
/// Brings a document to the front.
std::int32_t ClientRequest_FocusDocument(std::int32_t documentId);
/// The name of the server that owns the document in the window's parent window.
std::string ClientRequest_GetWindowServerName(Windows::HWND window);
/// Shows a message at a level.
std::int32_t ClientRequest_ShowMessage(std::int32_t level, std::string_view text);
/// How many documents the client lists.
std::int32_t ClientRequest_GetDocumentCount();

/// One document of the client's list, as GetDocumentInfo answers.
struct TClientDocumentInfo {
    std::string text;                   ///< the document's file name
    std::array<std::int32_t, 4> values; ///< id, handle, level, and a value kept unused
    bool flag = false;                  ///< the open value, non-zero is true
};

/// The document at a 0-based index of the client's list.
TClientDocumentInfo ClientRequest_GetDocumentInfo(std::int32_t index);
/// The data handle of the current document.
std::uint32_t ClientRequest_GetCurrentDocumentHandle();
