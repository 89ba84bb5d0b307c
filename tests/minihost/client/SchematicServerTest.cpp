/*
 * Runs the schematic server's ReportBOM command against a four-sheet project held in a design
 * database, then checks what the database holds afterwards and how the BOM scanner groups it.
 * SetUp opens the project through HostFixture. Target builds a Text address beside main.sch, and
 * Report sends the command with a padded, NUL-terminated buffer. The tests cover a whole-project
 * report with its three companion documents, and a single sheet reproduced with CRLF line ends.
 * They also check a write that is all or nothing and refuses to replace a sheet, and calls that
 * are refused with a message giving the cause where one is expected.
 */
#include "engine/BomScanner.h"
#include "host/Ddb_address.h"
#include "host/Ddb_database.h"
#include "host/Rt_ddb.h"
#include "host/Schprocs.h"

#include "support/BomText.h"
#include "support/HostFixture.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::HostFixture;
using testing_support::SheetText;

// Reads a design-database document through a text stream, as the run reads its input.
class StreamSource : public engine::ILineSource {
public:
    // Binds the stream to the document at address as user "admin" and resets it for reading, so
    // ReadLine can be called straight after construction.
    explicit StreamSource(const std::string& address) {
        Rt_ddb::AssignDDB(stream_, address, "admin");
        stream_.Reset();
    }
    // ReadLn's result is passed straight through, so its false is the source's end-of-input
    // signal.
    bool ReadLine(std::string& line) override { return stream_.ReadLn(line); }

private:
    Rt_ddb::TTextStream stream_;
};

// A part-type value with a comma, quotes and non-ASCII bytes. It sits on two sheets, so the
// grouping test checks that it survives CSV writing and scanning intact and is counted twice.
const std::string kOddField = "Conn, 2x5 \"hot\" \xb5\xe2\x88\x92";

class SchematicServer : public HostFixture {
protected:
    void SetUp() override {
        // 10k appears three times (R1, R2, R3), kOddField twice (J1, J2) and 100nF twice (C1, C2).
        // The fourth sheet has only a header, so a grouped report has three part rows under its
        // header.
        OpenProject({
            SheetText({HeaderLine(), ComponentLine("R1", "10k"), ComponentLine("J1", kOddField),
                       ComponentLine("C1", "100nF")}),
            SheetText({HeaderLine(), ComponentLine("R2", "10k"), ComponentLine("C2", "100nF")}),
            SheetText({HeaderLine(), ComponentLine("R3", "10k"), ComponentLine("J2", kOddField)}),
            SheetText({HeaderLine()}), // a sub-sheet without components
        });
    }

    // The address the run would ask for: the temporary name beside the top sheet.
    Ddb_address::TDDBAddress Target(const std::string& name) {
        Ddb_address::TDDBAddress address;
        address.Import_FromParameters(Document("main.sch").address);
        // Object id and field are reset, so only the database and folder carry over from main.sch.
        address.ObjectId = -1;
        address.ObjectField = 0;
        address.Kind = "Text";
        // Only the name changes, so the report lands in main.sch's folder.
        address.RealAddress.SetProperty_Name(name);
        return address;
    }

    int Report(const std::string& parameters, Windows::HWND window) {
        std::string buffer = parameters;
        // Grown to at least 255 bytes plus a NUL, so the 255 passed as the buffer length never
        // exceeds the allocation. For example, a 40-character parameter string becomes a 256-byte
        // buffer.
        buffer.resize(std::max<std::size_t>(buffer.size(), 255) + 1, '\0');
        // Returns the command's status, which the tests read as 0 for success and non-zero for
        // refusal.
        return Schprocs::SchAPI_SendCommand("Sch:ReportBOM", buffer.data(), 255, window);
    }
};

// The name from FileName gets .csv, .bom and .tng companions. The CSV holds every component line
// of all sheets in sheet order, and scanning it yields one row per part type.
TEST_F(SchematicServer, ReportsTheWholeProjectAndTheScannerGroupsIt) {
    const auto target = Target("VxParts_main");
    // Asked from a sub-sheet's editor: the report still covers the whole project.
    ASSERT_EQ(
        Report("FileName=" + target.GetProperty_AsParameters() + "|ShowBom=False|ShowCSVFile=False",
               Document("audio.sch").editorWindow),
        0);
    // Same address as the report but naming the .csv companion, which the scanner reads below.
    auto csv = target;
    csv.RealAddress.SetProperty_Name("VxParts_main.csv");
    for (const char* companion : {"VxParts_main.csv", "VxParts_main.bom", "VxParts_main.tng"}) {
        auto address = target;
        address.RealAddress.SetProperty_Name(companion);
        EXPECT_TRUE(Ddb_database::DDB_ObjectExistSpecific(address.GetProperty_AsParameters()))
            << companion;
    }
    auto db = minihost::ddb::DesignDatabase::Open(database);
    EXPECT_EQ(db.ReadContent("Amplifier", "VxParts_main.csv"),
              SheetText({HeaderLine(), ComponentLine("R1", "10k"), ComponentLine("J1", kOddField),
                         ComponentLine("C1", "100nF"), ComponentLine("R2", "10k"),
                         ComponentLine("C2", "100nF"), ComponentLine("R3", "10k"),
                         ComponentLine("J2", kOddField)}));

    // Reads the CSV back through the same stream path the run uses, not through the database API.
    StreamSource source(csv.GetProperty_AsParameters());
    engine::TPartsTable table;
    engine::ScanBom(source, table);
    // Four rows: the header plus one for each of 10k, kOddField and 100nF.
    ASSERT_EQ(table.RowCount(), 4u);
    const engine::TColumnRef partType{0};
    EXPECT_EQ(table.StringColumn(partType),
              (std::vector<std::string>{"Part Type", "10k", kOddField, "100nF"}));
    // Quantities 3, 2 and 2 follow from R1–R3, J1–J2 and C1–C2.
    EXPECT_EQ(table.StringColumn(engine::kQuantityColumn),
              (std::vector<std::string>{"Qty", "3", "2", "2"}));
    // Row 2 is kOddField's group, whose designators are gathered from two different sheets.
    EXPECT_EQ(table.Designators(2).Items(), (std::vector<std::string>{"J1", "J2"}));
}

TEST_F(SchematicServer, OneSheetIsReportedExactlyAsItsText) {
    auto db = minihost::ddb::DesignDatabase::Open(database);
    // Bytes as they stand, LF line ends normalised, a last line without a line end kept.
    const std::string sheet = HeaderLine() + "\n" + ComponentLine("Q1", "BC847") + "\r\n" +
                              "odd line, not even 28 fields \x01\x7f\xff";
    db.CreateFolder("Single");
    db.PutDocument("Single", "one.sch", "Sch", std::nullopt, sheet);
    // The folder is opened only after one.sch is stored, so the host state includes it and
    // Document can find it.
    State().OpenFolder(database, "Single");
    const auto& one = Document("one.sch");
    Ddb_address::TDDBAddress target;
    target.Import_FromParameters(one.address);
    // Unlike Target, the object id and kind stay those of one.sch, and the name carries no
    // extension, yet the report appears as VxPartsOne.csv.
    target.RealAddress.SetProperty_Name("VxPartsOne");
    ASSERT_EQ(Report("FileName=" + target.GetProperty_AsParameters(), one.editorWindow), 0);
    // The header ended in LF and the component line in CRLF, and both come out as CRLF. The
    // unterminated last line gains a CRLF, and its control and high bytes are unchanged.
    EXPECT_EQ(db.ReadContent("Single", "VxPartsOne.csv"),
              HeaderLine() + "\r\n" + ComponentLine("Q1", "BC847") + "\r\n" +
                  "odd line, not even 28 fields \x01\x7f\xff\r\n");
}

// A Sch document already named like the .tng companion makes the whole report fail. One message
// names it, the sheet keeps its content and kind, and neither the .csv nor the .bom is created.
TEST_F(SchematicServer, WritesAllThreeDocumentsOrNoneAndNeverReplacesASheet) {
    auto db = minihost::ddb::DesignDatabase::Open(database);
    const std::string sheet = SheetText({HeaderLine(), ComponentLine("U9", "kept")});
    db.PutDocument("Amplifier", "VxParts_y.tng", "Sch", std::nullopt, sheet);
    // The count before the command, so exactly one new message can be checked.
    const std::size_t messages = State().Messages().size();

    EXPECT_NE(Report("FileName=" + Target("VxParts_y").GetProperty_AsParameters(),
                     Document("main.sch").editorWindow),
              0);

    ASSERT_EQ(State().Messages().size(), messages + 1);
    EXPECT_NE(State().Messages().back().text.find("VxParts_y.tng\" in design database"),
              std::string::npos)
        << State().Messages().back().text;
    EXPECT_EQ(db.ReadContent("Amplifier", "VxParts_y.tng"), sheet);
    EXPECT_EQ(db.FindDocument("Amplifier", "VxParts_y.tng")->Kind, "Sch");
    EXPECT_FALSE(db.FindDocument("Amplifier", "VxParts_y.csv").has_value());
    EXPECT_FALSE(db.FindDocument("Amplifier", "VxParts_y.bom").has_value());
}

// One refused call: the process name, the parameter text, whether the window is a schematic
// editor, and a fragment of the expected message, or nullptr when no message is checked.
struct RefusalCase {
    const char* process;
    std::string parameters;
    bool schematicWindow;
    const char* messagePart;
};

TEST_F(SchematicServer, RefusesWhatItCannotDoAndSaysWhy) {
    const std::string good = "FileName=" + Target("VxParts_x").GetProperty_AsParameters();
    const std::vector<RefusalCase> cases = {
        {"Sch:Unknown", good, true, nullptr},
        {"Sch:ReportBOM", good, false, "shows no schematic sheet"},
        {"Sch:ReportBOM", "ShowBom=False", true, "no FileName"},
        {"Sch:ReportBOM", "FileName=not an address", true, "not an address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        const std::size_t messages = State().Messages().size();
        std::string buffer = c.parameters;
        buffer.push_back('\0');
        // notes.txt's editor is the window that shows no schematic sheet.
        const Windows::HWND window = c.schematicWindow ? Document("main.sch").editorWindow
                                                       : Document("notes.txt").editorWindow;
        // Every case must fail with a non-zero status.
        EXPECT_NE(Schprocs::SchAPI_SendCommand(c.process, buffer.data(), 255, window), 0);
        // The unknown process is checked only for its status.
        if (c.messagePart != nullptr) {
            ASSERT_EQ(State().Messages().size(), messages + 1);
            EXPECT_NE(State().Messages().back().text.find(c.messagePart), std::string::npos)
                << State().Messages().back().text;
        }
    }
    // None of the refused calls created the report's .csv.
    auto db = minihost::ddb::DesignDatabase::Open(database);
    EXPECT_FALSE(db.FindDocument("Amplifier", "VxParts_x.csv").has_value());
}

} // namespace
