// A derived module's locks, applied and queried through the router; this system keeps none.
#include "ServerModuleFixture.h"

#include <stdexcept>
#include <vector>

namespace {

using namespace testing_support;

// Every lock records its executions here: "name:request:value:flag".
std::vector<std::string> gExecuted;

// Appends every call to gExecuted. On success it appends its name and answer to the reply text,
// sets State to the answer and Value to value plus the answer, and returns the answer. A "fail"
// request sets State to 66 and then throws.
class TTestLock : public TLock {
public:
    TTestLock(std::string name, std::uint8_t answer) : answer_(answer) { Name = std::move(name); }
    std::uint8_t Execute(std::string_view request, std::string& reply, std::int32_t value,
                         bool flag) override {
        gExecuted.push_back(Name + ":" + std::string(request) + ":" + std::to_string(value) + ":" +
                            (flag ? "1" : "0"));
        if (request == "fail") {
            State = 66;
            throw std::runtime_error("the lock failed");
        }
        reply += Name + std::to_string(answer_) + ";";
        State = answer_;
        Value = value + answer_;
        return answer_;
    }

private:
    std::uint8_t answer_;
};

class LockRouting : public ServerModuleFixture {
protected:
    void SetUp() override {
        ServerModuleFixture::SetUp();
        gExecuted.clear();
        server = &Start<TServerModule>();
        // Two locks share the name "door" and one has an empty name, so a name can match several
        // locks or none; the fifth lock, "plain", is a base TLock that does not record its calls.
        for (const auto& [name, answer] : std::vector<std::pair<std::string, std::uint8_t>>{
                 {"door", 3}, {"gate", 4}, {"door", 5}, {"", 7}}) {
            server->Locks.push_back(std::make_unique<TTestLock>(name, answer));
        }
        auto plain = std::make_unique<TLock>();
        plain->Name = "plain";
        server->Locks.push_back(std::move(plain));
    }

    TServerModule* server = nullptr;
};

TEST_F(LockRouting, ApplyingRunsEveryLockOfTheNameAndAnswersWithTheLast) {
    struct Case {
        std::string text;
        std::vector<std::string> executed;
        std::array<std::int32_t, 4> reply; // values 1, 3, 4 and 5
        std::string replyText;
    };
    // The text up to the first '|' names the lock, the next part is the request, and any further
    // parts are ignored. Every lock with that name runs in list order: "door" runs answers 3 and
    // then 5, the reply text joins both, value 3 holds the last answer, 5, and value 4 holds 10 +
    // 5 = 15. With no '|', as in "open", the name is empty and only the unnamed lock matches. A
    // base TLock sets value 3 to TLock::kNotTaken. No match sets values 3 and 4 to 0.
    const std::vector<Case> cases = {
        {"door|open|more", {"door:open:10:1", "door:open:10:1"}, {10, 5, 15, 10}, "door3;door5;"},
        {"door|open", {"door:open:10:1", "door:open:10:1"}, {10, 5, 15, 10}, "door3;door5;"},
        {"gate|", {"gate::10:1"}, {10, 4, 14, 10}, "gate4;"},
        {"open", {":open:10:1"}, {10, 7, 17, 10}, "7;"},
        {"|open|", {":open:10:1"}, {10, 7, 17, 10}, "7;"},
        {"plain|open", {}, {10, TLock::kNotTaken, 0, 10}, ""},
        {"nolock|open", {}, {10, 0, 0, 10}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gExecuted.clear();
        const TReply reply = Send({Code(Server::ApplyLock), 0, {10, 2, 33, 44, 55, 66}, c.text});
        EXPECT_EQ(reply.result, RouterProtocol::kHandled);
        EXPECT_EQ(gExecuted, c.executed);
        const std::array<std::int32_t, 4> values = {reply.values[0], reply.values[2],
                                                    reply.values[3], reply.values[4]};
        EXPECT_EQ(values, c.reply);
        // Values 2 and 6 pass through every case unchanged.
        EXPECT_EQ(reply.values[1], 2);
        EXPECT_EQ(reply.values[5], 66);
        EXPECT_EQ(reply.text, c.replyText);
    }
    // 10 + 3 and 10 + 5: the first two cases ran both door locks with value 10.
    EXPECT_EQ(server->Locks[0]->Value, 13); // applying changes the locks
    EXPECT_EQ(server->Locks[2]->Value, 15);
}

TEST_F(LockRouting, QueryingLeavesEveryLockAsItWas) {
    for (const auto& lock : server->Locks) {
        // Every lock starts from the same known State and Value, so any change a query makes would
        // show.
        lock->State = 1;
        lock->Value = 100;
    }
    struct Case {
        std::string text;
        std::vector<std::string> executed;
        int result;
        std::int32_t answer;
    };
    const std::vector<Case> cases = {
        {"door|peek|x", {"door:peek:0:0", "door:peek:0:0"}, RouterProtocol::kHandled, 5},
        {"gate|peek", {"gate:peek:0:0"}, RouterProtocol::kHandled, 4},
        {"nolock|peek", {}, RouterProtocol::kHandled, 0},
        {"gate|fail", {"gate:fail:0:0"}, RouterProtocol::kNotHandled, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gExecuted.clear();
        const TReply reply = Send({Code(Server::QueryLock), 0, {10, 1, 99}, c.text});
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(gExecuted, c.executed);
        EXPECT_EQ(reply.values[2], c.answer);
        // Unlike an apply, a query adds nothing to the reply text.
        EXPECT_EQ(reply.text, c.text);
        for (const auto& lock : server->Locks) {
            EXPECT_EQ(lock->State, 1) << lock->Name;
            EXPECT_EQ(lock->Value, 100) << lock->Name;
        }
    }
}

} // namespace
