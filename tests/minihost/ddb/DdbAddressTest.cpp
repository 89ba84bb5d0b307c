/*
 * Tests the text form of a design-database address, "DDB::database::object id::object
 * field::kind::folder\name". The tests cover parsing it into fields, writing it back, and refusing
 * malformed text or fields with no valid text form. Imported parses one text into a fresh address.
 * Parse errors must be TInputError messages saying what is wrong, and a failed parse must leave
 * the earlier content of the address in place.
 */
#include "host/Ddb_address.h"
#include "host/Rt_util.h"

#include "DdbTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ddb_address::TDDBAddress;
using testing_support::MessageOf;

TDDBAddress Imported(const std::string& text) {
    TDDBAddress address;
    address.Import_FromParameters(text);
    return address;
}

// The final field splits at its last backslash. For example, A\B\C\BOM.TXT gives folder A\B\C and
// name BOM.TXT, while Top.sch alone gives an empty folder.
TEST(DdbAddress, TextFormRoundTripsAndEndsWithTheDocumentName) {
    struct Case {
        std::string text;
        std::string database;
        std::int32_t id;
        std::int32_t field;
        std::string kind;
        std::string folder;
        std::string name;
    };
    // Includes both int32 limits, an empty kind, a relative path with spaces, high bytes and dots
    // inside the name.
    const std::vector<Case> cases = {
        {"DDB::/p/design.ddb::12::0::Sch::Project\\Main.sch", "/p/design.ddb", 12, 0, "Sch",
         "Project", "Main.sch"},
        {"DDB::/p/d.ddb::-1::0::Text::A\\B\\C\\BOM.TXT", "/p/d.ddb", -1, 0, "Text", "A\\B\\C",
         "BOM.TXT"},
        {"DDB::/p/d.ddb::7::3::Sch::Top.sch", "/p/d.ddb", 7, 3, "Sch", "", "Top.sch"},
        {"DDB::rel dir\\x.ddb::0::-5::::name with spaces", "rel dir\\x.ddb", 0, -5, "", "",
         "name with spaces"},
        {"DDB::C:\\x.ddb::2147483647::-2147483648::Text::F\\\xb5\xff.v1.csv", "C:\\x.ddb",
         2147483647, -2147483648, "Text", "F", "\xb5\xff.v1.csv"},
        {"DDB::/d.ddb::-1::0::Text::F\\VxParts2024_01_02 030405678_mainrev.csv", "/d.ddb", -1, 0,
         "Text", "F", "VxParts2024_01_02 030405678_mainrev.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto address = Imported(c.text);
        EXPECT_EQ(address.Database, c.database);
        EXPECT_EQ(address.ObjectId, c.id);
        EXPECT_EQ(address.ObjectField, c.field);
        EXPECT_EQ(address.Kind, c.kind);
        EXPECT_EQ(address.Folder, c.folder);
        EXPECT_EQ(address.RealAddress.GetProperty_Name(), c.name);
        EXPECT_EQ(address.GetProperty_AsParameters(), c.text);

        // The extension of the whole text is the document's.
        address.RealAddress.SetProperty_Name(Rt_util::ForceFileNameExtension(c.name, "TXT"));
        // Because the name is the last field, forcing an extension on the name or on the whole
        // text agrees. For example, Main.sch becomes Main.TXT either way.
        EXPECT_EQ(address.GetProperty_AsParameters(),
                  Rt_util::ForceFileNameExtension(c.text, "TXT"));
    }
}

TEST(DdbAddress, MalformedTextIsRefusedSayingWhatIsWrongAndLeavesTheAddressAlone) {
    struct Case {
        std::string text;
        std::string complaint;
    };
    // Object ids must be plain decimal int32. "+1", " 1" and 2147483648, one past the maximum, are
    // refused. A third colon after the database makes the id ":1".
    const std::vector<Case> cases = {
        {"", "too few fields"},
        {"DDB::/d.ddb::1::0::Sch", "too few fields"},
        {"DDX::/d.ddb::1::0::Sch::n", "does not begin with \"DDB::\""},
        {"DDB::::1::0::Sch::n", "database file name must not be empty"},
        {"DDB::/d.ddb:::1::0::Sch::n", "object id \":1\""},
        {"DDB:::/d.ddb::1::0::Sch::n", "must not begin or end with \":\""},
        {"DDB::/d.ddb::x::0::Sch::n", "object id \"x\" is not"},
        {"DDB::/d.ddb::+1::0::Sch::n", "object id \"+1\" is not"},
        {"DDB::/d.ddb:: 1::0::Sch::n", "object id \" 1\" is not"},
        {"DDB::/d.ddb::2147483648::0::Sch::n", "object id \"2147483648\" is not"},
        {"DDB::/d.ddb::1::::Sch::n", "object field \"\" is not"},
        {"DDB::/d.ddb::1::0::S:h::n", "document kind \"S:h\" must not contain \":\""},
        {"DDB::/d.ddb::1::0::Sch::", "document name must not be empty"},
        {"DDB::/d.ddb::1::0::Sch::F\\", "document name must not be empty"},
        {"DDB::/d.ddb::1::0::Sch::\\n", "no \"\\\" before its name"},
        {"DDB::/d.ddb::1::0::Sch::A\\\\n", "has an empty level"},
        {"DDB::/d.ddb::1::0::Sch::F\\a/b", "document name \"a/b\" must not contain \"/\""},
        {"DDB::/d.ddb::1::0::Sch::F\\a:b", "document name \"a:b\" must not contain \":\""},
        {"DDB::/d.ddb::1::0::Sch::F:G\\n", "folder name \"F:G\" must not contain \":\""},
        {"DDB::/d.ddb::1::0::Sch::n|ShowBom=False", "must not contain \"|\""},
        {std::string("DDB::/d.ddb::1::0::Sch::a\0b", 27), "NUL"},
    };
    // A valid address loaded first, so each case can check that it survives the failed import
    // unchanged.
    const std::string before = "DDB::/kept.ddb::5::0::Sch::Kept\\Kept.sch";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto address = Imported(before);
        const auto message = MessageOf<TInputError>([&] { address.Import_FromParameters(c.text); });
        EXPECT_CONTAINS(message, c.complaint);
        EXPECT_EQ(address.GetProperty_AsParameters(), before);
    }
}

// Writing the text form validates the fields. Values that could not be parsed back, such as
// separators inside a field or an empty name, make GetProperty_AsParameters throw TInputError.
TEST(DdbAddress, FieldsWithoutATextFormAreRefused) {
    struct Case {
        std::string what;
        void (*spoil)(TDDBAddress&);
    };
    const std::vector<Case> cases = {
        {"empty database", [](TDDBAddress& a) { a.Database.clear(); }},
        {"| in database", [](TDDBAddress& a) { a.Database = "/a|b.ddb"; }},
        {":: in database", [](TDDBAddress& a) { a.Database = "/a::b.ddb"; }},
        {"database ending in :", [](TDDBAddress& a) { a.Database = "/a.ddb:"; }},
        {": in kind", [](TDDBAddress& a) { a.Kind = "S:h"; }},
        {"| in kind", [](TDDBAddress& a) { a.Kind = "S|h"; }},
        {"folder ending in \\", [](TDDBAddress& a) { a.Folder = "A\\"; }},
        {"folder beginning with \\", [](TDDBAddress& a) { a.Folder = "\\A"; }},
        {"/ in folder", [](TDDBAddress& a) { a.Folder = "A/B"; }},
        {"empty name", [](TDDBAddress& a) { a.RealAddress.SetProperty_Name(""); }},
        {"\\ in name", [](TDDBAddress& a) { a.RealAddress.SetProperty_Name("a\\b"); }},
        {"| in name", [](TDDBAddress& a) { a.RealAddress.SetProperty_Name("a|b"); }},
        {"/ in name", [](TDDBAddress& a) { a.RealAddress.SetProperty_Name("2024/01/02"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto address = Imported("DDB::/d.ddb::1::0::Sch::F\\n.sch");
        c.spoil(address);
        EXPECT_THROW(address.GetProperty_AsParameters(), TInputError);
    }
}

} // namespace
