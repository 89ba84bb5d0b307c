/*
 * Drives the message router directly. Modules register by name with a plain callback; blocks are
 * created as global memory, filled with a kind and a destination, sent, read back and destroyed. A
 * send runs the callback synchronously and returns its result, so whatever the callback writes is
 * visible to the sender straight afterwards. The fixture registers Echo around each test, and
 * gEchoKinds records every kind Echo received, so tests can tell whether a message arrived at all.
 */
#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "host/Rt_types.h"

#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Rt_types;
using RouterProtocol::Code;
using RouterProtocol::kHandled;
using RouterProtocol::kNotHandled;
using RouterProtocol::kNotLockable;
using RouterProtocol::TClientRequest;

// The router passes every kind on as it is: these stand for kinds no module knows.
constexpr std::int32_t kRefusedKind = 999; // Echo answers it, then says it did not
// Kind that RelayCallback stamps on the message it forwards, so Echo's record shows the relay
// reached it.
constexpr std::int32_t kRelayedKind = 21;
// Kind the test sends to Relay; only the relayed kind should ever reach Echo.
constexpr std::int32_t kOuterKind = 5;

// Each module under test records what reached it; the callbacks are plain functions, as the
// router takes them.
std::vector<std::int32_t> gEchoKinds;

// Locks the block, records its kind, and writes twice the kind as the request value and "echo" as
// the text. A block that cannot be locked returns kNotLockable before anything is recorded.
int EchoCallback(Windows::HGLOBAL block) {
    void* bytes = Windows::GlobalLock(block);
    if (bytes == nullptr) {
        return kNotLockable;
    }
    const std::int32_t kind = ReadInt32(bytes, kKindOffset);
    gEchoKinds.push_back(kind);
    WriteRequestValue(bytes, kind * 2);
    WriteText(bytes, kTextOffset, kTextCapacity, "echo");
    Windows::GlobalUnlock(block);
    return kind == kRefusedKind ? kNotHandled : kHandled;
}

// Forwards every message to the module "Echo" from inside its own callback.
int RelayCallback(Windows::HGLOBAL block) {
    // A fresh block made while the router is still inside the outer send, so sends nest.
    const Windows::HGLOBAL inner = Rt_route::DoRouter_CreateMessage(0, 0, 0);
    void* bytes = Windows::GlobalLock(inner);
    WriteInt32(bytes, kKindOffset, kRelayedKind);
    WriteUInt32(bytes, kDestinationOffset,
                Rt_route::DoRouter_GetModuleHandleFromModuleName("Echo"));
    Windows::GlobalUnlock(inner);
    const int result = Rt_route::DoRouter_SendMessage(inner);
    Rt_route::DoRouter_DestroyMessage(inner);
    void* outer = Windows::GlobalLock(block);
    // Stores the inner result plus 100 in the outer block's second value slot, so the sender can
    // see what the nested send returned.
    WriteInt32(outer, ValueOffset(2), result + 100);
    Windows::GlobalUnlock(block);
    return kHandled;
}

class Router : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts from an initialised router, with Echo registered and an empty record
        // of Echo's kinds.
        Rt_route::SetAllRouterProcAddresses();
        Rt_route::DoRouter_Initialize();
        echo = Rt_route::DoRouter_RegisterModule("Echo", EchoCallback, 0);
        gEchoKinds.clear();
    }
    void TearDown() override { Rt_route::DoRouter_DeRegisterModule(echo); }

    // Sends a block of `kind` to `destination` and returns the result and the locked reply.
    int Send(std::int32_t kind, std::uint32_t destination, std::vector<unsigned char>* reply) {
        // The second argument ends up at kSenderOffset, where the delivery test reads it back.
        const Windows::HGLOBAL block = Rt_route::DoRouter_CreateMessage(0, 0x42, 0);
        void* bytes = Windows::GlobalLock(block);
        WriteInt32(bytes, kKindOffset, kind);
        WriteUInt32(bytes, kDestinationOffset, destination);
        Windows::GlobalUnlock(block);
        const int result = Rt_route::DoRouter_SendMessage(block);
        // The reply is copied out before the block is destroyed, since the handle is stale
        // afterwards.
        if (reply != nullptr) {
            const auto* after = static_cast<const unsigned char*>(Windows::GlobalLock(block));
            reply->assign(after, after + kMessageBlockSize);
            Windows::GlobalUnlock(block);
        }
        Rt_route::DoRouter_DestroyMessage(block);
        return result;
    }

    std::uint32_t echo = 0;
};

TEST_F(Router, ModulesRegisterByNameOnce) {
    ASSERT_NE(echo, 0u);
    EXPECT_EQ(Rt_route::DoRouter_GetModuleHandleFromModuleName("echo"), echo);
    // Names compare without regard to case, so a second registration as ECHO is refused with 0, as
    // are an empty name and a null callback.
    EXPECT_EQ(Rt_route::DoRouter_RegisterModule("ECHO", EchoCallback, 0), 0u);
    EXPECT_EQ(Rt_route::DoRouter_RegisterModule("", EchoCallback, 0), 0u);
    EXPECT_EQ(Rt_route::DoRouter_RegisterModule("NoCallback", nullptr, 0), 0u);
    EXPECT_EQ(Rt_route::DoRouter_GetModuleHandleFromModuleName("Nobody"), 0u);
    EXPECT_EQ(Rt_route::DoRouter_GetModuleHandleFromModuleName(nullptr), 0u);
}

TEST_F(Router, DeliversSynchronouslyAndReturnsTheModulesResult) {
    const std::int32_t kind = Code(TClientRequest::GetDocumentCount);
    std::vector<unsigned char> reply;
    EXPECT_EQ(Send(kind, echo, &reply), kHandled);
    EXPECT_EQ(gEchoKinds, std::vector<std::int32_t>{kind});
    EXPECT_EQ(ReadRequestValue(reply.data()), kind * 2);
    EXPECT_EQ(ReadText(reply.data(), kTextOffset, kTextCapacity), "echo");
    EXPECT_EQ(ReadUInt32(reply.data(), kSenderOffset), 0x42u);
    EXPECT_EQ(Send(kRefusedKind, echo, nullptr), kNotHandled);
}

TEST_F(Router, UnknownDestinationsAndBadBlocksAreNotHandled) {
    const std::int32_t kind = Code(TClientRequest::GetDocumentCount);
    // Destination 0 and a handle no module holds both come back kNotHandled without reaching Echo.
    EXPECT_EQ(Send(kind, 0, nullptr), kNotHandled);
    EXPECT_EQ(Send(kind, 0xbeef, nullptr), kNotHandled);
    EXPECT_EQ(Rt_route::DoRouter_SendMessage(0), kNotLockable);
    const Windows::HGLOBAL block = Rt_route::DoRouter_CreateMessage(0, 0, 0);
    Rt_route::DoRouter_DestroyMessage(block);
    EXPECT_EQ(Rt_route::DoRouter_SendMessage(block), kNotLockable); // stale
    EXPECT_TRUE(gEchoKinds.empty());
}

TEST_F(Router, DeregisteredModulesGetNothing) {
    const std::uint32_t other = Rt_route::DoRouter_RegisterModule("Other", EchoCallback, 0);
    Rt_route::DoRouter_DeRegisterModule(other);
    EXPECT_EQ(Send(Code(TClientRequest::GetDocumentCount), other, nullptr), kNotHandled);
    EXPECT_EQ(Rt_route::DoRouter_GetModuleHandleFromModuleName("Other"), 0u);
    EXPECT_TRUE(gEchoKinds.empty());
}

TEST_F(Router, CallbacksMaySendMessagesThemselves) {
    const std::uint32_t relay = Rt_route::DoRouter_RegisterModule("Relay", RelayCallback, 0);
    std::vector<unsigned char> reply;
    EXPECT_EQ(Send(kOuterKind, relay, &reply), kHandled);
    EXPECT_EQ(gEchoKinds, std::vector<std::int32_t>{kRelayedKind});
    // kHandled + 100, because the relay's inner send to Echo returned kHandled.
    EXPECT_EQ(ReadInt32(reply.data(), ValueOffset(2)), kHandled + 100);
    Rt_route::DoRouter_DeRegisterModule(relay);
}

TEST_F(Router, TraceIsWrittenOnlyWhenAskedFor) {
    const testing_support::TempDir dir;
    const std::string trace = dir.File("trace.txt");
    std::vector<unsigned char> block(kMessageBlockSize, 0);
    const std::int32_t kind = Code(TClientRequest::GetDocumentInfo);
    WriteInt32(block.data(), kKindOffset, kind);
    WriteText(block.data(), kTextOffset, kTextCapacity, "a \"b\"\n");
    // Fills the parameters to the very end of the block, so the dump must stop at the block's size
    // rather than at a terminator.
    std::fill(block.begin() + kParametersOffset, block.end(), 'P'); // no terminator at all

    // The variable is unset while this guard lives, so the first dump writes no file; setting it
    // to the path turns tracing on.
    testing_support::TScopedEnvironment tracing("MINIHOST_ROUTER_TRACE", std::nullopt);
    DumpRouterMessage(block.data());
    EXPECT_FALSE(std::filesystem::exists(trace));

    tracing.Set(trace);
    DumpRouterMessage(block.data());
    tracing.Set(std::nullopt);
    const std::string text = testing_support::ReadFile(trace);
    EXPECT_TRUE(text.starts_with("kind=" + std::to_string(kind) + " ")) << text;
    // Quotes and newlines in the text come out escaped, a newline as \x0a.
    EXPECT_NE(text.find("text=\"a \\\"b\\\"\\x0a\""), std::string::npos) << text;
    EXPECT_NE(text.find("parameters=\"" + std::string(kMessageBlockSize - kParametersOffset, 'P') +
                        "\"\n"),
              std::string::npos);
}

} // namespace
