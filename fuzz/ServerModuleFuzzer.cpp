// Sends random message blocks to a started server module through its dispatcher: any kind
// (known or not), any size (smaller or larger than a message block, each allocated exactly so
// that an access beyond it is caught), texts without terminator, any handles and values. The
// module has a document form, a lock and a command that only counts, so no dialog opens; the
// client module answers from a small project. Every block must be answered with a result code
// of the router protocol, nothing may escape the dispatcher, no lock of the block may stay
// behind, and only the values and the message text may change.
#include "FuzzCheck.h"
#include "ScratchFolder.h"
#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "host/Rt_types.h"
#include "host/Windows.h"
#include "minihost/client/ClientModule.h"
#include "minihost/client/ClientState.h"
#include "minihost/client/UserMessages.h"
#include "minihost/ddb/DesignDatabase.h"
#include "server/CommandLauncherTable.h"
#include "server/DocumentForm.h"
#include "server/Lock.h"
#include "server/ServerModule.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Prefix of every abort message of this target.
constexpr const char* kTarget = "partslist_server_fuzzer";

// A lambda passed as the message is only run on failure, so costly messages cost nothing in
// passing runs.
template <class TWhat> void Check(bool condition, const TWhat& what) {
    fuzz_support::Check(condition, kTarget, what);
}

using RouterProtocol::Code;
using Client = RouterProtocol::TClientSideMessage;
using Server = RouterProtocol::TServerMessage;

// Every kind the dispatcher names, and a few it does not.
constexpr std::array<std::int32_t, 53> kKinds = {
    Code(Server::CreateDocumentForm),
    Code(Server::DestroyDocumentForm),
    Code(Server::Message2010),
    Code(Server::Message2020),
    Code(Server::FitDocumentForm),
    Code(Server::Launch),
    Code(Server::TextQuery),
    Code(Server::Message2060),
    Code(Server::Message2070),
    Code(Server::Message2075),
    Code(Server::Message2080),
    Code(Server::Message2090),
    Code(Server::Message2100),
    Code(Server::Message2110),
    Code(Server::Message2120),
    Code(Server::ApplyLock),
    Code(Server::QueryLock),
    Code(Server::Message2135),
    Code(Server::Message2140),
    Code(Server::EmergencyShutDown),
    Code(Server::Message4200),
    Code(Server::CommandState),
    Code(Client::Refused1000),
    Code(Client::Refused1010),
    Code(Client::Refused1020),
    Code(Client::Refused1030),
    Code(Client::Refused1035),
    Code(Client::Refused1040),
    Code(Client::Refused1050),
    Code(Client::Refused1060),
    Code(Client::Refused1070),
    Code(Client::Refused1075),
    Code(Client::Refused1080),
    Code(Client::Refused1300),
    Code(Client::Refused1310),
    Code(Client::Refused1350),
    Code(Client::Acknowledged1440),
    Code(Client::Refused1450),
    Code(Client::Refused1460),
    Code(Client::Acknowledged1470),
    Code(Client::Acknowledged1480),
    Code(Client::Acknowledged1490),
    Code(Client::Acknowledged1500),
    Code(Client::Acknowledged1510),
    Code(Client::Refused1520),
    Code(Client::Refused3162),
    Code(Client::Refused3163),
    0,
    -1,
    999,
    2001,
    INT32_MIN,
    INT32_MAX,
};
// The last six entries of kKinds are the unknown kinds, so adding an entry at the tail needs this
// count changed.
constexpr std::size_t kNamedKinds = kKinds.size() - 6;

// Instance handle the module is created with in THost.
constexpr Windows::HINSTANCE kInstance = 0x5100;
constexpr const char* kCommand = "FuzzCommand";
// Incremented once per launch that passes CountLaunch's check.
int gLaunches = 0;

// The launcher registered under kCommand; it replaces any real command so a launch only checks its
// parameters and counts.
void CountLaunch(TDocumentForm*, const char* parameters) {
    // An unterminated parameter text is read to the end of its field, and no further.
    Check(parameters != nullptr && std::strlen(parameters) <= RouterProtocol::kParametersCapacity,
          "a command got parameters longer than the block holds");
    ++gLaunches;
}

// A form that does nothing but answer; it shows documents 1 to 4 in turn.
class TFuzzForm : public TDocumentForm {
public:
    // The document number, 1 to 4, also fixes the window handle: document 3 answers 0x7003.
    explicit TFuzzForm(std::uint32_t document) { DocumentHandle = document; }
    void SetParent(Windows::HWND parent) override { ParentWindow = parent; }
    void SetBounds(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void Hide() override {}
    Windows::HWND WindowHandle() override { return 0x7000 + DocumentHandle; }
    void DestroyWindow() override {}
    void AfterRegistration() override {}
    std::int32_t Handle2000() override { return 5; }
    std::int32_t Handle2010() override { return 6; }
    // The mask bounds the text at 1023 characters (value -1 gives 1023 'T's); a copy back running
    // past the text field and its terminator fails the byte check in SendOne.
    void Handle2020(std::int32_t value, std::string& text) override {
        text.assign(static_cast<std::size_t>(value & 0x3ff), 'T');
    }
    void Handle2060() override {}
    bool Handle2070(std::string_view text) override {
        // The length is cut to 8 bits: 300 characters store 44.
        DocumentFlag = static_cast<std::uint8_t>(text.size());
        return !text.empty();
    }
    void Handle2075() override {}
    void Handle2090(std::int32_t value) override { DocumentLevel = value; }
    std::uint8_t Handle2120() override { return 0xff; }
};

class TFuzzLock : public TLock {
public:
    // The state is the request length modulo 256, and the reply is twice the request's length, so
    // answers can outgrow the request's field.
    std::uint8_t Execute(std::string_view request, std::string& reply, std::int32_t value,
                         bool flag) override {
        State = static_cast<std::uint8_t>(request.size());
        Value = value;
        reply.assign(request.size() * 2, flag ? 'F' : 'R');
        return State;
    }
};

class TFuzzModule : public TServerModule {
public:
    using TServerModule::TServerModule;
    std::string GetModuleName() const override { return "FuzzServer"; }
    // Doubling makes the answer longer than the question.
    std::string ProcessTextQuery(std::string_view text) override {
        return std::string(text) + std::string(text);
    }
    // An empty kind is refused, and so is any kind once 8 forms exist, which also bounds what one
    // input can create; kind "Sch" gives document 1 + 3 % 4 = 4.
    std::unique_ptr<TDocumentForm> CreateDocumentForm(std::string_view kind) override {
        if (kind.empty() || DocumentForms.size() >= 8) {
            return nullptr;
        }
        return std::make_unique<TFuzzForm>(1 + static_cast<std::uint32_t>(kind.size() % 4));
    }
};

using fuzz_support::TScratchFolder;

// The client with a small project open, the command table and the started module.
struct THost {
    // Runs once per process: the database folder, the client with its project open, then the
    // command table (created, filled, sorted) all exist before the module is created with
    // kInstance.
    THost() {
        // Every user message is discarded.
        minihost::SetUserMessageHandler([](bool, std::string_view) {});
        auto db = minihost::ddb::DesignDatabase::Create(folder.File("design.ddb"));
        db.CreateFolder("Project");
        // The returned main document is passed as the parent of power.sch.
        const auto main = db.PutDocument("Project", "main.sch", "Sch", std::nullopt, "h\r\n");
        db.PutDocument("Project", "power.sch", "Sch", main, "h\r\n");
        db.PutDocument("Project", "notes.txt", "Text", std::nullopt, "hello\r\n");
        minihost::RegisterClientModule();
        minihost::TClientState::Instance().OpenFolder(db.Path(), "Project");
        CreateCommandTable();
        RegisterCommand(kCommand, CountLaunch);
        SortCommandTable();
        module = TServerModule::Create<TFuzzModule>(kInstance);
        auto lock = std::make_unique<TFuzzLock>();
        lock->Name = "Lock";
        // Reset reaches this lock as Locks.front(), so it must stay the first lock.
        module->Locks.push_back(std::move(lock));
    }

    // Back to the state after start-up, so that every input starts alike.
    void Reset() {
        // Forms and the default form are dropped, and the lock's state, the command state and the
        // global shutdown flag are set back to their start-up values.
        module->DocumentForms.clear();
        module->DefaultDocumentForm = nullptr;
        module->Locks.front()->State = 0;
        module->Locks.front()->Value = 0;
        SetServerCommandState(1, "");
        Rt_route::EmergencyShutDown = false;
    }

    // Declared before module, so the folder is built first and removed only after the module is
    // destroyed.
    TScratchFolder folder;
    TServerModule::TOwner<TFuzzModule> module;
};

bool IsResultCode(int result) {
    return result == RouterProtocol::kHandled || result == RouterProtocol::kNotLockable ||
           result == RouterProtocol::kFiltered || result == RouterProtocol::kNotHandled;
}

// Bytes a handler may write: the values and the message text with its terminator.
bool MayChange(std::size_t offset) {
    // Writable bytes are the span from kValuesOffset to kValueSize past ValueOffset(kValueCount),
    // and the short text with one byte for its terminator.
    const std::size_t values = RouterProtocol::kValuesOffset;
    const std::size_t valuesEnd =
        RouterProtocol::ValueOffset(RouterProtocol::kValueCount) + RouterProtocol::kValueSize;
    const std::size_t text = RouterProtocol::kTextOffset;
    const std::size_t textEnd = text + RouterProtocol::kShortTextLength + 1;
    return (offset >= values && offset < valuesEnd) || (offset >= text && offset < textEnd);
}

// One message as the input describes it: four bytes of kind, size and filling, then the
// block's bytes (shared by every message of the input).
struct TMessage {
    // Below 2 * 53 it selects kKinds[kind % 53]; any larger value keeps whatever the body and
    // filling put at the kind offset.
    std::uint8_t kind;
    // Chooses the block size through BlockSize.
    std::uint8_t size;
    // Fills the block past the body's end.
    std::uint8_t fill;
    // Below 128 it sets the document handle to document % 6.
    std::uint8_t document;
};

// 0 to 191 give a full block; 192 to 223 give (choice - 192) 32nds of it, so 192 gives 0 bytes and
// 200 a quarter; 224 to 255 give the full size plus 0 to 217 bytes.
std::size_t BlockSize(std::uint8_t choice) {
    const std::size_t full = RouterProtocol::kMessageBlockSize;
    if (choice < 192) {
        return full;
    }
    if (choice < 224) {
        return static_cast<std::size_t>(choice - 192) * full / 32;
    }
    return full + static_cast<std::size_t>(choice - 224) * 7;
}

void SendOne(THost& host, const TMessage& message, const std::uint8_t* body, std::size_t size) {
    const std::size_t blockSize = BlockSize(message.size);
    const Windows::HGLOBAL block = Windows::GlobalAlloc(0, blockSize);
    Check(block != 0, "no block");
    auto* bytes = static_cast<std::uint8_t*>(Windows::GlobalLock(block));
    // A zero-sized block gets no bytes; otherwise the body overwrites the filling's start, cut to
    // the block.
    if (blockSize > 0) {
        std::memset(bytes, message.fill, blockSize);
        std::memcpy(bytes, body, std::min(size, blockSize));
    }
    std::int32_t kind = 0;
    if (blockSize >= RouterProtocol::kKindOffset + 4) {
        // Example: kind 60 writes kKinds[7].
        if (message.kind < 2 * kKinds.size()) {
            Rt_types::WriteInt32(bytes, RouterProtocol::kKindOffset,
                                 kKinds[message.kind % kKinds.size()]);
        }
        // The kind is read back only for messages and the known-kind test; it stays 0 when the
        // block cannot hold it.
        kind = Rt_types::ReadInt32(bytes, RouterProtocol::kKindOffset);
    }
    if (blockSize >= RouterProtocol::kDocumentHandleOffset + 4 && message.document < 128) {
        // Handles 0 and 5 match none of the forms, which show documents 1 to 4.
        Rt_types::WriteUInt32(bytes, RouterProtocol::kDocumentHandleOffset, message.document % 6);
    }
    // The snapshot is taken before unlocking, and the dispatcher gets the block with no lock held.
    const std::vector<std::uint8_t> before(bytes, bytes + blockSize);
    Windows::GlobalUnlock(block);

    int result = -1;
    try {
        result = host.module->HandleRouterMessage(block);
    } catch (const std::exception& error) {
        // A handler may throw types outside std::exception; the second catch reports those.
        Check(false, "kind " + std::to_string(kind) + " let an exception escape: " + error.what());
    } catch (...) {
        Check(false, "kind " + std::to_string(kind) + " let an exception escape");
    }
    Check(IsResultCode(result), [&] {
        return "kind " + std::to_string(kind) + " answered " + std::to_string(result) +
               ", no result code of the router";
    });
    Check(Windows::GlobalSize(block) == blockSize, "the block changed its size");
    // Locking once more and unlocking must bring the count back to zero; a lock the dispatcher
    // left would make GlobalUnlock report the block as still locked.
    bytes = static_cast<std::uint8_t*>(Windows::GlobalLock(block));
    Check(!Windows::GlobalUnlock(block), "a lock of the block was left behind");
    // A block shorter than a message block must be refused before anything is written to it.
    if (blockSize < RouterProtocol::kMessageBlockSize) {
        Check(std::equal(before.begin(), before.end(), bytes), "a short block was written");
    } else {
        // Blocks of full size or longer are compared byte by byte, including the bytes past the
        // message block.
        for (std::size_t i = 0; i < blockSize; ++i) {
            if (bytes[i] != before[i] && !MayChange(i)) {
                Check(false, "kind " + std::to_string(kind) + " wrote byte " + std::to_string(i));
            }
        }
        // Unknown kinds are the last six of kKinds or any raw kind from the body, such as 12345.
        const bool named = std::find(kKinds.begin(), kKinds.begin() + kNamedKinds, kind) !=
                           kKinds.begin() + kNamedKinds;
        Check(named || result == RouterProtocol::kHandled, [&] {
            return "kind " + std::to_string(kind) + " is unknown and not answered kHandled";
        });
    }
    // Every message gets a fresh block of its own size.
    Windows::GlobalFree(block);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once and shared by every input; Reset at the end keeps inputs from seeing each other's
    // state.
    static THost host;
    if (size == 0) {
        return 0;
    }
    // data[0] = 6 gives 3 messages, which need at least 13 bytes; shorter inputs send nothing.
    const std::size_t count = 1 + data[0] % 4;
    if (size < 1 + 4 * count) {
        return 0;
    }
    std::vector<TMessage> messages;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* m = data + 1 + 4 * i;
        messages.push_back({m[0], m[1], m[2], m[3]});
    }
    const std::uint8_t* body = data + 1 + 4 * count;
    const std::size_t bodySize = size - 1 - 4 * count;
    // All messages of an input share the body, and later ones see forms and lock state left by
    // earlier ones, since Reset runs only after the last.
    for (const TMessage& message : messages) {
        SendOne(host, message, body, bodySize);
    }
    host.Reset();
    return 0;
}
