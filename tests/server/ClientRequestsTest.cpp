/*
 * Exercises the client request helpers, which the server sends through the router to the client
 * module on the host, with a project open. A "Recorder" module, registered beside the client,
 * reads each request block field by field and writes a reply into it. This lets the tests check
 * the block layout, the cutting of request and reply texts, and how replies are read back. Other
 * tests cover the document list and focus, stored messages, a missing client module, and blocks
 * released when a client throws.
 */
#include "server/ClientRequests.h"
#include "server/ServerModule.h"

#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "host/Rt_types.h"
#include "minihost/platform/HostPlatform.h"
#include "support/HostFixture.h"
#include "support/RegisteredServerModule.h"

#include <optional>

namespace {

using RouterProtocol::TClientRequest;
using testing_support::HostFixture;

// What the test module "Recorder" received last, and the reply it writes.
struct Recorded {
    std::int32_t kind = 0;
    std::uint32_t handle = 0;
    std::int32_t value = 0;
    std::string text;
    std::string replyText; // written back without a terminator when it fills the text field
};
// Global because the router callback cannot capture anything; SetUp resets it before each test.
Recorded gRecorded;

// Reads the block as a client would, then overwrites the start of the text field and the value so
// that senders can see what comes back.
int RecorderCallback(Windows::HGLOBAL handle) {
    void* block = Windows::GlobalLock(handle);
    gRecorded.kind = Rt_types::ReadInt32(block, Rt_types::kKindOffset);
    gRecorded.handle = Rt_types::ReadUInt32(block, Rt_types::kDocumentHandleOffset);
    gRecorded.value = Rt_types::ReadRequestValue(block);
    gRecorded.text = Rt_types::ReadText(block, Rt_types::kTextOffset, Rt_types::kTextCapacity);
    // Copies only replyText.size() bytes, so the field gets a terminator only when replyText holds
    // one, as the "ok" case arranges.
    std::memcpy(static_cast<char*>(block) + Rt_types::kTextOffset, gRecorded.replyText.data(),
                gRecorded.replyText.size());
    // Senders read this 77 back as the request's result.
    Rt_types::WriteRequestValue(block, 77);
    Windows::GlobalUnlock(handle);
    return RouterProtocol::kHandled;
}

// The library's server module registered with the router, and a project open in the client.
class ClientRequests : public HostFixture {
protected:
    void SetUp() override {
        OpenProject({"h\r\n", "h\r\n", "h\r\n", "h\r\n"});
        server.emplace();
        // Registered after the server module so that requests can be addressed to it by the
        // returned handle.
        recorder = Rt_route::DoRouter_RegisterModule("Recorder", RecorderCallback, 0);
        gRecorded = Recorded{};
    }
    void TearDown() override {
        // Deregistered before the server is reset, undoing SetUp in reverse order.
        Rt_route::DoRouter_DeRegisterModule(recorder);
        server.reset();
        HostFixture::TearDown();
    }

    std::optional<testing_support::TRegisteredServerModule> server;
    std::uint32_t recorder = 0;
};

TEST_F(ClientRequests, WindowsNameTheirDocumentAndItsServer) {
    const auto& main = Document("main.sch");
    const auto& notes = Document("notes.txt");
    EXPECT_EQ(ClientRequest_GetWindowDocumentName(main.documentWindow), "main.sch");
    // An unknown window handle yields the empty name rather than failing.
    EXPECT_EQ(ClientRequest_GetWindowDocumentName(0xdead), "");
    // The server name is asked for the parent of the window given: the editor's document.
    EXPECT_EQ(ClientRequest_GetWindowServerName(main.editorWindow), "Sch");
    EXPECT_EQ(ClientRequest_GetWindowServerName(notes.editorWindow), "TextEdit");
    EXPECT_EQ(ClientRequest_GetWindowServerName(main.documentWindow), ""); // parent is 0
}

TEST_F(ClientRequests, DocumentListAndCurrentDocument) {
    const auto& documents = State().Documents();
    // The count covers every entry of the project list, not only the opened sheets; folder entries
    // are told apart by a false flag.
    ASSERT_EQ(ClientRequest_GetDocumentCount(), 6);
    int index = 0;
    for (const auto& document : documents) {
        SCOPED_TRACE(document.name);
        // Indexes follow the order of State().Documents(); values 0 to 2 carry the id, the data
        // handle and the level.
        const TClientDocumentInfo info = ClientRequest_GetDocumentInfo(index++);
        EXPECT_EQ(info.text, document.name);
        EXPECT_EQ(info.values[0], document.id);
        EXPECT_EQ(static_cast<std::uint32_t>(info.values[1]), document.dataHandle);
        EXPECT_EQ(info.values[2], document.level);
        EXPECT_EQ(info.flag, document.kind != "Folder");
    }
    // Indexes past the end or below zero give an empty info.
    EXPECT_EQ(ClientRequest_GetDocumentInfo(6).text, "");
    EXPECT_EQ(ClientRequest_GetDocumentInfo(-1).values[0], 0);

    EXPECT_EQ(ClientRequest_GetCurrentDocumentHandle(), Document("main.sch").dataHandle);
    // Focus is asked for by document id, not data handle; it returns 1 for a known id and 0 for an
    // unknown one.
    EXPECT_EQ(ClientRequest_FocusDocument(Document("audio.sch").id), 1);
    EXPECT_EQ(ClientRequest_AfterFocus(), 0);
    EXPECT_EQ(ClientRequest_GetCurrentDocumentHandle(), Document("audio.sch").dataHandle);
    EXPECT_EQ(ClientRequest_FocusDocument(12345), 0);
}

TEST_F(ClientRequests, MessagesAreKeptCutToShortStrings) {
    // Each message is kept with its level in the host's message list.
    EXPECT_EQ(ClientRequest_ShowMessage(3, "GENERATECONSOLIDATEDPARTSLIST can not be launched"), 0);
    ClientRequest_ShowMessage(1, std::string(300, 'm'));
    const auto& messages = State().Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].level, 3);
    EXPECT_EQ(messages[0].text, "GENERATECONSOLIDATEDPARTSLIST can not be launched");
    EXPECT_EQ(messages[1].text, std::string(RouterProtocol::kShortTextLength, 'm'));
}

TEST_F(ClientRequests, BlocksAreWrittenAndReadOnTheLayout) {
    // The appended '\0' ends the reply "ok" inside the text field.
    gRecorded.replyText = "ok";
    gRecorded.replyText.push_back('\0');
    // The kind, handle, value and text land where the recorder reads them, and the result is the
    // value the recorder wrote.
    EXPECT_EQ(SendRequest(TClientRequest::ShowMessage, recorder, 0xabc, -5, "request text"), 77);
    EXPECT_EQ(gRecorded.kind, RouterProtocol::Code(TClientRequest::ShowMessage));
    EXPECT_EQ(gRecorded.handle, 0xabcu);
    EXPECT_EQ(gRecorded.value, -5);
    EXPECT_EQ(gRecorded.text, "request text");

    const auto textRequest = TClientRequest::GetWindowDocumentName;
    EXPECT_EQ(SendTextRequest(textRequest, recorder, 1, 2, ""), "ok");
    EXPECT_EQ(gRecorded.kind, RouterProtocol::Code(textRequest));
    EXPECT_EQ(gRecorded.text, ""); // an empty text leaves the message text empty
    // A 400-character request text reaches the client cut to kShortTextLength.
    EXPECT_EQ(SendTextRequest(textRequest, recorder, 1, 2, std::string(400, 't')), "ok");
    EXPECT_EQ(gRecorded.text, std::string(RouterProtocol::kShortTextLength, 't'));

    // A reply without its terminator is cut to a short text, never read past its field.
    gRecorded.replyText = std::string(Rt_types::kTextCapacity, 'r');
    EXPECT_EQ(SendTextRequest(textRequest, recorder, 0, 0, "x"),
              std::string(RouterProtocol::kShortTextLength, 'r'));

    // No module of that name, or an unknown destination: nothing comes back.
    EXPECT_EQ(SendRequest(TClientRequest::GetDocumentCount, 0xbad, 0, 0, ""), 0);
    EXPECT_EQ(SendTextRequest(TClientRequest::GetWindowDocumentName, 0xbad, 0, 0, ""), "");
}

TEST_F(ClientRequests, WithoutTheClientModuleNothingIsAnswered) {
    // With the client module gone, its handle lookup gives 0 and every request answers 0 or empty;
    // it is registered again so that teardown and later tests find it.
    minihost::DeregisterClientModule();
    EXPECT_EQ(GetClientModuleHandle(), 0u);
    EXPECT_EQ(ClientRequest_GetDocumentCount(), 0);
    EXPECT_EQ(ClientRequest_GetWindowServerName(Document("main.sch").editorWindow), "");
    minihost::RegisterClientModule();
}

// A client that fails inside its answer: the request's block must not stay behind.
TEST_F(ClientRequests, ABlockIsDestroyedWhenTheClientThrows) {
    // The callback throws from inside its answer; the module is deregistered at the end of the
    // test.
    const std::uint32_t thrower = Rt_route::DoRouter_RegisterModule(
        "Thrower", [](Windows::HGLOBAL) -> int { throw std::runtime_error("client failed"); }, 0);
    // The count taken before the sends shows that both send paths free their block while the
    // exception passes through.
    const int before = minihost::LiveMemoryBlockCount();
    EXPECT_THROW(SendRequest(TClientRequest::GetDocumentCount, thrower, 0, 0, ""),
                 std::runtime_error);
    EXPECT_THROW(SendTextRequest(TClientRequest::GetWindowServerName, thrower, 0, 0, ""),
                 std::runtime_error);
    EXPECT_EQ(minihost::LiveMemoryBlockCount(), before);
    Rt_route::DoRouter_DeRegisterModule(thrower);
}

} // namespace
