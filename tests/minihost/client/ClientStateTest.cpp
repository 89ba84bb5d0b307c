/*
 * Tests the client state built when HostFixture opens a project. Documents appear in tree order
 * with levels and owners, entities can be walked from a sub-sheet up to the folder through the
 * client API, repopulating picks up documents added to the database, and pointers from look-ups
 * stay valid as more documents open. Only a schematic gives a current editor window. Every test
 * starts from the project opened in SetUp.
 */
#include "host/Clientclass.h"
#include "host/Clientprocs.h"
#include "host/Schprocs.h"

#include "support/HostFixture.h"

#include <functional>
#include <utility>

namespace {

using testing_support::HostFixture;

class ClientState : public HostFixture {
protected:
    // Each of the four sheets holds only a one-line text; the tests check structure, not content.
    void SetUp() override { OpenProject({"h\r\n", "h\r\n", "h\r\n", "h\r\n"}); }
};

struct TreeEntry {
    std::string name;
    std::string kind;
    std::int32_t level;
    std::string owner;
};

// Pre-order: each document follows its owner and a sheet's sub-sheets come before its next
// sibling, so filter.sch at level 3 sits between audio.sch and notes.txt.
TEST_F(ClientState, OpensTheFolderInTreeOrder) {
    const std::vector<TreeEntry> expected = {
        {"Amplifier", "Folder", 0, ""},        {"main.sch", "Sch", 1, "Amplifier"},
        {"power.sch", "Sch", 2, "main.sch"},   {"audio.sch", "Sch", 2, "main.sch"},
        {"filter.sch", "Sch", 3, "audio.sch"}, {"notes.txt", "Text", 1, "Amplifier"},
    };
    const auto& documents = State().Documents();
    ASSERT_EQ(documents.size(), expected.size());
    auto document = documents.begin();
    for (const TreeEntry& entry : expected) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(document->name, entry.name);
        EXPECT_EQ(document->kind, entry.kind);
        EXPECT_EQ(document->level, entry.level);
        // The folder's owner is not among the documents, so its owner name compares as empty.
        const auto* owner = State().FindByEntity(document->ownerEntity);
        EXPECT_EQ(owner == nullptr ? "" : owner->name, entry.owner);
        ++document;
    }
    EXPECT_EQ(State().Current()->name, "main.sch");
}

TEST_F(ClientState, EntitiesLeadFromASubSheetUpToTheFolder) {
    const auto& filter = Document("filter.sch");
    // A data handle of 0 gives entity 0, meaning none was found.
    const std::uint32_t entity = Clientprocs::ClientApi_FindEntityByDataHandle(filter.dataHandle);
    EXPECT_EQ(entity, filter.entity);
    EXPECT_EQ(Clientprocs::ClientApi_FindEntityByDataHandle(0), 0u);

    // Each Load fills kind, address and owner for OwnHandle; moving OwnHandle to OwnerHandle
    // climbs one level until the kind is no longer Sch, and topAddress keeps the address of the
    // last sheet passed, main.sch's.
    Clientclass::TDocumentEntity walker(entity);
    std::vector<std::string> kinds;
    std::string topAddress;
    walker.Load(false);
    while (walker.DocumentKind == "Sch") {
        topAddress = walker.FullAddress;
        walker.OwnHandle = walker.OwnerHandle;
        walker.Load(false);
    }
    EXPECT_EQ(walker.DocumentKind, "Folder");
    EXPECT_EQ(walker.FullAddress, "");
    EXPECT_EQ(topAddress, Document("main.sch").address);
    EXPECT_TRUE(topAddress.ends_with("::Sch::Amplifier\\main.sch")) << topAddress;
    // main.sch's owner binder is the folder handle the walk stopped at.
    EXPECT_EQ(Clientprocs::ClientApi_GetDocumentOwnerBinder(Document("main.sch").entity),
              walker.OwnHandle);

    // An unknown handle loads as an empty kind with owner 0 instead of failing.
    Clientclass::TDocumentEntity unknown(0xdead);
    unknown.Load(false);
    EXPECT_EQ(unknown.DocumentKind, "");
    EXPECT_EQ(unknown.OwnerHandle, 0u);
}

TEST_F(ClientState, RepopulateShowsDocumentsAddedToTheFolder) {
    auto db = minihost::ddb::DesignDatabase::Open(database);
    db.PutDocument("Amplifier", "main.TXT", "Text", std::nullopt, "report\r\n");
    const std::size_t before = State().Documents().size();
    EXPECT_EQ(State().FindByName("main.TXT"), nullptr);
    // Repopulating through the folder's handle opens the new report at level 1 and appends it at
    // the end of the list.
    Clientprocs::ClientApi_RepopulateDocumentEntity(
        Clientprocs::ClientApi_GetDocumentOwnerBinder(Document("main.sch").entity), false);
    EXPECT_EQ(State().Documents().size(), before + 1);
    EXPECT_EQ(Document("main.TXT").level, 1);
    EXPECT_EQ(State().Documents().back().name, "main.TXT");
}

// A document handed out by a look-up stays where it is while the client opens more, as when
// reports written to the folder are repopulated.
TEST_F(ClientState, FoundDocumentsOutliveDocumentsOpenedLater) {
    using Found = const minihost::TClientDocument*;
    const minihost::TClientDocument main = Document("main.sch");
    const std::vector<std::pair<const char*, std::function<Found()>>> finders = {
        {"entity", [&] { return State().FindByEntity(main.entity); }},
        {"data handle", [&] { return State().FindByDataHandle(main.dataHandle); }},
        {"id", [&] { return State().FindById(main.id); }},
        {"document window", [&] { return State().FindByDocumentWindow(main.documentWindow); }},
        {"editor window", [&] { return State().FindByEditorWindow(main.editorWindow); }},
        {"name", [&] { return State().FindByName("main.sch"); }},
        {"current", [&] { return State().Current(); }},
    };
    std::vector<Found> found;
    for (const auto& [how, find] : finders) {
        found.push_back(find());
        ASSERT_NE(found.back(), nullptr) << how;
    }

    // Far more documents than are open, so that storage in one block would have to move.
    auto db = minihost::ddb::DesignDatabase::Open(database);
    // 40 additions take the list from 6 open documents to 46.
    for (int i = 0; i < 40; ++i) {
        db.PutDocument("Amplifier", "added" + std::to_string(i) + ".txt", "Text", std::nullopt, "");
    }
    State().Repopulate(main.entity);
    ASSERT_EQ(State().Documents().size(), 46u);

    // Each pointer found before the additions must still name main.sch and equal what a fresh
    // look-up returns, so the stored documents did not move.
    for (std::size_t i = 0; i < finders.size(); ++i) {
        SCOPED_TRACE(finders[i].first);
        EXPECT_EQ(found[i]->name, "main.sch");
        EXPECT_EQ(found[i], finders[i].second());
    }
}

// Focusing a text document makes it current but yields no schematic editor window; the folder and
// an unknown id are refused, and notes.txt stays current.
TEST_F(ClientState, TheCurrentEditorWindowIsThatOfASchematicOnly) {
    EXPECT_EQ(Schprocs::SchAPI_GetCurrentEditorWindow(), Document("main.sch").editorWindow);
    ASSERT_TRUE(State().Focus(Document("notes.txt").id));
    EXPECT_EQ(Schprocs::SchAPI_GetCurrentEditorWindow(), 0u);
    EXPECT_FALSE(State().Focus(State().Documents().front().id)); // a folder is never current
    EXPECT_FALSE(State().Focus(9999));
    EXPECT_EQ(State().Current()->name, "notes.txt");
}

} // namespace
