/*
 * Tests TTextStream, a text stream over documents in a design database that the DdbTest fixture
 * provides as db, with Address building the address string of a document. A stream is bound to an
 * address with Rt_ddb::AssignDDB, then opened with Reset for reading or Rewrite for writing, used
 * with ReadLn, WriteLn and Eof, and ended with Close. The helpers ReadAll and Write wrap that
 * order. Reading must accept LF, CR LF and lone CR line ends, while writing always ends lines with
 * CR LF. A written document takes the place of the old one only once the stream is closed.
 */
#include "host/Ddb_database.h"
#include "host/Ddb_edit.h"
#include "host/Rt_ddb.h"

#include "DdbTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rt_ddb::TTextStream;
using testing_support::DdbTest;
using testing_support::MessageOf;

class TextStreamTest : public DdbTest {
protected:
    // Reads every line up to Eof and expects each ReadLn to succeed. It then expects one more
    // ReadLn to fail and to empty its argument, which is why after starts as a non-empty string.
    // The stream must no longer be open after Close.
    std::vector<std::string> ReadAll(const std::string& address) {
        TTextStream stream;
        Rt_ddb::AssignDDB(stream, address, "admin");
        stream.Reset();
        std::vector<std::string> lines;
        for (std::string line; !stream.Eof();) {
            EXPECT_TRUE(stream.ReadLn(line));
            lines.push_back(line);
        }
        std::string after = "unchanged";
        EXPECT_FALSE(stream.ReadLn(after));
        EXPECT_EQ(after, "");
        stream.Close();
        EXPECT_FALSE(stream.IsOpen());
        return lines;
    }

    // Leaves the stream open, so each test can check the database before Close or destruction and
    // must end the stream itself.
    void Write(TTextStream& stream, const std::string& address,
               const std::vector<std::string>& lines) {
        Rt_ddb::AssignDDB(stream, address, "Admin");
        stream.Rewrite();
        for (const auto& line : lines) {
            stream.WriteLn(line);
        }
    }
};

TEST_F(TextStreamTest, ReadsLinesEndedByLfCrLfOrALoneCr) {
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    };
    // One MiB of 'x'. Cutting one or two bytes puts the line end next to that length: in
    // mib.substr(1) + "\r\n", the CR sits at offset 1048575 and the LF at 1048576.
    const std::string mib(1 << 20, 'x');
    const std::vector<Case> cases = {
        {"", {}},
        {"\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"a\rb\r\n", {"a", "b"}},
        {"a\r\rb\r", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {std::string("\xb5\0\xff\r\n\0", 6), {std::string("\xb5\0\xff", 3), std::string(1, '\0')}},
        // Line ends on and around the boundaries of the pieces a stream reads at a time.
        {mib.substr(2) + "\r\ntail", {mib.substr(2), "tail"}},
        {mib.substr(1) + "\r\ntail", {mib.substr(1), "tail"}},
        {mib.substr(1) + "\r\n", {mib.substr(1)}},
        {mib.substr(1) + "\r\r\n", {mib.substr(1), ""}},
        {mib + "\r\ntail", {mib, "tail"}},
        {mib + mib + "x\n", {mib + mib + "x"}},
    };
    for (const auto& c : cases) {
        // Only the first 20 bytes go into the trace, because some contents are over 2 MiB long.
        SCOPED_TRACE(c.content.substr(0, 20) + " of " + std::to_string(c.content.size()));
        // Each case replaces the content of the same document, and the read below uses another
        // spelling of its name, so name lookup must ignore case.
        db.PutDocument("", "In.csv", "Text", std::nullopt, c.content);
        EXPECT_EQ(ReadAll(Address("", "in.CSV")), c.lines);
    }
}

TEST_F(TextStreamTest, WritesEveryLineWithCrLfAndKeepsBytes) {
    db.CreateFolder("Proj");
    TTextStream stream;
    // The content is checked as 21 bytes with an explicit length because of the NUL: 3 + 2 + 5 + 5
    // + 6. The lone CR inside "a\rb" is written as it is.
    Write(stream, Address("Proj", "Out.TXT", ""),
          {"a", "", std::string("\xb5\0z", 3), "a\rb", "last"});
    stream.Close();

    const auto document = db.FindDocument("Proj", "Out.TXT");
    ASSERT_TRUE(document);
    EXPECT_EQ(db.ReadContent(document->Id),
              std::string("a\r\n\r\n\xb5\0z\r\na\rb\r\nlast\r\n", 21));
    EXPECT_EQ(document->Kind, "Text");
    // A document made by a text stream has no owner.
    EXPECT_FALSE(document->Owner);

    // A text stream writes text documents, whatever kind its address names.
    Write(stream, Address("Proj", "Out.CSV", "Sch"), {});
    stream.Close();
    EXPECT_EQ(db.FindDocument("Proj", "Out.CSV")->Kind, "Text");
    EXPECT_EQ(db.ReadContent("Proj", "Out.CSV"), "");
}

// A report named after a sheet must never overwrite the sheet.
TEST_F(TextStreamTest, NeverReplacesADocumentOfAnotherKind) {
    db.CreateFolder("Proj");
    db.PutDocument("Proj", "main.sch", "Sch", std::nullopt, "sheet\r\n");
    TTextStream stream;
    Rt_ddb::AssignDDB(stream, Address("Proj", "main.sch", "Sch"), "Admin");
    // Rewrite must throw a runtime_error that names the kind of the existing document.
    try {
        stream.Rewrite();
        FAIL() << "the sheet was opened for writing";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("is a \"Sch\" document"), std::string::npos)
            << e.what();
    }
    // After the refusal, the sheet keeps both its content and its kind.
    EXPECT_EQ(db.ReadContent("Proj", "main.sch"), "sheet\r\n");
    EXPECT_EQ(db.FindDocument("Proj", "main.sch")->Kind, "Sch");
}

TEST_F(TextStreamTest, WrittenDocumentAppearsWholeOnlyWhenClosed) {
    struct Case {
        std::string what;
        std::optional<std::string> old;
        std::size_t lines;
    };
    // 2000 lines of 1 KiB go beyond what a stream keeps in memory.
    const std::vector<Case> cases = {
        {"new, small", std::nullopt, 3},
        {"new, big", std::nullopt, 2000},
        {"replacing, small", "old\r\n", 3},
        {"replacing, big", "old\r\n", 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::TempDir folder;
        // Each case gets its own new database in a temporary folder, so the single-document count
        // at the end sees only this case.
        auto own = minihost::ddb::DesignDatabase::Create(folder.File("d.ddb"));
        std::optional<minihost::ddb::DocumentId> oldId;
        if (c.old) {
            oldId = own.PutDocument("", "bom.txt", "Text", std::nullopt, *c.old);
        }
        std::vector<std::string> lines;
        std::string expected;
        for (std::size_t i = 0; i < c.lines; ++i) {
            // Each line is its index followed by 1024 copies of one letter, cycling a to z. For
            // example, i = 27 gives "27" and 1024 'b'.
            lines.push_back(std::to_string(i) + std::string(1024, static_cast<char>('a' + i % 26)));
            expected += lines.back() + "\r\n";
        }
        TTextStream stream;
        // The address is written out in full, and its name is spelled in capitals while the old
        // document is "bom.txt".
        Write(stream, "DDB::" + own.Path() + "::-1::0::Text::BOM.TXT", lines);

        // Before Close, the document exists only if it existed before, and an old document still
        // holds its old content.
        EXPECT_EQ(
            Ddb_database::DDB_ObjectExistSpecific("DDB::" + own.Path() + "::-1::0::Text::BOM.TXT"),
            c.old.has_value());
        if (c.old) {
            EXPECT_EQ(own.ReadContent("", "bom.txt"), *c.old);
        }

        stream.Close();
        const auto document = own.FindDocument("", "bom.txt");
        ASSERT_TRUE(document);
        EXPECT_EQ(own.ReadContent(document->Id), expected);
        // The replaced document keeps its id but takes the spelling of the name from the stream's
        // address.
        EXPECT_EQ(document->Name, "BOM.TXT");
        if (oldId) {
            EXPECT_EQ(document->Id, *oldId);
        }
        // Exactly one document is left, whether the document was new or replaced.
        EXPECT_EQ(own.ListDocuments("").size(), 1u);
    }
}

// The stream goes out of scope while still open for writing.
TEST_F(TextStreamTest, DestroyingAnOpenWritingStreamKeepsWhatWasWritten) {
    {
        TTextStream stream;
        Write(stream, Address("", "Out.txt"), {"kept"});
    }
    EXPECT_EQ(db.ReadContent("", "Out.txt"), "kept\r\n");
}

// Two streams write to one database at the same time, with their WriteLn calls interleaved.
TEST_F(TextStreamTest, TwoStreamsWriteOneDatabaseAtOnce) {
    TTextStream text;
    TTextStream csv;
    Write(text, Address("", "Bom.TXT"), {"t1"});
    Write(csv, Address("", "Bom.CSV"), {"c1"});
    text.WriteLn("t2");
    csv.WriteLn("c2");
    text.Close();
    csv.Close();
    EXPECT_EQ(db.ReadContent("", "Bom.TXT"), "t1\r\nt2\r\n");
    EXPECT_EQ(db.ReadContent("", "Bom.CSV"), "c1\r\nc2\r\n");
}

// After the first line is read, the document is replaced and then deleted. The open stream must
// still return the second line of the content it opened.
TEST_F(TextStreamTest, AReadingStreamKeepsTheVersionItOpened) {
    db.PutDocument("", "Temp.csv", "Text", std::nullopt, "one\r\ntwo\r\n");
    TTextStream stream;
    Rt_ddb::AssignDDB(stream, Address("", "Temp.csv"), "admin");
    stream.Reset();
    std::string line;
    ASSERT_TRUE(stream.ReadLn(line));

    db.PutDocument("", "Temp.csv", "Text", std::nullopt, "changed\r\n");
    Ddb_edit::DDB_Delete(db.AddressOf(*db.FindDocument("", "Temp.csv")), "Admin", false);

    ASSERT_TRUE(stream.ReadLn(line));
    EXPECT_EQ(line, "two");
    EXPECT_TRUE(stream.Eof());
    stream.Close();
    // Closing the stream does not bring the deleted document back.
    EXPECT_FALSE(db.FindDocument("", "Temp.csv"));
}

TEST_F(TextStreamTest, MissingDocumentsAndFoldersAreErrors) {
    db.CreateFolder("Proj");
    TTextStream stream;
    Rt_ddb::AssignDDB(stream, Address("Proj", "Absent.csv"), "admin");
    // The error names the folder and document joined by a backslash, and names the database's
    // path. A failed Reset leaves the stream closed.
    const auto message = MessageOf<std::runtime_error>([&] { stream.Reset(); });
    EXPECT_CONTAINS(message, "Proj\\Absent.csv");
    EXPECT_CONTAINS(message, db.Path());
    EXPECT_FALSE(stream.IsOpen());

    // The stream can be bound again because the failed Reset left it closed. A missing folder
    // fails both Reset and Rewrite.
    Rt_ddb::AssignDDB(stream, Address("Gone", "Absent.csv"), "admin");
    EXPECT_THROW(stream.Reset(), std::runtime_error);
    EXPECT_CONTAINS(MessageOf<std::runtime_error>([&] { stream.Rewrite(); }), "no folder \"Gone\"");
    EXPECT_FALSE(stream.IsOpen());
}

TEST_F(TextStreamTest, MisuseIsALogicError) {
    db.PutDocument("", "In.csv", "Text", std::nullopt, "a\r\n");
    struct Case {
        std::string what;
        // Only captureless lambdas fit this function pointer.
        void (*misuse)(TTextStream&, const std::string&);
    };
    const std::vector<Case> cases = {
        {"reset unbound", [](TTextStream& s, const std::string&) { s.Reset(); }},
        {"rewrite unbound", [](TTextStream& s, const std::string&) { s.Rewrite(); }},
        {"read closed",
         [](TTextStream& s, const std::string& a) {
             Rt_ddb::AssignDDB(s, a, "admin");
             std::string line;
             s.ReadLn(line);
         }},
        {"eof closed",
         [](TTextStream& s, const std::string& a) {
             Rt_ddb::AssignDDB(s, a, "admin");
             (void)s.Eof();
         }},
        {"write closed",
         [](TTextStream& s, const std::string& a) {
             Rt_ddb::AssignDDB(s, a, "admin");
             s.WriteLn("x");
         }},
        {"read after close",
         [](TTextStream& s, const std::string& a) {
             Rt_ddb::AssignDDB(s, a, "admin");
             s.Reset();
             s.Close();
             std::string line;
             s.ReadLn(line);
         }},
        {"write while reading",
         [](TTextStream& s, const std::string& a) {
             Rt_ddb::AssignDDB(s, a, "admin");
             s.Reset();
             s.WriteLn("x");
         }},
        {"bind while open",
         [](TTextStream& s, const std::string& a) {
             Rt_ddb::AssignDDB(s, a, "admin");
             s.Reset();
             Rt_ddb::AssignDDB(s, a, "admin");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses a new stream, so no case inherits the state of another.
        TTextStream stream;
        EXPECT_THROW(c.misuse(stream, Address("", "In.csv")), std::logic_error);
    }
    // None of the misuses changed the document.
    EXPECT_EQ(db.ReadContent("", "In.csv"), "a\r\n");

    TTextStream stream;
    // A plain file name is not a database address, so AssignDDB throws TInputError. Close on the
    // never-bound stream must still not throw.
    EXPECT_THROW(Rt_ddb::AssignDDB(stream, "In.csv", "admin"), TInputError);
    EXPECT_NO_THROW(stream.Close());
}

// Reset on a stream still open for writing closes it first, so the line just written can be read
// back.
TEST_F(TextStreamTest, ReopeningClosesFirstSoWritesAreKept) {
    TTextStream stream;
    Write(stream, Address("", "Out.txt"), {"one"});
    stream.Reset();
    std::string line;
    ASSERT_TRUE(stream.ReadLn(line));
    EXPECT_EQ(line, "one");
    EXPECT_TRUE(stream.Eof());
}

} // namespace
