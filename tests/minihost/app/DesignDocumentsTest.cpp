// The database commands as library functions: create, import, list and export.
#include "host/InputError.h"
#include "minihost/app/DocumentTree.h"
#include "minihost/app/DocumentsFolder.h"
#include "minihost/app/ExportDocument.h"
#include "minihost/app/ImportSheet.h"
#include "support/BomText.h"
#include "support/MessageOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using minihost::app::ExportDocument;
using minihost::app::ImportSheet;
using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::MessageOf;
using testing_support::ReadFile;
using testing_support::TempDir;

class DesignDocuments : public ::testing::Test {
protected:
    // dir is declared before database, so the temporary folder exists when the database file is
    // created in it, and each test starts with an empty database.
    DesignDocuments() : database(minihost::app::CreateDesignDatabase(dir.File("design.ddb"))) {}

    // A minimal sheet: the header line and one component with value 10k, each line ended by eol,
    // CR LF unless given.
    std::string Sheet(const std::string& designator, const std::string& eol = "\r\n") {
        return HeaderLine() + eol + ComponentLine(designator, "10k") + eol;
    }

    // The designator is the name's first letter plus 1, so main.sch holds m1 and its export equals
    // Sheet("m1"); the file name and the document name are both name.
    void Import(const std::string& name, const std::optional<std::string>& under = {}) {
        ImportSheet(database, Sheet(name.substr(0, 1) + "1"), name, name, under);
    }

    // With no target path the document's bytes go only to the stream.
    std::string Exported(const std::string& name) {
        std::ostringstream out;
        ExportDocument(database, name, std::nullopt, out);
        return out.str();
    }

    TempDir dir;
    minihost::ddb::DesignDatabase database;
};

TEST_F(DesignDocuments, ASheetComesBackByteForByteWithCrLfLineEnds) {
    // Bytes above 127 and quotes inside a field must survive the round trip unchanged.
    const std::string crlf = Sheet("R1") + ComponentLine("R2", "caf\xC3\xA9 \"x\"") + "\r\n";
    ImportSheet(database, crlf, "a.sch", "main.sch", std::nullopt);
    EXPECT_EQ(Exported("main.sch"), crlf);
    EXPECT_EQ(Exported("MAIN.SCH"), crlf); // names compare without regard to case

    // Stored from LF-only input, the sheet is exported with CR LF line ends, and a folder prefix
    // joined by a backslash finds it as well.
    ImportSheet(database, Sheet("C1", "\n"), "b.sch", "power.sch", std::nullopt);
    EXPECT_EQ(Exported("Documents\\power.sch"), Sheet("C1"));

    ExportDocument(database, "main.sch", dir.File("out.sch"), std::cout);
    EXPECT_EQ(ReadFile(dir.File("out.sch")), crlf);
    // Imported with no owner, the sheet is a plain Sch document at the folder's top.
    const auto kept = database.FindDocument("Documents", "main.sch");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Kind, "Sch");
    EXPECT_FALSE(kept->Owner);
}

TEST_F(DesignDocuments, SubSheetsAreOwnedByTheirSheetAndListedBelowIt) {
    Import("main.sch");
    // The owner may be named in any case, and also by a path with forward slashes, as in the last
    // import, which places other.sch in the owner's folder Old.
    Import("power.sch", "main.sch");
    Import("audio.sch", "MAIN.sch");
    Import("filter.sch", "audio.sch");
    database.PutDocument("Documents", "main.TXT", "Text", std::nullopt, "report\r\n");
    database.CreateFolder("Documents\\Old");
    database.PutDocument("Documents\\Old", "old.sch", "Sch", std::nullopt, Sheet("R1"));
    Import("other.sch", "Documents/Old/old.sch");

    EXPECT_EQ(database.GetDocument(*database.FindDocument("Documents", "filter.sch")->Owner)->Name,
              "audio.sch");
    EXPECT_EQ(database.FindDocument("Documents\\Old", "other.sch")->Kind, "Sch");
    // Each level indents two spaces and the kinds line up in one column; a sheet's sub-sheets
    // follow it directly, before the next document of its folder.
    EXPECT_EQ(minihost::app::DocumentTree(database), "Documents         Folder\n"
                                                     "  main.sch        Sch\n"
                                                     "    power.sch     Sch\n"
                                                     "    audio.sch     Sch\n"
                                                     "      filter.sch  Sch\n"
                                                     "  main.TXT        Text\n"
                                                     "  Old             Folder\n"
                                                     "    old.sch       Sch\n"
                                                     "      other.sch   Sch\n");
}

TEST_F(DesignDocuments, ImportRefusesAndStoresNothing) {
    Import("main.sch");
    database.PutDocument("Documents", "notes.txt", "Text", std::nullopt, "hello\r\n");
    // Each import fails on its own ground: a data line with 2 fields, a name already used up to
    // case, an owner that is absent or not a sheet, a name holding a bar.
    const struct {
        std::string bytes;
        std::string name;
        std::optional<std::string> under;
        std::string message;
    } cases[] = {
        {HeaderLine() + "\nR1,10k\n", "new.sch", {}, "new.sch: line 2 has 2 fields"},
        {Sheet("R5"), "Main.sch", {}, "already has a document main.sch in \"Documents\""},
        {Sheet("R5"), "new.sch", "absent.sch", "has no document absent.sch in \"Documents\""},
        {Sheet("R5"), "new.sch", "notes.txt",
         "notes.txt is a document of kind Text, not a "
         "schematic sheet"},
        {Sheet("R5"), "a|b.sch", {}, "a|b.sch"},
    };
    for (const auto& c : cases) {
        const std::string message = MessageOf<TInputError>(
            [&] { ImportSheet(database, c.bytes, c.name, c.name, c.under); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // Only main.sch and notes.txt remain and main.sch still holds m1, so no refused import stored
    // or replaced anything.
    EXPECT_EQ(database.ListDocuments("Documents").size(), 2u);
    EXPECT_EQ(Exported("main.sch"), Sheet("m1"));
}

TEST_F(DesignDocuments, CreateRefusesAnExistingFile) {
    // Creating over an existing database, or over any existing file, throws a runtime_error naming
    // the path and leaves the file's bytes as they were.
    const std::string before = ReadFile(database.Path());
    const std::string message = MessageOf<std::runtime_error>(
        [&] { minihost::app::CreateDesignDatabase(database.Path()); });
    EXPECT_NE(message.find(database.Path()), std::string::npos) << message;
    EXPECT_EQ(ReadFile(database.Path()), before);

    const std::string other = dir.Write("other.txt", "mine");
    MessageOf<std::runtime_error>([&] { minihost::app::CreateDesignDatabase(other); });
    EXPECT_EQ(ReadFile(other), "mine");
}

TEST_F(DesignDocuments, ExportNeverWritesOverTheDatabaseAndReplacesOnlyOnSuccess) {
    Import("main.sch");
    const std::string before = ReadFile(database.Path());
    std::filesystem::create_symlink(database.Path(), dir.File("link.ddb"));
    std::filesystem::create_directory(dir.File("sub"));
    // The database path, a link to it and a path through sub/.. all reach the same file and each
    // is refused by that name.
    for (const std::string& over :
         {database.Path(), dir.File("link.ddb"), dir.File("sub/../design.ddb")}) {
        const std::string message =
            MessageOf<TInputError>([&] { ExportDocument(database, "main.sch", over, std::cout); });
        EXPECT_NE(message.find("it is the design database " + database.Path() + " itself"),
                  std::string::npos)
            << message;
    }
    EXPECT_EQ(ReadFile(database.Path()), before);

    const std::string kept = dir.Write("kept.txt", "keep me");
    // An unknown document is refused before the target file is touched.
    EXPECT_NE(MessageOf<TInputError>([&] {
                  ExportDocument(database, "absent.sch", kept, std::cout);
              }).find("has no document absent.sch"),
              std::string::npos);
    EXPECT_EQ(ReadFile(kept), "keep me");
    // A target inside a folder that does not exist fails with a runtime_error saying it cannot
    // write there.
    EXPECT_NE(MessageOf<std::runtime_error>([&] {
                  ExportDocument(database, "main.sch", dir.File("no/such/out"), std::cout);
              }).find("cannot write " + dir.File("no/such/out")),
              std::string::npos);
    EXPECT_EQ(std::filesystem::directory_iterator(dir.File("sub")),
              std::filesystem::directory_iterator()); // no temporary file left

    // A link keeps pointing where it did; the file it points to is replaced.
    std::filesystem::create_symlink(kept, dir.File("kept.link"));
    ExportDocument(database, "main.sch", dir.File("kept.link"), std::cout);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("kept.link")));
    EXPECT_EQ(ReadFile(kept), Sheet("m1"));
}

} // namespace
