/*
 * Checks the two helpers for a '|'-separated list of Name=Value parameters. GetState_Parameter
 * looks an entry up by name without regard to case. SetState_RemoveParameter strips entries out of
 * a writable C string in place.
 */
#include "host/Rt_param.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One lookup: the parameter text, the name asked for, whether it should be found and, if so, the
// value it must give.
struct GetCase {
    const char* parameters;
    const char* name;
    bool found;
    const char* value;
};

TEST(Rt_param, GetState_ParameterFindsNamesWithoutRegardToCase) {
    // Only a whole name matches, so "Show" misses ShowBom. The first of duplicates wins, and a
    // bare name counts with an empty value. Only the first '=' splits, and empty entries between
    // bars are skipped.
    const std::vector<GetCase> cases = {
        {"FileName=a.csv|ShowBom=False", "FileName", true, "a.csv"},
        {"FileName=a.csv|ShowBom=False", "showbom", true, "False"},
        {"FileName=a.csv|ShowBom=False", "Show", false, ""},
        {"A=1|A=2", "a", true, "1"},
        {"Empty=|B=x", "Empty", true, ""},
        {"Flag|B=x", "flag", true, ""},
        {"Path=DDB::x.db::1::0::Sch::F\\a=b.sch|Z=1", "Path", true,
         "DDB::x.db::1::0::Sch::F\\a=b.sch"},
        {"", "A", false, ""},
        {"|A=1|", "A", true, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.parameters) + " / " + c.name);
        // Seeded so that a miss can be seen to leave the output as it was; only a hit writes, even
        // an empty value.
        std::string value = "untouched";
        EXPECT_EQ(Rt_param::GetState_Parameter(c.parameters, c.name, value), c.found);
        EXPECT_EQ(value, c.found ? c.value : "untouched");
    }
    std::string value;
    EXPECT_FALSE(Rt_param::GetState_Parameter(nullptr, "A", value));
}

struct RemoveCase {
    const char* parameters;
    const char* name;
    const char* after;
};

TEST(Rt_param, SetState_RemoveParameterEditsInPlace) {
    const std::vector<RemoveCase> cases = {
        {"$Description=Run it|ParameterFile=a.pls", "$Description", "ParameterFile=a.pls"},
        {"ParameterFile=a.pls|$description=x", "$Description", "ParameterFile=a.pls"},
        {"A=1|$Description=x|B=2", "$Description", "A=1|B=2"},
        {"$Description=x|$Description=y", "$Description", ""},
        {"A=1|B=2", "$Description", "A=1|B=2"},
        {"", "$Description", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        std::string buffer = c.parameters;
        Rt_param::SetState_RemoveParameter(buffer.data(), c.name);
        // The result can only shrink inside the same buffer, ending at a terminating zero, so the
        // check reads the C string rather than the std::string, whose size is unchanged.
        EXPECT_STREQ(buffer.c_str(), c.after);
    }
    Rt_param::SetState_RemoveParameter(nullptr, "A"); // nothing to do, no crash
}

} // namespace
