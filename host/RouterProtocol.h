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

/// What the host sends to a server module. The kinds named by their number reach a document
/// form or a derived module; the server frame passes them on without knowing more of them.
enum class TServerMessage : std::int32_t {
    CreateDocumentForm = 2000,  ///< text: a document kind; value 1: the parent window
    DestroyDocumentForm = 2005, ///< handle: the form's document
    Message2010 = 2010,         ///< reply value 1: what the document's form answers
    Message2020 = 2020,         ///< value 1 to the document's form; reply text: its answer
    FitDocumentForm = 2030,     ///< fits the document's form to its parent window
    Launch = 2040,              ///< starts one of the server's commands
    TextQuery = 2050,           ///< text: the query; reply text: the module's answer
    Message2060 = 2060,         ///< to the document's form
    Message2070 = 2070,         ///< text to the document's form; reply value 1: 1 when taken
    Message2075 = 2075,         ///< to the document's form
    Message2080 = 2080,         ///< reply value 1: the document form's flag
    Message2090 = 2090,         ///< value 1 to the document's form
    Message2100 = 2100,         ///< text to the module
    Message2110 = 2110,         ///< text to the module
    Message2120 = 2120,         ///< reply value 1: the document form's state, top bit clear
    ApplyLock = 2130,           ///< text: "lock|request|..."; values 1 and 2: value and flag
    QueryLock = 2133,           ///< text: "lock|request|..."; reply value 3: the lock's answer
    Message2135 = 2135,         ///< acknowledged, nothing done
    Message2140 = 2140,         ///< acknowledged, nothing done
    EmergencyShutDown = 2150,   ///< the host is going down at once
    Message4200 = 4200,         ///< refused by default
    CommandState = 4210,        ///< text: a command; value 1: the action (see the command table)
};

/// Kinds of the client's side of the protocol that reach a server module too. The server frame
/// answers each through an operation of its own, without acting: the Refused kinds with
/// kNotHandled, the Acknowledged kinds with kHandled; a derived module may take them over.
enum class TClientSideMessage : std::int32_t {
    Refused1000 = 1000,
    Refused1010 = 1010,
    Refused1020 = 1020,
    Refused1030 = 1030,
    Refused1035 = 1035,
    Refused1040 = 1040,
    Refused1050 = 1050,
    Refused1060 = 1060,
    Refused1070 = 1070,
    Refused1075 = 1075,
    Refused1080 = 1080,
    Refused1300 = 1300,
    Refused1310 = 1310,
    Refused1350 = 1350,
    Acknowledged1440 = 1440,
    Refused1450 = 1450,
    Refused1460 = 1460,
    Acknowledged1470 = 1470,
    Acknowledged1480 = 1480,
    Acknowledged1490 = 1490,
    Acknowledged1500 = 1500,
    Acknowledged1510 = 1510,
    Refused1520 = 1520,
    Refused3162 = 3162,
    Refused3163 = 3163,
};

/// The value a kind has in the block's kind field.
constexpr std::int32_t Code(TClientRequest kind) {
    return static_cast<std::int32_t>(kind);
}
constexpr std::int32_t Code(TServerMessage kind) {
    return static_cast<std::int32_t>(kind);
}
constexpr std::int32_t Code(TClientSideMessage kind) {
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
