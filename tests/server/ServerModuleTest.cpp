/*
 * Tests TServerModule through the router with ServerModuleFixture. Each test starts a TTestModule,
 * sends blocks with Send or Launch, and checks the result code, the values and text left in the
 * block, and what TestCommand recorded in gLaunches. TTestModule records its AfterCreate and
 * BeforeDestroy hooks in gLife and can make FilterMessage claim every message or throw. Other
 * tests call the handlers directly on blocks that cannot be locked, read the host's router trace
 * for the client requests a launch sends, and nest a launch inside a running command.
 */
#include "ServerModuleFixture.h"

#include "minihost/platform/HostPlatform.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace testing_support;
using Client = RouterProtocol::TClientSideMessage;

constexpr const char* kTestModuleName = "TestServer";

// What the module's start and stop hooks saw.
struct TLifeEvents {
    // Stays 0 unless the module is already registered under its name by the time AfterCreate runs.
    std::uint32_t handleWhenCreated = 0;
    int destroyed = 0;
};
TLifeEvents gLife;

class TTestModule : public TServerModule {
public:
    using TServerModule::TServerModule;
    std::string GetModuleName() const override { return kTestModuleName; }
    void AfterCreate() override {
        gLife.handleWhenCreated = Rt_route::DoRouter_GetModuleHandleFromModuleName(kTestModuleName);
    }
    void BeforeDestroy() override { ++gLife.destroyed; }
    // Returning true makes every kind come back as kFiltered with the block untouched; throwing
    // makes the router result kNotHandled.
    bool FilterMessage(Windows::HGLOBAL) override {
        if (failInFilter) {
            throw std::runtime_error("the filter failed");
        }
        return filter;
    }

    bool filter = false;
    bool failInFilter = false;
};

class ServerModuleTest : public ServerModuleFixture {
protected:
    void SetUp() override {
        ServerModuleFixture::SetUp();
        gLife = TLifeEvents{};
        server = &Start<TTestModule>();
    }

    TTestModule* server = nullptr;
};

// Client-side kinds the module answers kNotHandled; the acknowledged list below gets kHandled.
// Both leave the block as it was.
constexpr std::array<Client, 19> kRefusedClientKinds = {
    Client::Refused1000, Client::Refused1010, Client::Refused1020, Client::Refused1030,
    Client::Refused1035, Client::Refused1040, Client::Refused1050, Client::Refused1060,
    Client::Refused1070, Client::Refused1075, Client::Refused1080, Client::Refused1300,
    Client::Refused1310, Client::Refused1350, Client::Refused1450, Client::Refused1460,
    Client::Refused1520, Client::Refused3162, Client::Refused3163};
constexpr std::array<Client, 6> kAcknowledgedClientKinds = {
    Client::Acknowledged1440, Client::Acknowledged1470, Client::Acknowledged1480,
    Client::Acknowledged1490, Client::Acknowledged1500, Client::Acknowledged1510};

TEST(ServerModuleLife, StartRegistersUnderTheDerivedNameAndStopReleasesEverything) {
    gLife = TLifeEvents{};
    const int images = minihost::LiveImageCount();
    {
        // Create sets the global ServerModule; leaving this scope destroys the module, which runs
        // BeforeDestroy once and undoes the registration, the router library and the three images.
        const auto module = TServerModule::Create<TTestModule>(kTestInstance);
        EXPECT_EQ(ServerModule, module.get());
        EXPECT_NE(module->RouterHandle, 0u);
        EXPECT_EQ(gLife.handleWhenCreated, module->RouterHandle); // registered before AfterCreate
        // A derived module registers only under its own name, never under the frame's default
        // name.
        EXPECT_EQ(Rt_route::DoRouter_GetModuleHandleFromModuleName("UnNamedModule"), 0u);
        EXPECT_NE(Rt_route::RouterLibrary, 0u);

        EXPECT_EQ(minihost::LiveImageCount(), images + 3);
        const std::vector<Windows::HBITMAP> bitmaps = {
            module->StandardBitmap, module->TopLevelBitmap, module->MainInstanceBitmap};
        for (const Windows::HBITMAP bitmap : bitmaps) {
            EXPECT_NE(bitmap, 0u);
        }
        // Comparing neighbours shows that the three bitmaps are separate handles, not one shared
        // handle.
        EXPECT_NE(bitmaps[0], bitmaps[1]);
        EXPECT_NE(bitmaps[1], bitmaps[2]);
        EXPECT_EQ(module->ModuleIcon, 0u);
        EXPECT_EQ(module->DocumentIcon, 0u);
        // rfind with position 0 checks only for a prefix: both help paths begin with "Help\\".
        EXPECT_EQ(module->HelpFile.rfind("Help\\", 0), 0u);
        EXPECT_EQ(module->DialogHelpFile.rfind("Help\\", 0), 0u);
        EXPECT_EQ(gLife.destroyed, 0);
    }
    EXPECT_EQ(gLife.destroyed, 1);
    EXPECT_EQ(ServerModule, nullptr);
    EXPECT_EQ(Rt_route::DoRouter_GetModuleHandleFromModuleName(kTestModuleName), 0u);
    EXPECT_EQ(Rt_route::RouterLibrary, 0u);
    EXPECT_EQ(minihost::LiveImageCount(), images);

    // The frame itself registers under its own name.
    const auto plain = TServerModule::Create<TServerModule>(kTestInstance);
    EXPECT_EQ(Rt_route::DoRouter_GetModuleHandleFromModuleName("UnNamedModule"),
              plain->RouterHandle);
}

TEST_F(ServerModuleTest, EveryKindIsAnsweredAsTheProtocolExpects) {
    struct Case {
        std::int32_t kind;
        int result;
        std::map<int, std::int32_t> changed; // values that the reply changes, by number
        std::optional<std::string> text;     // the reply text, when it changes
    };
    using RouterProtocol::kFiltered;
    using RouterProtocol::kHandled;
    using RouterProtocol::kNotHandled;
    // An unknown kind such as 999 is still kHandled and left unchanged. Launch is kNotHandled
    // because the text names no command. TextQuery and ApplyLock clear the text. With no locks,
    // ApplyLock zeroes values 3 and 4 and sets value 5 to value 1's 11. Message2070 answers
    // kFiltered.
    std::vector<Case> cases = {
        {999, kHandled, {}, {}},
        {Code(Server::CreateDocumentForm), kHandled, {{1, 0}}, {}},
        {Code(Server::DestroyDocumentForm), kHandled, {}, {}},
        {Code(Server::Message2010), kHandled, {{1, 0}}, {}},
        {Code(Server::Message2020), kHandled, {}, {}},
        {Code(Server::FitDocumentForm), kHandled, {}, {}},
        {Code(Server::Launch), kNotHandled, {}, {}}, // no command "A|B|C"
        {Code(Server::TextQuery), kHandled, {}, ""},
        {Code(Server::Message2060), kHandled, {}, {}},
        {Code(Server::Message2070), kFiltered, {{1, 0}}, {}},
        {Code(Server::Message2075), kHandled, {}, {}},
        {Code(Server::Message2080), kHandled, {{1, 0}}, {}},
        {Code(Server::Message2090), kHandled, {}, {}},
        {Code(Server::Message2100), kHandled, {}, {}},
        {Code(Server::Message2110), kHandled, {}, {}},
        {Code(Server::Message2120), kHandled, {{1, 1}}, {}},
        {Code(Server::ApplyLock), kHandled, {{3, 0}, {4, 0}, {5, 11}}, ""},
        {Code(Server::QueryLock), kHandled, {{3, 0}}, {}},
        {Code(Server::Message2135), kHandled, {}, {}},
        {Code(Server::Message2140), kHandled, {}, {}},
        {Code(Server::EmergencyShutDown), kHandled, {}, {}},
        {Code(Server::Message4200), kNotHandled, {}, {}},
        {Code(Server::CommandState), kNotHandled, {}, {}}, // action 11 is none
    };
    for (const Client kind : kRefusedClientKinds) {
        cases.push_back({Code(kind), kNotHandled, {}, {}});
    }
    for (const Client kind : kAcknowledgedClientKinds) {
        cases.push_back({Code(kind), kHandled, {}, {}});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Cleared before each case, so the check after the send shows which kind set it: only
        // EmergencyShutDown may.
        Rt_route::EmergencyShutDown = false;
        const TMessage message{c.kind, 0, {11, 12, 13, 14, 15, 16}, "a|b|c", "A=1"};
        const TReply reply = Send(message);
        EXPECT_EQ(reply.result, c.result);
        for (int i = 1; i <= RouterProtocol::kValueCount; ++i) {
            const auto changed = c.changed.find(i);
            EXPECT_EQ(reply.values[i - 1],
                      changed == c.changed.end() ? message.values[i - 1] : changed->second)
                << "value " << i;
        }
        EXPECT_EQ(reply.text, c.text.value_or(message.text));
        EXPECT_EQ(Rt_route::EmergencyShutDown, c.kind == Code(Server::EmergencyShutDown));
    }
    // Cleared again so the flag does not carry over into later tests.
    Rt_route::EmergencyShutDown = false;
    EXPECT_EQ(gLaunches.count, 0);
}

TEST_F(ServerModuleTest, AFilteringModuleLetsEveryKindGoByUntouched) {
    server->filter = true;
    std::vector<std::int32_t> kinds = {999, Code(Server::Launch), Code(Server::CommandState)};
    // Adds every multiple of 5 from 2000 to 2150, 31 kinds in all, whatever they mean to the
    // protocol.
    for (std::int32_t kind = 2000; kind <= 2150; kind += 5) {
        kinds.push_back(kind);
    }
    for (const Client kind : kRefusedClientKinds) {
        kinds.push_back(Code(kind));
    }
    for (const std::int32_t kind : kinds) {
        SCOPED_TRACE(kind);
        // The text names the real test command, so a launch that slipped past the filter would
        // raise gLaunches.count.
        const TMessage message{kind, 0, {1, 2, 3, 4, 5, 6}, kTestCommand, "A=1"};
        const TReply reply = Send(message);
        EXPECT_EQ(reply.result, RouterProtocol::kFiltered);
        EXPECT_EQ(reply.values, message.values);
        EXPECT_EQ(reply.text, message.text);
    }
    EXPECT_EQ(gLaunches.count, 0);
    EXPECT_FALSE(Rt_route::EmergencyShutDown);
}

TEST_F(ServerModuleTest, BlocksThatCannotBeLockedAreLeftAlone) {
    // Created and then destroyed, so the handle is stale when the handlers get it.
    const Windows::HGLOBAL stale = Rt_route::DoRouter_CreateMessage(0, 0, 0);
    Rt_route::DoRouter_DestroyMessage(stale);
    // A live block too small for the fields counts as one that cannot be locked.
    const Windows::HGLOBAL small = Windows::GlobalAlloc(Windows::GMEM_ZEROINIT, 16);

    using THandler = int (TServerModule::*)(Windows::HGLOBAL);
    struct Case {
        const char* name;
        THandler handler;
        int result;
    };
    using RouterProtocol::kHandled;
    using RouterProtocol::kNotLockable;
    // Handlers that read the block's fields answer kNotLockable; the others answer their usual
    // result without touching the block, and 2070 gives kFiltered.
    const std::vector<Case> cases = {
        {"launch", &TServerModule::HandleLaunchRequest, kNotLockable},
        {"text query", &TServerModule::HandleTextQuery, kNotLockable},
        {"2100", &TServerModule::Handle2100, kNotLockable},
        {"2110", &TServerModule::Handle2110, kNotLockable},
        {"2120", &TServerModule::Handle2120, kNotLockable},
        {"apply lock", &TServerModule::HandleApplyLock, kNotLockable},
        {"query lock", &TServerModule::HandleQueryLock, kNotLockable},
        {"command state", &TServerModule::HandleCommandStateRequest, kNotLockable},
        {"2070", &TServerModule::Handle2070, RouterProtocol::kFiltered},
        {"create form", &TServerModule::HandleCreateDocumentForm, kHandled},
        {"destroy form", &TServerModule::HandleDestroyDocumentForm, kHandled},
        {"fit form", &TServerModule::HandleFitDocumentForm, kHandled},
        {"2010", &TServerModule::Handle2010, kHandled},
        {"2020", &TServerModule::Handle2020, kHandled},
        {"2060", &TServerModule::Handle2060, kHandled},
        {"2075", &TServerModule::Handle2075, kHandled},
        {"2080", &TServerModule::Handle2080, kHandled},
        {"2090", &TServerModule::Handle2090, kHandled},
    };
    for (const Windows::HGLOBAL block : {stale, small}) {
        SCOPED_TRACE(block == stale ? "stale" : "small");
        EXPECT_EQ(RouterCallback(block), kNotLockable);
        EXPECT_EQ(GetMessageDocumentHandle(block), 0u);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(std::invoke(c.handler, *server, block), c.result);
        }
    }
    // The handlers neither resized nor freed the small block.
    EXPECT_EQ(Windows::GlobalSize(small), 16u);
    Windows::GlobalFree(small);
    EXPECT_EQ(gLaunches.count, 0);

    // A live block with a handle written into it shows that GetMessageDocumentHandle gave 0 above
    // only because the lock failed.
    const Windows::HGLOBAL live = Rt_route::DoRouter_CreateMessage(0, 0, 0);
    Rt_types::WriteUInt32(Windows::GlobalLock(live), RouterProtocol::kDocumentHandleOffset, 0x77);
    Windows::GlobalUnlock(live);
    EXPECT_EQ(GetMessageDocumentHandle(live), 0x77u);
    Rt_route::DoRouter_DestroyMessage(live);
}

TEST_F(ServerModuleTest, LaunchesReachTheCommandByItsNormalisedName) {
    struct Case {
        std::string name;
        std::string parameters;
        int result;
        std::string given; // the parameters the command got
    };
    // The name is trimmed and matched without regard to case, and a leading "$Description=" part
    // is cut from the parameters, up to and including its '|'. An unknown or empty name gives
    // kNotHandled and no call. The command always gets a null form here.
    const std::vector<Case> cases = {
        {"  frametest \t", "A=1|B=two", RouterProtocol::kHandled, "A=1|B=two"},
        {"FRAMETEST", "$Description=Menu entry|A=1", RouterProtocol::kHandled, "A=1"},
        {"NoSuchCommand", "A=1", RouterProtocol::kNotHandled, ""},
        {"", "", RouterProtocol::kNotHandled, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gLaunches = {};
        const TReply reply = Launch(c.name, c.parameters);
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(gLaunches.count, c.result == RouterProtocol::kHandled ? 1 : 0);
        EXPECT_EQ(gLaunches.parameters, c.given);
        EXPECT_EQ(gLaunches.form, nullptr);
    }
}

TEST_F(ServerModuleTest, CommandStateRequestsEnableAndDisableLaunches) {
    const auto commandState = [&](std::int32_t action, const std::string& name) {
        return Send({Code(Server::CommandState), 0, {action}, name, ""}).result;
    };
    const int beeps = minihost::BeepCount();
    // A refused launch costs one beep.
    EXPECT_EQ(commandState(2, ""), RouterProtocol::kHandled); // disable all
    EXPECT_EQ(Launch(kTestCommand).result, RouterProtocol::kNotHandled);
    EXPECT_EQ(minihost::BeepCount(), beeps + 1);
    // The action is the low byte of value 1; the name is normalised as a launch's is.
    EXPECT_EQ(commandState(0x7f03, "  frametest "), RouterProtocol::kHandled);
    EXPECT_EQ(Launch(kTestCommand).result, RouterProtocol::kHandled);
    EXPECT_EQ(commandState(4, "NoSuchCommand"), RouterProtocol::kNotHandled);
    // Only the launch after re-enabling reached the command.
    EXPECT_EQ(gLaunches.count, 1);
}

// The router trace that the host writes when asked for one: every block the client module
// gets, among others.
class TRouterTrace {
public:
    explicit TRouterTrace(std::string path) : path_(std::move(path)) {
        // Overwrites any trace path already set; the destructor unsets it, so later tests write no
        // trace.
        setenv("MINIHOST_ROUTER_TRACE", path_.c_str(), 1);
    }
    ~TRouterTrace() { unsetenv("MINIHOST_ROUTER_TRACE"); }
    TRouterTrace(const TRouterTrace&) = delete;
    TRouterTrace& operator=(const TRouterTrace&) = delete;

    // The focusing requests traced so far: kind and document handle.
    std::vector<std::pair<std::int32_t, std::uint32_t>> FocusRequests() const {
        std::vector<std::pair<std::int32_t, std::uint32_t>> requests;
        const std::string trace = ReadFile(path_);
        // Captures the decimal kind and the hex document handle of each traced line; lines of any
        // other shape are skipped.
        const std::regex line("kind=(-?\\d+) sender=0x[0-9a-f]+ document=0x([0-9a-f]+)");
        for (auto at = std::sregex_iterator(trace.begin(), trace.end(), line);
             at != std::sregex_iterator(); ++at) {
            const auto kind = static_cast<std::int32_t>(std::stol((*at)[1]));
            // Only focus and after-focus requests are kept, in trace order.
            if (kind == Code(RouterProtocol::TClientRequest::FocusDocument) ||
                kind == Code(RouterProtocol::TClientRequest::AfterFocus)) {
                requests.emplace_back(kind, std::stoul((*at)[2], nullptr, 16));
            }
        }
        return requests;
    }

private:
    std::string path_;
};

TEST_F(ServerModuleTest, ADocumentIsFocusedBeforeTheCommandOnlyWhenAskedAndKnown) {
    const auto audio = static_cast<std::uint32_t>(Document("audio.sch").id);
    using Requests = std::vector<std::pair<std::int32_t, std::uint32_t>>;
    const Requests focused = {{Code(RouterProtocol::TClientRequest::FocusDocument), audio},
                              {Code(RouterProtocol::TClientRequest::AfterFocus), 0}};
    struct Case {
        std::string parameters;
        Requests requests;
    };
    // Focusing needs both SetFocus=True and a DocumentName that names a known document; the order
    // of the parameters and the case of the name do not matter. A focus sends FocusDocument with
    // audio's handle and then AfterFocus with handle 0.
    const std::vector<Case> cases = {
        {"SetFocus=True|DocumentName=audio.sch", focused},
        {"DocumentName=Audio.SCH|SetFocus=True", focused},
        {"SetFocus=False|DocumentName=audio.sch", {}},
        {"DocumentName=audio.sch", {}},
        {"SetFocus=True|DocumentName=nosuch.sch", {}},
        {"SetFocus=True", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        // Every case starts with main.sch focused, so the check on Current() shows whether the
        // launch moved the focus.
        ASSERT_TRUE(State().Focus(Document("main.sch").id));
        // A fresh trace file for each case keeps requests from earlier cases out of FocusRequests.
        TempDir traceDir;
        const TRouterTrace trace(traceDir.File("router.trace"));
        gLaunches = {};
        Requests beforeCommand;
        // Reads the trace from inside the command, so it proves the requests were sent before the
        // command ran.
        gLaunches.onLaunch = [&] { beforeCommand = trace.FocusRequests(); };
        EXPECT_EQ(Launch(kTestCommand, c.parameters).result, RouterProtocol::kHandled);
        EXPECT_EQ(gLaunches.count, 1);
        EXPECT_EQ(beforeCommand, c.requests);
        EXPECT_EQ(trace.FocusRequests(), c.requests);
        EXPECT_EQ(State().Current()->name, c.requests.empty() ? "main.sch" : "audio.sch");
    }
}

TEST_F(ServerModuleTest, PendingPaintsAreDoneBeforeTheCommandAndTheirNumberIsBounded) {
    for (const int pending : {3, 5000}) {
        SCOPED_TRACE(pending);
        // A new window for each count, destroyed at the end of the iteration.
        const Windows::HWND window = minihost::CreateHostWindow(0, 100, 100);
        for (int i = 0; i < pending; ++i) {
            minihost::InvalidateWindow(window);
        }
        int paintedBeforeCommand = -1;
        gLaunches.onLaunch = [&] { paintedBeforeCommand = minihost::PaintCount(window); };
        EXPECT_EQ(Launch(kTestCommand, "SetFocus=True|DocumentName=audio.sch").result,
                  RouterProtocol::kHandled);
        if (pending == 3) {
            // All three pending paints are done before the command runs.
            EXPECT_EQ(paintedBeforeCommand, pending);
        } else {
            // A window that never validates would keep the loop turning: it stops on its own.
            EXPECT_GT(paintedBeforeCommand, 0);
            EXPECT_LT(paintedBeforeCommand, pending);
        }
        minihost::DestroyHostWindow(window);
    }
}

TEST_F(ServerModuleTest, ParametersAreReadNoFurtherThanTheBlock) {
    const std::string description = "$Description=Menu entry|";
    struct Case {
        const char* what;
        std::string field; // fills the whole parameter field: no terminator in the block
        std::string given;
    };
    const std::size_t capacity = RouterProtocol::kParametersCapacity;
    const std::vector<Case> cases = {
        {"plain", std::string(capacity, 'x'), std::string(capacity, 'x')},
        {"with a description", description + std::string(capacity - description.size(), 'y'),
         std::string(capacity - description.size(), 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMessage message{Code(Server::Launch), 0, {}, kTestCommand, ""};
        // Runs after Send has written the empty parameters, so the copy overwrites their
        // terminator and fills the whole field.
        const TReply reply = Send(message, [&](void* block) {
            std::memcpy(static_cast<char*>(block) + RouterProtocol::kParametersOffset,
                        c.field.data(), capacity);
        });
        EXPECT_EQ(reply.result, RouterProtocol::kHandled);
        // The command gets at most capacity characters. With a description, the description's
        // characters are cut first, so the command sees capacity minus description.size() 'y's.
        EXPECT_EQ(gLaunches.parameters, c.given);
        EXPECT_EQ(reply.parameters, c.field); // the description is removed from a copy
    }
}

TEST_F(ServerModuleTest, NoFailureCrossesTheRouter) {
    struct Case {
        const char* what;
        std::function<void()> onLaunch;
    };
    const std::vector<Case> cases = {
        {"a standard exception", [] { throw std::runtime_error("the command failed"); }},
        {"anything else", [] { throw 42; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gLaunches.onLaunch = c.onLaunch;
        EXPECT_EQ(Launch(kTestCommand).result, RouterProtocol::kNotHandled);
    }
    server->failInFilter = true;
    // A throw from FilterMessage is caught as well and gives kNotHandled.
    EXPECT_EQ(Send({999}).result, RouterProtocol::kNotHandled);
    server->failInFilter = false;

    // The failed launches are over: the next one runs.
    gLaunches.onLaunch = nullptr;
    EXPECT_EQ(Launch(kTestCommand).result, RouterProtocol::kHandled);
    // 3 because TestCommand counts each failed launch before onLaunch throws, and the final launch
    // adds one.
    EXPECT_EQ(gLaunches.count, 3);
}

TEST_F(ServerModuleTest, ALaunchWhileACommandRunsIsRefusedAsADisabledCommandIs) {
    TReply nested;
    gLaunches.onLaunch = [&] {
        if (gLaunches.count == 1) {
            // Launches again only on the first run, with a name that differs from kTestCommand in
            // case and spacing.
            nested = Launch(" frametest ");
        }
    };
    const int beeps = minihost::BeepCount();
    EXPECT_EQ(Launch(kTestCommand).result, RouterProtocol::kHandled);
    EXPECT_EQ(nested.result, RouterProtocol::kNotHandled);
    EXPECT_EQ(gLaunches.count, 1);
    EXPECT_EQ(minihost::BeepCount(), beeps + 1);
    ASSERT_FALSE(State().Messages().empty());
    EXPECT_EQ(State().Messages().back().level, 3);
    // The refusal message shows the name trimmed and in capitals.
    EXPECT_EQ(State().Messages().back().text, "FRAMETEST can not be launched at this time.");

    // Once the outer command has returned, a launch is accepted again.
    EXPECT_EQ(Launch(kTestCommand).result, RouterProtocol::kHandled);
    EXPECT_EQ(gLaunches.count, 2);
}

} // namespace
