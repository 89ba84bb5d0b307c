/*
 * Covers the design database's own API over a fresh DdbTest database. It checks nested folders,
 * and documents with kind, owner, size and timestamps. It also checks content kept byte for byte,
 * batched reads and all-or-nothing batched writes, owner links, and refusal of bad names with the
 * reason. Folder and document names compare without regard to case. Names turns a listing into
 * plain names so order can be compared directly. The last two tests build their own files to check
 * creation and path handling.
 */
#include "minihost/ddb/DesignDatabase.h"

#include "DdbTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using minihost::ddb::DesignDatabase;
using minihost::ddb::DocumentInfo;
using testing_support::DdbTest;
using testing_support::MessageOf;

std::vector<std::string> Names(const std::vector<DocumentInfo>& documents) {
    std::vector<std::string> names;
    names.reserve(documents.size());
    for (const auto& document : documents) {
        names.push_back(document.Name);
    }
    return names;
}

TEST_F(DdbTest, FoldersNestAndCompareWithoutRegardToCase) {
    // "proj\OTHER" joins the existing Proj rather than adding a second folder.
    db.CreateFolder("Proj\\Sub\\Deep");
    db.CreateFolder("proj\\OTHER");
    EXPECT_TRUE(db.FolderExists("PROJ\\sub\\deep"));
    EXPECT_FALSE(db.FolderExists("Proj\\Deep"));
    EXPECT_EQ(db.ListFolders(""), std::vector<std::string>{"Proj"});
    // Only direct children, in creation order, with the first spelling kept.
    EXPECT_EQ(db.ListFolders("Proj"), (std::vector<std::string>{"Sub", "OTHER"}));
    EXPECT_TRUE(db.ListFolders("proj\\sub\\deep").empty());
}

TEST_F(DdbTest, DocumentsKeepCreationOrderAndReplacingKeepsIdentityAndPlace) {
    db.CreateFolder("Proj");
    const auto b = db.PutDocument("Proj", "B.sch", "Sch", std::nullopt, "first");
    const auto a = db.PutDocument("Proj", "a.sch", "Sch", std::nullopt, "second");
    // Creation time of B.sch, to check that a replacement keeps it.
    const auto created = db.GetDocument(b)->Created;

    // A name differing only in case replaces B.sch. The same id comes back, and the document takes
    // the new spelling, kind, owner and content.
    EXPECT_EQ(db.PutDocument("PROJ", "b.Sch", "Text", a, "replaced"), b);

    const auto documents = db.ListDocuments("Proj");
    // B.sch keeps its first place although a.sch was created after it.
    EXPECT_EQ(Names(documents), (std::vector<std::string>{"b.Sch", "a.sch"}));
    EXPECT_EQ(documents[0].Id, b);
    EXPECT_EQ(documents[0].Folder, "Proj");
    EXPECT_EQ(documents[0].Kind, "Text");
    EXPECT_EQ(documents[0].Owner, a);
    // The byte length of "replaced".
    EXPECT_EQ(documents[0].Size, 8);
    EXPECT_EQ(documents[0].Created.milliseconds, created.milliseconds);
    EXPECT_GE(documents[0].Modified.milliseconds, created.milliseconds);
    EXPECT_EQ(db.ReadContent(b), "replaced");
    EXPECT_EQ(db.ReadContent("proj", "B.SCH"), "replaced");
    EXPECT_EQ(db.FindDocument("Proj", "A.SCH")->Id, a);
    EXPECT_FALSE(db.FindDocument("Proj", "c.sch"));
    EXPECT_FALSE(db.FindDocument("Nowhere", "a.sch"));
}

TEST_F(DdbTest, ContentIsStoredByteForByte) {
    // Empty, embedded NUL with CR, LF and high bytes, and 3 MiB of zeros. Each put reuses the same
    // name, so it replaces the previous one.
    const std::vector<std::string> contents = {"", std::string("a\0b\r\n\xff\xb5\n", 8),
                                               std::string(3 << 20, '\0')};
    for (const auto& content : contents) {
        SCOPED_TRACE(content.size());
        const auto id = db.PutDocument("", "doc.bin", "Text", std::nullopt, content);
        EXPECT_EQ(db.ReadContent(id), content);
        EXPECT_EQ(db.GetDocument(id)->Size, static_cast<std::int64_t>(content.size()));
    }
}

TEST_F(DdbTest, SeveralDocumentsAreReadInTheOrderAskedInOneGo) {
    db.CreateFolder("Proj\\Sub");
    db.PutDocument("Proj", "a.sch", "Sch", std::nullopt, "first");
    db.PutDocument("Proj\\Sub", "b.sch", "Sch", std::nullopt, std::string("x\0y", 3));
    db.PutDocument("Proj", "empty.sch", "Sch", std::nullopt, "");
    const std::vector<minihost::ddb::DocumentPath> paths = {
        {"proj\\sub", "B.SCH"}, {"Proj", "empty.sch"}, {"Proj", "a.sch"}, {"Proj", "a.sch"}};

    std::vector<std::pair<std::size_t, std::string>> seen;
    // The callback receives each path's index with its content, in the order given, and a repeated
    // path is delivered again.
    db.ReadContents(paths, [&](std::size_t index, std::string_view content) {
        seen.emplace_back(index, content);
    });

    EXPECT_EQ(seen, (std::vector<std::pair<std::size_t, std::string>>{
                        {0, std::string("x\0y", 3)}, {1, ""}, {2, "first"}, {3, "first"}}));
    // 3 + 0 + 5 + 5 bytes, with the repeated a.sch counted twice.
    EXPECT_EQ(db.ContentSize(paths), 13);
}

TEST_F(DdbTest, ReadingSeveralDocumentsStopsAtAMissingOne) {
    db.CreateFolder("Proj");
    db.PutDocument("Proj", "a.sch", "Sch", std::nullopt, "first");
    const std::vector<minihost::ddb::DocumentPath> paths = {{"Proj", "a.sch"},
                                                            {"Proj", "gone.sch"}};
    std::size_t calls = 0;
    const std::string message = MessageOf<std::runtime_error>(
        [&] { db.ReadContents(paths, [&](std::size_t, std::string_view) { ++calls; }); });
    EXPECT_CONTAINS(message, "there is no document \"Proj\\gone.sch\"");
    // a.sch was delivered before the missing document threw, so a caller may have handled part of
    // the list.
    EXPECT_EQ(calls, 1U);
    EXPECT_CONTAINS(MessageOf<std::runtime_error>([&] { db.ContentSize(paths); }), "gone.sch");
}

TEST_F(DdbTest, SeveralDocumentsAreWrittenAllOrNoneAndOnlyOverTheirOwnKind) {
    db.CreateFolder("Proj");
    const auto old = db.PutDocument("Proj", "out.csv", "Text", std::nullopt, "old");
    const auto sheet = db.PutDocument("Proj", "out.tng", "Sch", std::nullopt, "a sheet");

    // One entry would overwrite a Sch document with a Text one, so the whole batch fails. new.bom
    // is not created, and out.csv keeps "old".
    const std::string message = MessageOf<std::runtime_error>([&] {
        db.PutDocuments(
            "Proj", {{"new.bom", "Text", "b"}, {"OUT.csv", "Text", "c"}, {"out.tng", "Text", "d"}});
    });
    EXPECT_CONTAINS(message, "\"Proj\\out.tng\" in design database");
    EXPECT_CONTAINS(message, "is a \"Sch\" document");
    EXPECT_FALSE(db.FindDocument("Proj", "new.bom"));
    EXPECT_EQ(db.ReadContent(old), "old");
    EXPECT_EQ(db.ReadContent(sheet), "a sheet");

    // Without the conflicting entry, OUT.csv replaces out.csv in place, keeping its id.
    db.PutDocuments("Proj", {{"new.bom", "Text", "b"}, {"OUT.csv", "Text", "c"}});
    EXPECT_EQ(db.ReadContent("Proj", "new.bom"), "b");
    EXPECT_EQ(db.FindDocument("Proj", "out.csv")->Id, old);
    EXPECT_EQ(db.ReadContent(old), "c");
}

TEST_F(DdbTest, DeletingAnOwnerLeavesItsDocumentsWithoutOne) {
    const auto top = db.PutDocument("", "Top.sch", "Sch", std::nullopt, "");
    const auto sub = db.PutDocument("", "Sub.sch", "Sch", top, "");
    EXPECT_EQ(db.GetDocument(sub)->Owner, top);
    db.DeleteDocument(top);
    EXPECT_FALSE(db.GetDocument(sub)->Owner);
}

TEST_F(DdbTest, OwnersMustExistAndNeverFormACycle) {
    const auto top = db.PutDocument("", "Top.sch", "Sch", std::nullopt, "");
    const auto sub = db.PutDocument("", "Sub.sch", "Sch", top, "");
    // Owning Top by Sub would close the loop Top→Sub→Top, and Top by itself is a loop of one. Both
    // are input errors, while a missing owner is a runtime error.
    EXPECT_THROW(db.PutDocument("", "Top.sch", "Sch", sub, ""), TInputError);
    EXPECT_THROW(db.PutDocument("", "Top.sch", "Sch", top, ""), TInputError);
    EXPECT_CONTAINS(
        MessageOf<std::runtime_error>([&] { db.PutDocument("", "X.sch", "Sch", sub + 100, ""); }),
        "no document");
    // None of the three refused puts gave Top an owner.
    EXPECT_FALSE(db.GetDocument(top)->Owner);
}

TEST_F(DdbTest, BadNamesAndKindsAreRefusedWithTheReason) {
    struct Case {
        std::string folder;
        std::string name;
        std::string kind;
        std::string complaint;
    };
    const std::vector<Case> cases = {
        {"", "", "Sch", "document name must not be empty"},
        {"", "a\\b", "Sch", "document name \"a\\b\" must not contain \"\\\""},
        {"", "a/b", "Sch", "must not contain \"/\""},
        {"", "a:b", "Sch", "must not contain \":\""},
        {"", "a|b", "Sch", "must not contain \"|\""},
        {"", std::string("a\0b", 3), "Sch", "NUL"},
        {"A\\", "n", "Sch", "has an empty level"},
        {"A|B", "n", "Sch", "folder name \"A|B\" must not contain \"|\""},
        {"", "n", "", "document kind must not be empty"},
        {"", "n", "S:h", "document kind \"S:h\" must not contain \":\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.folder + " of " + c.kind);
        EXPECT_CONTAINS(MessageOf<TInputError>(
                            [&] { db.PutDocument(c.folder, c.name, c.kind, std::nullopt, ""); }),
                        c.complaint);
    }
    // A colon is refused in a folder level too.
    EXPECT_THROW(db.CreateFolder("A\\b:c"), TInputError);
    // None of the refusals left a document or folder behind.
    EXPECT_TRUE(db.ListDocuments("").empty());
    EXPECT_TRUE(db.ListFolders("").empty());
}

TEST_F(DdbTest, MissingFoldersAreErrorsWhereTheyMustExist) {
    EXPECT_CONTAINS(MessageOf<std::runtime_error>(
                        [&] { db.PutDocument("Gone", "n", "Text", std::nullopt, ""); }),
                    "no folder \"Gone\"");
    EXPECT_THROW(db.ListDocuments("Gone"), std::runtime_error);
    EXPECT_THROW(db.ListFolders("Gone"), std::runtime_error);
}

TEST_F(DdbTest, AStaleIdentifierNamesNothingAndIsNeverReused) {
    const auto id = db.PutDocument("", "Old.txt", "Text", std::nullopt, "old");
    db.DeleteDocument(id);
    EXPECT_FALSE(db.GetDocument(id));
    EXPECT_CONTAINS(MessageOf<std::runtime_error>([&] { db.ReadContent(id); }),
                    "no document " + std::to_string(id));
    EXPECT_THROW(db.DeleteDocument(id), std::runtime_error);
    // A deleted id is not handed out again, even for the same name.
    EXPECT_NE(db.PutDocument("", "Old.txt", "Text", std::nullopt, "new"), id);
}

TEST_F(DdbTest, AddressOfADocumentFindsItAgain) {
    db.CreateFolder("Proj\\Sub");
    const auto id = db.PutDocument("proj\\sub", "Main.sch", "Sch", std::nullopt, "");
    const auto address = db.AddressOf(*db.GetDocument(id));
    // AddressOf uses the stored folder spelling Proj\Sub rather than the spelling passed in, with
    // object field 0.
    EXPECT_EQ(address.GetProperty_AsParameters(),
              "DDB::" + db.Path() + "::" + std::to_string(id) + "::0::Sch::Proj\\Sub\\Main.sch");
}

TEST_F(DdbTest, TwoDatabaseFilesAreIndependent) {
    auto other = DesignDatabase::Create(dir.File("other.ddb"));
    db.PutDocument("", "Same.txt", "Text", std::nullopt, "mine");
    other.PutDocument("", "Same.txt", "Text", std::nullopt, "other");
    EXPECT_EQ(db.ReadContent("", "Same.txt"), "mine");
    // Reopening from the path shows that other's content lives in its own file.
    EXPECT_EQ(DesignDatabase::Open(other.Path()).ReadContent("", "Same.txt"), "other");
}

TEST(DesignDatabase, CreatingOverAnExistingFileIsRefusedAndLeavesItAlone) {
    const testing_support::TempDir dir;
    const auto path = dir.File("taken.ddb");
    testing_support::WriteFile(path, "precious");
    EXPECT_CONTAINS(MessageOf<std::runtime_error>([&] { DesignDatabase::Create(path); }), "exists");
    EXPECT_EQ(testing_support::ReadFile(path), "precious");
}

TEST(DesignDatabase, ARelativePathBecomesAbsolute) {
    const testing_support::TempDir dir;
    const auto here = std::filesystem::current_path();
    // dir.File("") is the temporary folder itself, made the working directory so "rel.ddb" is
    // resolved there.
    std::filesystem::current_path(dir.File(""));
    const auto path = DesignDatabase::Create("rel.ddb").Path();
    // Restored before the checks, so Path must already be absolute to still name the same file.
    std::filesystem::current_path(here);
    EXPECT_TRUE(std::filesystem::path(path).is_absolute());
    EXPECT_TRUE(std::filesystem::equivalent(path, dir.File("rel.ddb")));
    EXPECT_NO_THROW(DesignDatabase::Open(path));
}

} // namespace
