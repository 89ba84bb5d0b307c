/*
 * Tests TDocumentCollection and FindDocumentIdByName by putting StandInClient on the router in
 * place of the real client module. StandInClient answers document-count and document-info requests
 * from the global gRows. UseStandInClient loads gRows and gUnanswered, and on its first call in a
 * test swaps the client; later calls only replace the rows. Described flattens a collection into
 * "name<parent" strings so a whole tree shape compares as one vector. Tests that never call
 * UseStandInClient run against the real client and the project that SetUp opens.
 */
#include "server/DocumentRecords.h"
#include "server/ServerModule.h"

#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "host/Rt_types.h"
#include "support/HostFixture.h"
#include "support/RegisteredServerModule.h"

#include <optional>

namespace {

using RouterProtocol::Code;
using RouterProtocol::TClientRequest;
using RouterProtocol::TDocumentInfoValue;
using testing_support::HostFixture;

// One document as the stand-in client lists it.
struct TRow {
    std::string name;
    std::int32_t id;
    std::uint32_t handle;
    std::int32_t level;
    bool flag;
};

std::vector<TRow> gRows;
// Indices past the rows that the stand-in still counts but leaves unanswered.
std::int32_t gUnanswered = 0;

constexpr std::int32_t kValue4 = 0x44;

// A client that knows only its rows: the count and each row's info.
int StandInClient(Windows::HGLOBAL handle) {
    // The block stays locked for the whole callback; the kind chooses the request, and for an info
    // request the request value is the row index.
    void* block = Windows::GlobalLock(handle);
    const std::int32_t kind = Rt_types::ReadInt32(block, RouterProtocol::kKindOffset);
    const std::int32_t index = Rt_types::ReadRequestValue(block);
    const auto rows = static_cast<std::int32_t>(gRows.size());
    bool answered = true;
    if (kind == Code(TClientRequest::GetDocumentCount)) {
        // Counts the unanswered indices too: one row with gUnanswered 1 reports 2, so index 1 is
        // asked for and gets kNotHandled.
        Rt_types::WriteRequestValue(block, rows + gUnanswered);
    } else if (kind == Code(TClientRequest::GetDocumentInfo) && index >= 0 && index < rows) {
        const TRow& row = gRows[static_cast<std::size_t>(index)];
        // Writes one info field into the value slot that belongs to that TDocumentInfoValue.
        const auto write = [&](TDocumentInfoValue value, std::int32_t v) {
            Rt_types::WriteInt32(block, RouterProtocol::ValueOffset(value), v);
        };
        Rt_types::WriteMessageText(block, row.name);
        write(TDocumentInfoValue::Id, row.id);
        write(TDocumentInfoValue::DataHandle, static_cast<std::int32_t>(row.handle));
        write(TDocumentInfoValue::Level, row.level);
        write(TDocumentInfoValue::Unused, kValue4);
        write(TDocumentInfoValue::Open, row.flag ? 1 : 0);
    } else {
        // Any other kind, and an index below 0 or at or past the rows, goes unanswered, so the
        // caller sees kNotHandled and the block is left untouched.
        answered = false;
    }
    // Unlocked on every path, answered or not, before the result goes back to the router.
    Windows::GlobalUnlock(handle);
    return answered ? RouterProtocol::kHandled : RouterProtocol::kNotHandled;
}

// Rows named d0, d1, ... (id 100 + index, handle 0x700 + index, flagged) at these levels.
std::vector<TRow> RowsAtLevels(const std::vector<std::int32_t>& levels) {
    std::vector<TRow> rows;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto n = static_cast<std::int32_t>(i);
        // For levels {0, 1} this gives d0 with id 100 and handle 0x700, and d1 with id 101 and
        // handle 0x701.
        rows.push_back({"d" + std::to_string(i), 100 + n, 0x700u + static_cast<std::uint32_t>(n),
                        levels[i], true});
    }
    return rows;
}

// Each record as "name" or "name<parent name".
std::vector<std::string> Described(const TDocumentCollection& documents) {
    std::vector<std::string> described;
    for (const auto& record : documents.Records()) {
        // An empty string marks a record without a parent, such as a root or a record whose parent
        // was dropped.
        described.push_back(record->FileName +
                            (record->Parent == nullptr ? "" : "<" + record->Parent->FileName));
    }
    return described;
}

// The server module on the real router, the project open in the real client; the tests that
// need other documents swap the client for the stand-in.
class DocumentRecords : public HostFixture {
protected:
    void SetUp() override {
        OpenProject({"h\r\n", "h\r\n", "h\r\n", "h\r\n"});
        server.emplace();
    }
    void TearDown() override {
        Rt_route::DoRouter_DeRegisterModule(standIn);
        server.reset();
        HostFixture::TearDown();
    }

    void UseStandInClient(std::vector<TRow> rows, std::int32_t unanswered = 0) {
        gRows = std::move(rows);
        gUnanswered = unanswered;
        // Only the first call in a test deregisters the real client; the case loops call again
        // with new rows and reuse the registration.
        if (standIn == 0) {
            minihost::DeregisterClientModule();
            // Registered under the client module name, so the collection's client requests reach
            // StandInClient.
            standIn = Rt_route::DoRouter_RegisterModule(RouterProtocol::kClientModuleName,
                                                        StandInClient, 0);
        }
    }

    std::optional<testing_support::TRegisteredServerModule> server;
    std::uint32_t standIn = 0;
};

TEST_F(DocumentRecords, RecordsHoldTheReplyOrMarkItsAbsence) {
    // One answered row plus one unanswered index gives a count of 2, so the collection holds two
    // records.
    UseStandInClient({{"Main.sch", 7, 0x51, 2, true}}, 1);
    const TDocumentCollection documents;
    ASSERT_EQ(documents.Records().size(), 2u);
    const TDocumentRecord& answered = *documents.Records()[0];
    EXPECT_EQ(answered.FileName, "Main.sch");
    EXPECT_EQ(answered.DocumentId, 7u);
    EXPECT_EQ(answered.DocumentHandle, 0x51u);
    EXPECT_EQ(answered.Level, 2);
    EXPECT_EQ(answered.ReplyValue4, static_cast<std::uint32_t>(kValue4));
    EXPECT_TRUE(answered.Flag);
    EXPECT_TRUE(answered.Answered());
    EXPECT_EQ(answered.Form, nullptr);
    EXPECT_EQ(answered.Parent, nullptr);

    // A request that got no answer still produces a record, with an empty name, zero handle and
    // level, no flag, and Answered() false.
    const TDocumentRecord& unanswered = *documents.Records()[1];
    EXPECT_EQ(unanswered.FileName, "");
    EXPECT_EQ(unanswered.DocumentHandle, 0u);
    EXPECT_EQ(unanswered.Level, 0);
    EXPECT_FALSE(unanswered.Flag);
    EXPECT_FALSE(unanswered.Answered());
}

TEST_F(DocumentRecords, AParentIsTheNearestShallowerRecordBefore) {
    UseStandInClient(RowsAtLevels({0, 1, 2, 1, 0, 1}));
    // d3 at level 1 passes over d2 (level 2) and d1 (level 1, not shallower) to reach d0; d4 at
    // level 0 starts a new tree with no parent.
    EXPECT_EQ(Described(TDocumentCollection()),
              (std::vector<std::string>{"d0", "d1<d0", "d2<d1", "d3<d0", "d4", "d5<d4"}));
}

TEST_F(DocumentRecords, RestrictingKeepsTheTreeOfTheLastRecordWithTheHandle) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> levels;
        std::vector<std::uint32_t> sharedHandle; // indices given the handle 0x999
        std::uint32_t handle;
        std::vector<std::string> kept;
    };
    // Handle 0x703 is d3, and its tree runs from the root d0 up to d4, the next root. In "a handle
    // twice", d1 and d3 share 0x999 and d3, the later one, decides. With levels {1, 2, 0}, no
    // earlier record is at level 0 or below, and only d1 is kept, without a parent.
    const std::vector<Case> cases = {
        {"a sub-document", {0, 1, 2, 1, 0, 1}, {}, 0x703, {"d0", "d1<d0", "d2<d1", "d3<d0"}},
        {"the root", {0, 1, 2, 1, 0, 1}, {}, 0x700, {"d0", "d1<d0", "d2<d1", "d3<d0"}},
        {"the last tree", {0, 1, 2, 1, 0, 1}, {}, 0x705, {"d4", "d5<d4"}},
        {"an unknown handle",
         {0, 1, 2, 1, 0, 1},
         {},
         0x123,
         {"d0", "d1<d0", "d2<d1", "d3<d0", "d4", "d5<d4"}},
        {"a handle twice", {0, 1, 0, 1}, {1, 3}, 0x999, {"d2", "d3<d2"}},
        {"a negative level is a root", {0, 1, -1, 1}, {}, 0x703, {"d2", "d3<d2"}},
        {"no root before it", {1, 2, 0}, {}, 0x701, {"d1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TRow> rows = RowsAtLevels(c.levels);
        for (const std::uint32_t index : c.sharedHandle) {
            // Overwrites the handles of the listed indices after RowsAtLevels has numbered them.
            rows[index].handle = 0x999;
        }
        UseStandInClient(rows);
        TDocumentCollection documents;
        documents.RestrictToTree(c.handle);
        EXPECT_EQ(Described(documents), c.kept);
    }
}

TEST_F(DocumentRecords, KeepingFlaggedRecordsDropsTheParentsOfOthers) {
    std::vector<TRow> rows = RowsAtLevels({0, 1, 2, 1, 2});
    // Unflagging d0 and d3 removes them, so d1 loses its parent and d4, whose parent was d3, is
    // left with none.
    rows[0].flag = false;
    rows[3].flag = false;
    UseStandInClient(rows);
    TDocumentCollection documents;
    documents.KeepFlagged();
    EXPECT_EQ(Described(documents), (std::vector<std::string>{"d1", "d2<d1", "d4"}));
}

TEST_F(DocumentRecords, FindingAnIdByName) {
    struct Case {
        const char* what;
        std::vector<TRow> rows;
        std::int32_t unanswered;
        std::string name;
        std::uint32_t id;
    };
    const TRow folderA{"ProjectA", 1, 0x801, 0, false};
    const TRow sheetA{"main.sch", 11, 0x802, 1, true};
    const TRow folderB{"ProjectB", 2, 0x803, 0, false};
    const TRow sheetB{"MAIN.SCH", 21, 0x804, 1, true};
    const TRow subB{"sub.sch", 22, 0x805, 2, true};
    // Names match without regard to case, and the first match in client order wins: "Main.Sch"
    // finds sheetA's 11, not sheetB's 21. Unflagged folders never match, so "projecta" yields 0.
    // Unanswered indices do not stop a match made earlier. The last case differs from "in a later
    // tree" only in a folder that answers with handle 0, and that alone hides sub.sch.
    const std::vector<Case> cases = {
        {"the first in client order", {folderA, sheetA, folderB, sheetB}, 0, "Main.Sch", 11},
        {"in a later tree", {folderA, sheetA, folderB, sheetB, subB}, 0, "SUB.sch", 22},
        {"no such name", {folderA, sheetA}, 0, "main", 0},
        {"an unflagged record", {folderA, sheetA}, 0, "projecta", 0},
        {"no documents", {}, 0, "main.sch", 0},
        {"the last reply failed", {folderA, sheetA, folderB, sheetB}, 1, "main.sch", 11},
        {"every reply failed", {}, 3, "", 0},
        {"an answered handle 0 decides the tree",
         {{"ProjectA", 1, 0, 0, false}, sheetA, folderB, subB},
         0,
         "sub.sch",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseStandInClient(c.rows, c.unanswered);
        EXPECT_EQ(FindDocumentIdByName(c.name), c.id);
    }
}

TEST_F(DocumentRecords, TheRealClientsSheetsAreFoundByName) {
    EXPECT_EQ(FindDocumentIdByName("MAIN.Sch"),
              static_cast<std::uint32_t>(Document("main.sch").id));
    EXPECT_EQ(FindDocumentIdByName("Filter.SCH"),
              static_cast<std::uint32_t>(Document("filter.sch").id));
    // The real client's folder has this name but is not found, so the result is 0.
    EXPECT_EQ(FindDocumentIdByName("Amplifier"), 0u); // the folder
}

} // namespace
