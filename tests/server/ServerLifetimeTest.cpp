/*
 * Tests StartServer and StopServer against the real router. Starting sets ServerModule and
 * CommandTable, registers the module under its name, and adds three live images; stopping clears
 * both globals, the registration and the images. TearDown stops again, so a failed assertion does
 * not leave the server registered.
 */
#include "server/ServerLifetime.h"
#include "server/CommandLauncherTable.h"
#include "server/ServerModule.h"

#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "minihost/platform/HostPlatform.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t RegisteredModule() {
    // Gives 0 when no module is registered under the server name, as after StopServer.
    return Rt_route::DoRouter_GetModuleHandleFromModuleName(RouterProtocol::kServerModuleName);
}

class ServerLifetime : public testing_support::HostFixture {
protected:
    void SetUp() override { OpenProject({"", "", "", ""}); }
    void TearDown() override {
        StopServer();
        HostFixture::TearDown();
    }
};

TEST_F(ServerLifetime, StartUpRegistersTheModuleAndTheCommandShutDownUndoesBoth) {
    const int imagesBefore = minihost::LiveImageCount();
    StartServer();
    ASSERT_NE(ServerModule, nullptr);
    EXPECT_EQ(ServerModule->GetModuleName(), "VxPartsListServer");
    EXPECT_EQ(RegisteredModule(), ServerModule->RouterHandle);
    EXPECT_NE(RegisteredModule(), 0u);
    EXPECT_EQ(minihost::LiveImageCount(), imagesBefore + 3);
    ASSERT_NE(CommandTable, nullptr);
    // Known and enabled: disabling it by its name succeeds, an unknown name does not.
    EXPECT_TRUE(CommandTable->SetCommandState(4, "GENERATECONSOLIDATEDPARTSLIST"));
    EXPECT_FALSE(CommandTable->SetCommandState(4, "GENERATEPARTSLIST"));

    StopServer();
    EXPECT_EQ(ServerModule, nullptr);
    EXPECT_EQ(CommandTable, nullptr);
    EXPECT_EQ(RegisteredModule(), 0u);
    EXPECT_EQ(minihost::LiveImageCount(), imagesBefore);
    StopServer(); // nothing left to stop
}

} // namespace
