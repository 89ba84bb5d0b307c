/*
 * Tests the server's command table. Commands are registered with a name and a handler, and the
 * table is sorted. A launch then finds the command by a trimmed, case-blind name and passes it the
 * form and the parameters with "$Description" entries removed. The fixture builds the table as the
 * server does (create, register, sort) and frees it after each test. Handlers record their calls
 * in a global, which the tests read for enabling and disabling by state actions, failing and null
 * handlers, and launches when no table exists.
 */
#include "server/CommandLauncherTable.h"
#include "server/ServerModule.h"

#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "minihost/platform/HostPlatform.h"
#include "support/HostFixture.h"
#include "support/RegisteredServerModule.h"

#include <cstddef>
#include <optional>
#include <stdexcept>

namespace {

using testing_support::HostFixture;

// The name in upper case, the form in which messages about this command show it.
const std::string kGenerate = "GENERATECONSOLIDATEDPARTSLIST";

// What the handlers were given.
struct TLaunches {
    // Handler calls so far; the form and parameters fields hold those of the latest call.
    int count = 0;
    TDocumentForm* form = nullptr;
    std::string parameters;
};
TLaunches gLaunches;

// Records every call so that tests can check whether a handler ran and what it was given.
void RecordLaunch(TDocumentForm* form, const char* parameters) {
    ++gLaunches.count;
    gLaunches.form = form;
    gLaunches.parameters = parameters;
}

// Lets a test show that a handler's exception reaches the caller of LaunchServerCommand.
void FailLaunch(TDocumentForm*, const char*) {
    throw std::runtime_error("the command failed");
}

// The server module registered with the real router and client module, and a table of a few
// commands, registered out of order and sorted, as the server sets it up.
class ServerCommands : public HostFixture {
protected:
    void SetUp() override {
        OpenProject({"h\r\n", "h\r\n", "h\r\n", "h\r\n"});
        server.emplace();
        CreateCommandTable();
        for (const std::string& name :
             {std::string("Zeta"), std::string("GenerateConsolidatedPartsList"),
              std::string("  alpha "), std::string(300, 'L')}) {
            RegisterCommand(name, RecordLaunch);
        }
        // Sorted once all names are in, before any lookup, as the server does.
        SortCommandTable();
        gLaunches = TLaunches{};
    }
    void TearDown() override {
        FreeCommandTable();
        server.reset();
        HostFixture::TearDown();
    }

    // Launches with no form and empty parameters; data() gives a writable buffer because the
    // launcher may edit the parameter text in place.
    static bool Launch(const std::string& name) {
        std::string parameters;
        return LaunchServerCommand(name, nullptr, parameters.data());
    }

    std::optional<testing_support::TRegisteredServerModule> server;
};

TEST_F(ServerCommands, AreFoundByNormalisedName) {
    struct Case {
        std::string name;
        bool found;
    };
    const std::vector<Case> cases = {
        {"  generateconsolidatedpartslist  ", true},
        {kGenerate, true},
        {"zeta", true},
        {"ALPHA\t", true},
        {std::string(255, 'l'), true},
        {std::string(300, 'l') + "x", true}, // names are cut to 255 characters
        {"Generate", false},
        {"GenerateConsolidatedPartsLists", false},
        {"", false},
    };
    const int beeps = minihost::BeepCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = gLaunches.count;
        EXPECT_EQ(Launch(c.name), c.found);
        EXPECT_EQ(gLaunches.count, before + (c.found ? 1 : 0));
    }
    // An unknown name is no refusal: nothing is shown or sounded.
    EXPECT_EQ(minihost::BeepCount(), beeps);
    EXPECT_TRUE(State().Messages().empty());
}

TEST_F(ServerCommands, ADisabledCommandBeepsAndSaysWhyWithTheNameAsReceived) {
    // Action 2 with an empty name disables every command.
    EXPECT_TRUE(SetServerCommandState(2, ""));
    const int beeps = minihost::BeepCount();
    // Each disabled known command beeps once and adds a level-3 message quoting the name exactly
    // as passed; "Unknown" is not found, so it adds neither.
    EXPECT_FALSE(Launch(kGenerate));
    EXPECT_FALSE(Launch(" generateConsolidatedPartsList"));
    EXPECT_FALSE(Launch("Unknown"));
    EXPECT_EQ(gLaunches.count, 0);
    EXPECT_EQ(minihost::BeepCount(), beeps + 2);
    const auto& messages = State().Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].level, 3);
    EXPECT_EQ(messages[0].text, "GENERATECONSOLIDATEDPARTSLIST can not be launched at this time.");
    EXPECT_EQ(messages[1].text, " generateConsolidatedPartsList can not be launched at this time.");

    // Action 1 with an empty name enables all commands again; the launch that follows succeeds
    // without a beep.
    EXPECT_TRUE(SetServerCommandState(1, ""));
    EXPECT_TRUE(Launch(kGenerate));
    EXPECT_EQ(gLaunches.count, 1);
    EXPECT_EQ(minihost::BeepCount(), beeps + 2);
}

// Only the low seven bits choose the action, so 129 to 131 act as 1 to 3. Actions 1 and 2 set all
// commands, and 3 and 4 set the named command only; 3 with an empty name, 0, 5 and 133 all return
// false and leave the command unchanged.
TEST_F(ServerCommands, StateActionsTakeTheLowSevenBits) {
    struct Case {
        std::uint8_t action;
        std::string name;
        bool enabledBefore;
        bool result;
        bool enabledAfter; // of GENERATECONSOLIDATEDPARTSLIST
    };
    const std::vector<Case> cases = {
        {1, "", false, true, true},
        {129, "", false, true, true},
        {2, "", true, true, false},
        {130, "", true, true, false},
        {3, kGenerate, false, true, true},
        {131, kGenerate, false, true, true},
        {131, "", false, false, false},
        {4, kGenerate, true, true, false},
        {4, "generateconsolidatedpartslist", true, true, false},
        {4, " " + kGenerate, true, false, true}, // names are looked up as given, not trimmed
        {4, "ZETA", true, true, true},           // only the named command changes
        {4, "UNREGISTERED", true, false, true},
        {3, "UNREGISTERED", false, false, false},
        {0, kGenerate, true, false, true},
        {5, kGenerate, true, false, true},
        {133, kGenerate, false, false, false},
        {255, kGenerate, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.action} << " '" << c.name << "'");
        // Sets the starting state directly, so each case does not depend on the one before.
        CommandTable->SetAllEnabled(c.enabledBefore);
        EXPECT_EQ(SetServerCommandState(c.action, c.name), c.result);
        EXPECT_EQ(Launch(kGenerate), c.enabledAfter);
    }
}

TEST_F(ServerCommands, HandlersGetTheFormAndTheParametersWithoutTheDescription) {
    struct Case {
        std::string parameters;
        std::string expected;
    };
    // Entries are split on '|'; every "$Description" entry, in any case, is dropped with its
    // separator, while a key named "Description" without the '$' stays.
    const std::vector<Case> cases = {
        {"A=1|$Description=Make it|B=2", "A=1|B=2"},
        {"$description=Make it", ""},
        {"$Description=a|A=|$DESCRIPTION=b", "A="},
        {"A=1|Description=2", "A=1|Description=2"},
        {"", ""},
    };
    // Only the form's address is passed on and compared, so aligned raw storage serves and no form
    // is constructed.
    alignas(std::max_align_t) char formStorage[8];
    auto* const form = reinterpret_cast<TDocumentForm*>(formStorage);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        std::string text = c.parameters;
        EXPECT_TRUE(LaunchServerCommand(kGenerate, form, text.data()));
        EXPECT_EQ(gLaunches.parameters, c.expected);
        EXPECT_EQ(gLaunches.form, form);
        // The handler got the edited text, and the caller's own buffer was changed in place.
        EXPECT_STREQ(text.c_str(), c.expected.c_str()); // removed in the caller's text
    }
}

TEST_F(ServerCommands, HandlerFailuresPassThroughAndAHandlerIsRequired) {
    // Registered after setup, so the table is sorted again before the launch.
    RegisterCommand("Failing", FailLaunch);
    SortCommandTable();
    EXPECT_THROW(Launch("failing"), std::runtime_error);
    // A null handler is refused at registration with invalid_argument.
    EXPECT_THROW(RegisterCommand("Nothing", nullptr), std::invalid_argument);
}

TEST_F(ServerCommands, NothingIsLaunchedWithoutATable) {
    // With the table freed, the registration, sort and launches that follow do nothing, and state
    // actions return false.
    FreeCommandTable();
    EXPECT_EQ(CommandTable, nullptr);
    RegisterCommand("Other", RecordLaunch);
    SortCommandTable();
    EXPECT_FALSE(Launch(kGenerate));
    EXPECT_FALSE(Launch("Other"));
    EXPECT_FALSE(SetServerCommandState(1, ""));
    EXPECT_EQ(gLaunches.count, 0);

    CreateCommandTable();
    EXPECT_TRUE(SetServerCommandState(2, "")); // all commands, even none
    // The recreated table is empty, so the named command is not found.
    EXPECT_FALSE(SetServerCommandState(4, kGenerate));
    EXPECT_FALSE(Launch(kGenerate));
}

} // namespace
