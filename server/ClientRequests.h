#pragma once

#include "host/Windows.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// Requests to the host's client module ("Client") through router message blocks. Each is
/// sent on behalf of `ServerModule`; without it, or without a block that can be created and
/// locked, a request yields 0 or the empty text and nothing is reported.

/// A new message block stamped with the server module as sender; 0 without a server module.
Windows::HGLOBAL CreateRouterMessage();

/// Sends a request (kind, destination, handle at 54, value 1, text) and yields the reply's
/// value 1. The text is always written, the empty text included, cut to 255 characters.
std::int32_t SendRequest(std::int32_t kind, std::uint32_t destination, std::uint32_t handle,
                         std::int32_t value, std::string_view text);

/// Sends a request as `SendRequest` does and yields the reply's message text (at most 255
/// characters). The block's message text is cleared first and an empty text not written.
std::string SendTextRequest(std::int32_t kind, std::uint32_t destination, std::uint32_t handle,
                            std::int32_t value, std::string_view text);

/// The client module's handle, asked of the router anew every time.
std::uint32_t GetClientModuleHandle();

/// The name of the document shown in a host window (1000).
std::string ClientRequest_GetWindowDocumentName(Windows::HWND window);
/// Tells the client that focusing is done (1020).
std::int32_t ClientRequest_AfterFocus();
/// Brings a document to the front (1030).
std::int32_t ClientRequest_FocusDocument(std::int32_t documentId);
/// The name of the server that owns the document in the window's parent window (1080).
std::string ClientRequest_GetWindowServerName(Windows::HWND window);
/// Shows a message at a level (1120).
std::int32_t ClientRequest_ShowMessage(std::int32_t level, std::string_view text);
/// How many documents the client lists (1300).
std::int32_t ClientRequest_GetDocumentCount();

/// One document of the client's list, as request 1310 answers.
struct TClientDocumentInfo {
    std::string text;                   ///< the document's file name
    std::array<std::int32_t, 4> values; ///< id, handle, level, and a value kept unused
    bool flag = false;                  ///< value 5, non-zero is true
};

/// The document at a 0-based index of the client's list (1310).
TClientDocumentInfo ClientRequest_GetDocumentInfo(std::int32_t index);
/// The data handle of the current document (1460).
std::uint32_t ClientRequest_GetCurrentDocumentHandle();
