/*
 * Checks that, with no server module in this process, the request helpers give nothing back, even
 * though a client module is registered. Each helper is called in turn: the router block creation
 * returns 0, texts come back empty, and the document info is all zeros with a false flag.
 */
#include "server/ClientRequests.h"
#include "server/ServerModule.h"

#include "host/RouterProtocol.h"
#include "minihost/client/ClientModule.h"

#include <gtest/gtest.h>

namespace {

using RouterProtocol::TClientRequest;

// With no server module every request yields 0 or the empty text, even with a client
// module ready to answer.
TEST(ClientRequestsWithoutServer, EveryRequestYieldsNothing) {
    // The test relies on no server module existing at this point; if one were left over, it stops
    // here.
    ASSERT_EQ(ServerModule, nullptr);
    minihost::RegisterClientModule();
    // A zero handle means that no router message block was made.
    EXPECT_EQ(CreateRouterMessage(), 0u);
    EXPECT_EQ(SendRequest(TClientRequest::GetDocumentCount, GetClientModuleHandle(), 0, 0, ""), 0);
    EXPECT_EQ(
        SendTextRequest(TClientRequest::GetWindowDocumentName, GetClientModuleHandle(), 0, 0, "x"),
        "");
    EXPECT_EQ(ClientRequest_GetWindowDocumentName(1), "");
    EXPECT_EQ(ClientRequest_AfterFocus(), 0);
    EXPECT_EQ(ClientRequest_FocusDocument(1), 0);
    EXPECT_EQ(ClientRequest_GetWindowServerName(1), "");
    EXPECT_EQ(ClientRequest_ShowMessage(3, "hello"), 0);
    EXPECT_EQ(ClientRequest_GetDocumentCount(), 0);
    const TClientDocumentInfo info = ClientRequest_GetDocumentInfo(0);
    EXPECT_EQ(info.text, "");
    EXPECT_EQ(info.values, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(info.flag);
    EXPECT_EQ(ClientRequest_GetCurrentDocumentHandle(), 0u);
    // Deregistered so that the client module does not outlive this test.
    minihost::DeregisterClientModule();
}

} // namespace
