/*
 * Exercises the host's database services over a fresh DdbTest database: the existence check,
 * deletion by address, and the timestamp text used in report names. Lookups match folder and name
 * without regard to case, and ignore the address's kind and object id. LocalZone pins TZ for one
 * scope, so the local-time text from DDB_PackTimeStampToString can be checked against fixed
 * strings.
 */
#include "host/Ddb_database.h"
#include "host/Ddb_edit.h"

#include "DdbTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using testing_support::DdbTest;
using testing_support::MessageOf;

Ddb_address::TDDBAddress Parsed(const std::string& text) {
    Ddb_address::TDDBAddress address;
    address.Import_FromParameters(text);
    return address;
}

TEST_F(DdbTest, ExistenceGoesByFolderAndNameWithoutRegardToCase) {
    db.CreateFolder("Proj");
    db.PutDocument("Proj", "Main.sch", "Sch", std::nullopt, "");
    EXPECT_TRUE(Ddb_database::DDB_ObjectExistSpecific(Address("Proj", "Main.sch", "Sch")));
    // The kind in the address does not matter: a Text address finds the Sch document.
    EXPECT_TRUE(Ddb_database::DDB_ObjectExistSpecific(Address("PROJ", "main.Sch", "Text")));
    EXPECT_FALSE(Ddb_database::DDB_ObjectExistSpecific(Address("Proj", "Main.bom")));
    // An empty folder means the top level, where Main.sch does not exist.
    EXPECT_FALSE(Ddb_database::DDB_ObjectExistSpecific(Address("", "Main.sch")));
    EXPECT_FALSE(Ddb_database::DDB_ObjectExistSpecific(Address("Gone", "Main.sch")));
    // A bare name is not an address text, so it is refused rather than reported as missing.
    EXPECT_THROW(Ddb_database::DDB_ObjectExistSpecific("Main.sch"), TInputError);
}

TEST_F(DdbTest, DeleteRemovesTheNamedDocumentWhateverItsObjectId) {
    db.CreateFolder("Proj");
    db.PutDocument("Proj", "Temp.csv", "Text", std::nullopt, "x");
    db.PutDocument("Proj", "Keep.csv", "Text", std::nullopt, "y");
    auto address = Parsed(Address("proj", "TEMP.CSV"));
    // An invented object id, showing that deletion goes by folder and name alone.
    address.ObjectId = 999;

    Ddb_edit::DDB_Delete(address, "Admin", false);

    EXPECT_FALSE(Ddb_database::DDB_ObjectExistSpecific(Address("Proj", "Temp.csv")));
    EXPECT_EQ(db.ReadContent("Proj", "Keep.csv"), "y");
    const auto message =
        MessageOf<std::runtime_error>([&] { Ddb_edit::DDB_Delete(address, "Admin", false); });
    EXPECT_CONTAINS(message, "proj\\TEMP.CSV");
    EXPECT_CONTAINS(message, db.Path());
    EXPECT_THROW(Ddb_edit::DDB_Delete(Parsed(Address("Gone", "Temp.csv")), "Admin", false),
                 std::runtime_error);
}

// Sets TZ for one scope, so that local time is known.
class LocalZone {
public:
    // Keeps any existing TZ so the destructor can restore it, or unset it if there was none. tzset
    // makes the C library reread the variable each time.
    explicit LocalZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            saved_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> saved_;
};

TEST(DdbTimeStamp, TextIsLocalTimeWithMilliseconds) {
    struct Case {
        const char* zone;
        std::int64_t milliseconds;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"UTC0", 0, "1970/01/01 00.00.00.000"},
        {"UTC0", 1234567890123, "2009/02/13 23.31.30.123"},
        {"UTC0", -1, "1969/12/31 23.59.59.999"},
        {"<+0530>-5:30", 0, "1970/01/01 05.30.00.000"},
        {"<-03>3", 1234567890005, "2009/02/13 20.31.30.005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.milliseconds));
        const LocalZone zone(c.zone);
        EXPECT_EQ(Ddb_database::DDB_PackTimeStampToString({c.milliseconds}), c.text);
    }
}

TEST_F(DdbTest, NowMadeIntoANameAsTheRunDoesGivesAUsableDocumentName) {
    using namespace std::chrono;
    const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    const auto now = Ddb_database::DDB_Now();
    const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    // DDB_Now must lie between two system-clock readings taken around it, in milliseconds since
    // the epoch.
    EXPECT_GE(now.milliseconds, before.count());
    EXPECT_LE(now.milliseconds, after.count());

    auto name = "VxParts" + Ddb_database::DDB_PackTimeStampToString(now) + "_main";
    EXPECT_TRUE(std::regex_match(
        name, std::regex(R"(VxParts\d{4}/\d\d/\d\d \d\d\.\d\d\.\d\d\.\d{3}_main)")));
    // The packed text holds '/' and '.', and '/' is refused in a document name. As the run does,
    // slashes become underscores and the dots between time fields are dropped before .csv is
    // added.
    std::replace(name.begin(), name.end(), '/', '_');
    name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
    db.PutDocument("", name + ".csv", "Text", std::nullopt, "");
    EXPECT_TRUE(Ddb_database::DDB_ObjectExistSpecific(Address("", name + ".csv")));
}

} // namespace
