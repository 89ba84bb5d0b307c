#include "RunFixture.h"

#include "host/RouterProtocol.h"
#include "host/Rt_types.h"
#include "host/Screen.h"
#include "minihost/client/ClientModule.h"
#include "run/RunState.h"

namespace {

using testing_support::CompleteLogPattern;
using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::RunFixture;
using testing_support::SheetText;
using testing_support::WithoutDate;

const std::string kFreeing = "Freeing local memory.\r\n";

// The log of a run that failed while scanning: everything up to the scan, then the release.
std::string FailedScanPattern(const std::string& database) {
    // CompleteLogPattern gives the regex of a successful run's log. Only the part up to and
    // including the scanning line is kept, and the release and completion lines follow, so any
    // later step that shows up in the log makes the match fail.
    const std::string complete = CompleteLogPattern(database, "");
    const std::string scanning = "Scanning parts in temporary CSV file\r\n";
    // The leading error line and the tail escape their dots because they are regex text; the
    // scanning line has no regex special characters.
    return "Error - Unknown exception during processing\\.\r\n" +
           complete.substr(0, complete.find(scanning) + scanning.size()) +
           "Freeing local memory\\.\r\nProcessing complete\\.\r\n";
}

struct ScanFailureCase {
    const char* what;
    std::string topSheet;
};

TEST(GetPartsListsFailures, ScanFailuresLeaveNoDocumentBehind) {
    // Replacing the first 12 characters of the header with a quoted designator makes a line that
    // looks like the header but comes after the component rows.
    std::string headerAgain = HeaderLine();
    headerAgain.replace(0, 12, "\"R9\"");
    const std::vector<ScanFailureCase> cases = {
        {"a short line", SheetText({HeaderLine(), ComponentLine("R1", "10k"), "R2,10k,short"})},
        {"the header line again",
         SheetText({HeaderLine(), ComponentLine("R1", "10k"), headerAgain})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A local fixture is built for each case so that each case gets a fresh host. The using
        // declarations make the protected members reachable from here. TestBody is defined because
        // testing::Test declares it pure virtual.
        struct Host : RunFixture {
            void TestBody() override {}
            using RunFixture::database;
            using RunFixture::log;
            using RunFixture::NewDocuments;
            using RunFixture::parameters;
            using RunFixture::Run;
            using RunFixture::StartHost;
            using RunFixture::TearDown;
        } host;
        host.StartHost({c.topSheet, SheetText({HeaderLine()}), SheetText({HeaderLine()}),
                        SheetText({HeaderLine()})});
        host.parameters.IncludedFields = {"Part Type"};
        host.Run();
        EXPECT_TRUE(host.log.ErrorFlag());
        EXPECT_TRUE(std::regex_match(host.log.Text(), std::regex(FailedScanPattern(host.database))))
            << host.log.Text();
        // No report, and the temporary bill of materials is gone too.
        EXPECT_TRUE(host.NewDocuments().empty());
        // gtest calls SetUp and TearDown only for fixtures it creates itself, so this object is
        // torn down by hand before the next case builds its own.
        host.TearDown();
    }
}

class EmptyProject : public RunFixture {
protected:
    // Four sheets with empty text, so the bill of materials has no rows.
    void SetUp() override { StartHost({"", "", "", ""}); }
};

TEST_F(EmptyProject, AnEmptyBillOfMaterialsWithHeadersIsAFailedRow) {
    parameters.IncludedFields = {"Part Type"};
    Run();
    EXPECT_TRUE(log.ErrorFlag());
    // Even with no rows, the run sets the error flag and puts a writing-failure line ahead of the
    // usual log.
    EXPECT_TRUE(
        std::regex_match(log.Text(), std::regex("Error - Exception when writing files\\.\r\n" +
                                                CompleteLogPattern(database, ""))))
        << log.Text();
    auto contents = FolderContents();
    // WithoutDate puts DATE in place of the date line, which is the 2nd line of the CSV and the
    // 3rd of the text report, so the reports can be compared exactly; each holds only its title
    // and date.
    EXPECT_EQ(WithoutDate(contents["main.CSV"], 2),
              "Compressed Designator Parts Report: main.sch\r\nDATE\r\n");
    EXPECT_EQ(WithoutDate(contents["main.TXT"], 3),
              "Compressed Designator Parts Report: main.sch\r\n" + std::string(44, '=') +
                  "\r\nDATE\r\n\r\n\r\n");
}

// A client that answers the two questions the run asks before it looks at the project: the
// current editor shows a schematic, and the current document has the handle set here.
std::uint32_t gCurrentHandle = 0;

// Reads the request kind from the locked global block and writes the answer back into the same
// block. The return value tells the router whether this client handled the request, and every
// other kind is reported as not handled.
int StandInClient(Windows::HGLOBAL handle) {
    void* block = Windows::GlobalLock(handle);
    using RouterProtocol::Code;
    using RouterProtocol::TClientRequest;
    const std::int32_t kind = Rt_types::ReadInt32(block, RouterProtocol::kKindOffset);
    const bool answered = kind == Code(TClientRequest::GetWindowServerName) ||
                          kind == Code(TClientRequest::GetCurrentDocumentHandle);
    if (kind == Code(TClientRequest::GetWindowServerName)) {
        // Answering "Sch" as the window server name makes the current editor look like a schematic
        // to the run.
        Rt_types::WriteMessageText(block, "Sch");
    } else if (kind == Code(TClientRequest::GetCurrentDocumentHandle)) {
        Rt_types::WriteRequestValue(block, static_cast<std::int32_t>(gCurrentHandle));
    }
    Windows::GlobalUnlock(handle);
    return answered ? RouterProtocol::kHandled : RouterProtocol::kNotHandled;
}

class EarlyRefusals : public RunFixture {
protected:
    void SetUp() override { StartHost({"", "", "", ""}); }

    void UseStandInClient(std::uint32_t currentHandle,
                          Rt_route::TRouterCallback client = StandInClient) {
        minihost::DeregisterClientModule();
        gCurrentHandle = currentHandle;
        standIn = Rt_route::DoRouter_RegisterModule(RouterProtocol::kClientModuleName, client, 0);
    }
    void TearDown() override {
        Rt_route::DoRouter_DeRegisterModule(standIn);
        RunFixture::TearDown();
    }

    void ExpectRefusal(const std::string& message) {
        // The cursor is reset first, so the last check shows that the run put it back after
        // refusing.
        Screen::SetCursor(Screen::crDefault);
        Run();
        EXPECT_TRUE(log.ErrorFlag());
        // A refusal logs only its message and the release line, with no progress section.
        EXPECT_EQ(log.Text(), message + "Freeing local memory.\r\n");
        EXPECT_TRUE(NewDocuments().empty());
        EXPECT_EQ(Screen::Cursor(), Screen::crDefault);
    }

    std::uint32_t standIn = 0;
};

TEST_F(EarlyRefusals, NotFromASchematicDocument) {
    State().Focus(Document("notes.txt").id);
    ExpectRefusal("Error - DiZodeZeruViroze can only be run from within a schematic document.");
}

TEST_F(EarlyRefusals, NoTopSheetHandle) {
    // A handle the client does not know makes the top-sheet handle lookup fail.
    UseStandInClient(0xbad); // a document the client does not know
    ExpectRefusal("There was a problem retrieving the handle of the top sheet in this project.");
}

TEST_F(EarlyRefusals, NoTopSheetAddress) {
    // A real handle, but of a text document, gets past the handle lookup and fails at the address
    // lookup.
    UseStandInClient(Document("notes.txt").dataHandle); // not a schematic sheet
    ExpectRefusal("There was a problem retrieving the full address for the top level sheet in this "
                  "project.");
}

// Something thrown that is not a std::exception, from deep inside a request to the client.
struct ClientFault {};

int FaultyClient(Windows::HGLOBAL) {
    // Throws a type that is not a std::exception from inside the router call, to show the run
    // catches failures of any kind.
    throw ClientFault{};
}

using ClientFailures = EarlyRefusals;

TEST_F(ClientFailures, AFailureOfAnyKindStaysInTheRun) {
    UseStandInClient(0, FaultyClient);
    Screen::SetCursor(Screen::crDefault);
    // The throw must not escape the run; the log then holds the error, an empty progress section
    // and the usual closing lines.
    EXPECT_NO_THROW(Run());
    EXPECT_TRUE(log.ErrorFlag());
    EXPECT_EQ(log.Text(), "Error - Unknown exception during processing.\r\n"
                          "\r\nProgress:\r\n"
                          "Freeing local memory.\r\n"
                          "Processing complete.\r\n");
    EXPECT_EQ(Screen::Cursor(), Screen::crDefault);
}

TEST(GetPartsListsOutsideACommand, OnlyReportsAFailure) {
    // With the log cleared and no command around it, the run records only a failure in the global
    // progress log.
    ProgressLog().Clear();
    GetPartsLists();
    EXPECT_TRUE(ProgressLog().ErrorFlag());
    EXPECT_EQ(ProgressLog().Text(), "Error - Unknown exception during processing.\r\n");
}

} // namespace
