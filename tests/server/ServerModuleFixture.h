#pragma once

#include "server/CommandLauncherTable.h"
#include "server/ServerModule.h"

#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "host/Rt_types.h"
#include "support/HostFixture.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace testing_support {

using RouterProtocol::Code;
using Server = RouterProtocol::TServerMessage;

/// The module instance the tests start server modules with.
inline constexpr Windows::HINSTANCE kTestInstance = 0x5100;
/// The one command of the tests' command table.
inline constexpr const char* kTestCommand = "FrameTest";

using TValues = std::array<std::int32_t, RouterProtocol::kValueCount>;

/// A message to send to the module, values 1 to 6 at index 0 to 5.
struct TMessage {
    TMessage(std::int32_t kind, std::uint32_t document = 0, TValues values = {},
             std::string text = "", std::string parameters = "")
        : kind(kind), document(document), values(values), text(std::move(text)),
          parameters(std::move(parameters)) {}

    std::int32_t kind;
    std::uint32_t document;
    TValues values;
    std::string text;
    std::string parameters;
};

/// The router's result and the block as the module left it.
struct TReply {
    int result = -1;
    TValues values{};
    std::string text;
    std::string parameters;
};

/// What the test command was given; `onLaunch` runs inside it.
struct TLaunches {
    int count = 0;
    TDocumentForm* form = nullptr;
    std::string parameters;
    std::function<void()> onLaunch;
};
inline TLaunches gLaunches;

inline void TestCommand(TDocumentForm* form, const char* parameters) {
    ++gLaunches.count;
    gLaunches.form = form;
    gLaunches.parameters = parameters;
    if (gLaunches.onLaunch) {
        gLaunches.onLaunch();
    }
}

/// The client module and a project open in it (HostFixture), the command table holding
/// kTestCommand, and a server module of the test's type started on the real router.
class ServerModuleFixture : public HostFixture {
protected:
    void SetUp() override {
        OpenProject({"h\r\n", "h\r\n", "h\r\n", "h\r\n"});
        CreateCommandTable();
        RegisterCommand(kTestCommand, TestCommand);
        SortCommandTable();
        gLaunches = TLaunches{};
    }

    void TearDown() override {
        module.reset();
        FreeCommandTable();
        gLaunches = TLaunches{};
        HostFixture::TearDown();
    }

    template <class TModule> TModule& Start() {
        auto started = TServerModule::Create<TModule>(kTestInstance);
        TModule& result = *started;
        module = std::move(started);
        return result;
    }

    /// Sends the message to the module through the router; `fill` may write more into the
    /// locked block before it goes.
    TReply Send(const TMessage& message, const std::function<void(void*)>& fill = {}) const {
        const Windows::HGLOBAL block = Rt_route::DoRouter_CreateMessage(0, 0, 0);
        void* bytes = Windows::GlobalLock(block);
        Rt_types::WriteInt32(bytes, RouterProtocol::kKindOffset, message.kind);
        Rt_types::WriteUInt32(bytes, RouterProtocol::kDestinationOffset, module->RouterHandle);
        Rt_types::WriteUInt32(bytes, RouterProtocol::kDocumentHandleOffset, message.document);
        for (int i = 1; i <= RouterProtocol::kValueCount; ++i) {
            Rt_types::WriteInt32(bytes, RouterProtocol::ValueOffset(i), message.values[i - 1]);
        }
        Rt_types::WriteMessageText(bytes, message.text);
        Rt_types::WriteText(bytes, RouterProtocol::kParametersOffset,
                            RouterProtocol::kParametersCapacity, message.parameters);
        if (fill) {
            fill(bytes);
        }
        Windows::GlobalUnlock(block);

        TReply reply;
        reply.result = Rt_route::DoRouter_SendMessage(block);
        bytes = Windows::GlobalLock(block);
        for (int i = 1; i <= RouterProtocol::kValueCount; ++i) {
            reply.values[i - 1] = Rt_types::ReadInt32(bytes, RouterProtocol::ValueOffset(i));
        }
        reply.text = Rt_types::ReadMessageText(bytes);
        reply.parameters = Rt_types::ReadText(bytes, RouterProtocol::kParametersOffset,
                                              RouterProtocol::kParametersCapacity);
        // Unlocked by this unlock alone: the module left no lock of its own behind.
        EXPECT_FALSE(Windows::GlobalUnlock(block));
        Rt_route::DoRouter_DestroyMessage(block);
        return reply;
    }

    /// A launch of `command` with `parameters`.
    TReply Launch(const std::string& command, const std::string& parameters = "") const {
        return Send({RouterProtocol::Code(RouterProtocol::TServerMessage::Launch),
                     0,
                     {},
                     command,
                     parameters});
    }

    TServerModule::TOwner<TServerModule> module;
};

} // namespace testing_support
