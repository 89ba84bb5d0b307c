#pragma once

#include <cstddef>
#include <cstdint>

/// The router protocol that the host, its client module and the server modules speak: the
/// modules' names, the kinds of message they send each other, the result codes of a delivery
/// and the layout of the message block, each number of it written once.
namespace RouterProtocol {

/// The name the host's client module is registered under.
inline constexpr const char* kClientModuleName = "Client";
/// The name the parts-list server module is registered under.
inline constexpr const char* kServerModuleName = "VxPartsListServer";

/// What a module asks of the client module; the reply comes back in the same block.
enum class TClientRequest : std::int32_t {
    GetWindowDocumentName = 1000,    ///< handle: a document window; reply text: its document
    AfterFocus = 1020,               ///< focusing is done; reply value: 0
    FocusDocument = 1030,            ///< handle: a document id; reply value: 1 focused, 0 not
    GetWindowServerName = 1080,      ///< handle: a document window; reply text: its server
    ShowMessage = 1120,              ///< value: the level; text: the message; reply value: 0
    GetDocumentCount = 1300,         ///< reply value: how many documents the client lists
    GetDocumentInfo = 1310,          ///< value: a 0-based index; reply: see TDocumentInfoValue
    GetCurrentDocumentHandle = 1460, ///< reply value: the current document's data handle
};

/// What the host sends to a server module.
enum class TServerMessage : std::int32_t {
    Launch = 2040, ///< starts one of the server's commands
};

/// The value a kind has in the block's kind field.
constexpr std::int32_t Code(TClientRequest kind) {
    return static_cast<std::int32_t>(kind);
}
constexpr std::int32_t Code(TServerMessage kind) {
    return static_cast<std::int32_t>(kind);
}

/// What a module's callback, and so the router's send, returns for a block.
enum TRouterResult : int {
    kHandled = 0,     ///< the module answered; its reply is in the block
    kNotLockable = 3, ///< the block could not be locked
    kFiltered = 4,    ///< the module let the message go by
    kNotHandled = 6,  ///< no such module, or it does not know or refuses the kind
};

inline constexpr std::size_t kKindOffset = 4;            ///< message kind, 32-bit signed
inline constexpr std::size_t kSenderOffset = 8;          ///< sending module, set by the router
inline constexpr std::size_t kDocumentHandleOffset = 54; ///< document or argument handle
inline constexpr std::size_t kDestinationOffset = 58;    ///< destination module handle
inline constexpr std::size_t kValuesOffset = 128;        ///< the values, 32-bit signed each
inline constexpr std::size_t kValueSize = 4;             ///< bytes of each value
inline constexpr int kValueCount = 6;                    ///< values 1 to 6
inline constexpr std::size_t kTextOffset = 212;          ///< zero-terminated message text
inline constexpr std::size_t kTextCapacity = 257;        ///< bytes of the message text
/// Zero-terminated parameter text, right after the message text.
inline constexpr std::size_t kParametersOffset = kTextOffset + kTextCapacity;
inline constexpr std::size_t kParametersCapacity = 4096; ///< bytes of the parameter text
/// Bytes of a block: the fixed fields and the parameter text.
inline constexpr std::size_t kMessageBlockSize = kParametersOffset + kParametersCapacity;

/// The most characters a request's or reply's message text carries: longer texts are cut,
/// and a text without its terminator is read no further.
inline constexpr std::size_t kShortTextLength = 255;

/// The value a request carries its argument in and its reply comes back in.
inline constexpr int kRequestValue = 1;

/// Where the reply to GetDocumentInfo puts the document's values; all are 0 for an index
/// the list does not have.
enum class TDocumentInfoValue : int {
    Id = 1,         ///< what FocusDocument takes
    DataHandle = 2, ///< what GetCurrentDocumentHandle answers
    Level = 3,      ///< depth in the tree; folders are 0
    Unused = 4,     ///< always 0
    Open = 5,       ///< non-zero for an open document, 0 for a folder
};

/// Offset of value `index` (1 to kValueCount).
constexpr std::size_t ValueOffset(int index) {
    return kValuesOffset + kValueSize * static_cast<std::size_t>(index - 1);
}
constexpr std::size_t ValueOffset(TDocumentInfoValue value) {
    return ValueOffset(static_cast<int>(value));
}

static_assert(ValueOffset(kValueCount) + kValueSize <= kTextOffset, "the values overlap the text");

} // namespace RouterProtocol
