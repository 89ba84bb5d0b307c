#include "engine/FileLineSink.h"
#include "engine/FileLineSource.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

std::vector<std::string> ReadAll(const std::string& path) {
    engine::TFileLineSource source(path);
    std::vector<std::string> lines;
    for (std::string line; source.ReadLine(line);) {
        lines.push_back(line);
    }
    return lines;
}

struct ReadCase {
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(FileLineSource, ReadsLinesEndedByCrLfOrLf) {
    const TempDir dir;
    const std::string big(3 << 20, 'x'); // longer than one read block
    const std::vector<ReadCase> cases = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"a\rb\r\n", {"a\rb"}},
        {"\xb5\xff\r\n", {"\xb5\xff"}},
        {big + "\r\n" + "tail", {big, "tail"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        WriteFile(dir.File("in.csv"), c.bytes);
        EXPECT_EQ(ReadAll(dir.File("in.csv")), c.lines);
    }
}

TEST(FileLineSource, MissingFileIsNamedInTheError) {
    const TempDir dir;
    try {
        engine::TFileLineSource source(dir.File("absent.csv"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("absent.csv"), std::string::npos);
    }
}

TEST(FileLineSink, EndsEveryLineWithCrLfAndKeepsBytes) {
    const TempDir dir;
    engine::TFileLineSink sink(dir.File("out.txt"));
    sink.WriteLine("a \"b\"");
    sink.WriteLine("");
    sink.WriteLine("\xb5\xe2\x88\x92");
    sink.Close();
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "a \"b\"\r\n\r\n\xb5\xe2\x88\x92\r\n");
}

TEST(FileLineSink, FailedWriteIsReportedOnClose) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    engine::TFileLineSink sink("/dev/full");
    sink.WriteLine("lost");
    EXPECT_THROW(sink.Close(), std::runtime_error);
}

TEST(FileLineSink, UncreatableFileIsAnError) {
    const TempDir dir;
    EXPECT_THROW(engine::TFileLineSink(dir.File("no/such/folder/out.txt")), std::runtime_error);
}

} // namespace
