/*
 * Tests the line reader and writer used for files. TFileLineSource splits bytes into lines ended
 * by LF, CR LF or a lone CR, also across read blocks. It drops a UTF-8 byte order mark only at the
 * very start of the file, can read a borrowed FILE stream without closing it, and carries a
 * pending CR across a move. TFileLineSink ends each line with CR LF and replaces its target only
 * on Commit, leaving nothing else in the folder. The replacement keeps the file's permissions and
 * symlinks, devices are written directly, and write errors surface at Close.
 */
#include "engine/FileLineSink.h"
#include "engine/FileLineSource.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <type_traits>
#include <utility>

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Each owns a file: copies would share it, moves hand it over.
template <class T>
constexpr bool kMoveOnly =
    !std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T> &&
    std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>;
// Checked at compile time, so a change that makes either type copyable or gives it a throwing move
// fails the build.
static_assert(kMoveOnly<engine::TFileLineSource> && kMoveOnly<engine::TFileLineSink>);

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

TEST(FileLineSource, ReadsLinesEndedByLfCrLfOrALoneCr) {
    const TempDir dir;
    // 3 << 20 is 3 MiB. blockEnd's (1 << 20) - 1 bytes put the CR at the last offset of a 1 MiB
    // block.
    const std::string big(3 << 20, 'x'); // longer than one read block
    // CR as the last byte of the first read block, its LF the first of the next.
    const std::string blockEnd((1 << 20) - 1, 'y');
    const std::string bom = "\xEF\xBB\xBF";
    // An empty file yields no lines, while "\r\n" yields one empty line. A final lone CR ends a
    // line without adding an empty one. LF followed by CR counts as two line ends. A truncated
    // mark such as "\xEF\xBB" is kept as data.
    const std::vector<ReadCase> cases = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"a\rb\r\n", {"a", "b"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\r\rb\r", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\xb5\xff\r\n", {"\xb5\xff"}},
        {big + "\r\n" + "tail", {big, "tail"}},
        {blockEnd + "\r\nz", {blockEnd, "z"}},
        {blockEnd + "\r\r\nz", {blockEnd, "", "z"}},
        {bom + "a\r\nb", {"a", "b"}},
        {bom, {}},
        {bom + "\r\n", {""}},
        {"a\n" + bom + "b", {"a", bom + "b"}}, // only at the very start
        {"\xEF\xBB", {"\xEF\xBB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        WriteFile(dir.File("in.csv"), c.bytes);
        EXPECT_EQ(ReadAll(dir.File("in.csv")), c.lines);
    }
}

TEST(FileLineSource, ReadsAStreamItDoesNotOwn) {
    char bytes[] = "\xEF\xBB\xBFh\rR1\n";
    // sizeof bytes - 1 leaves out the array's terminating NUL, so the stream holds only the test
    // bytes.
    std::FILE* stream = fmemopen(bytes, sizeof bytes - 1, "rb");
    ASSERT_NE(stream, nullptr);
    {
        engine::TFileLineSource source(stream, "standard input");
        std::string line;
        ASSERT_TRUE(source.ReadLine(line));
        EXPECT_EQ(line, "h");
        ASSERT_TRUE(source.ReadLine(line));
        EXPECT_EQ(line, "R1");
        EXPECT_FALSE(source.ReadLine(line));
    }
    EXPECT_EQ(std::fclose(stream), 0); // still open: the source left it to its owner
}

TEST(FileLineSource, AMovedSourceReadsOnWhereItStood) {
    const TempDir dir;
    // The CR that ends "a" leaves its LF for the next read: that state moves too.
    engine::TFileLineSource first(dir.Write("in.csv", "a\r\nb\nc"));
    std::string line;
    ASSERT_TRUE(first.ReadLine(line));
    EXPECT_EQ(line, "a");
    engine::TFileLineSource second(std::move(first));
    ASSERT_TRUE(second.ReadLine(line));
    EXPECT_EQ(line, "b");
    engine::TFileLineSource third(dir.Write("other.csv", "x\n"));
    // Assignment drops the source's own file and takes over the moved-from one, including its
    // position.
    third = std::move(second);
    ASSERT_TRUE(third.ReadLine(line));
    EXPECT_EQ(line, "c");
    EXPECT_FALSE(third.ReadLine(line));
}

TEST(FileLineSource, MissingFileIsNamedInTheError) {
    const TempDir dir;
    try {
        engine::TFileLineSource source(dir.File("absent.csv"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message must contain the file's name so a user can tell which input was missing.
        EXPECT_NE(std::string(e.what()).find("absent.csv"), std::string::npos);
    }
}

TEST(FileLineSink, EndsEveryLineWithCrLfAndKeepsBytes) {
    const TempDir dir;
    engine::TFileLineSink sink(dir.File("out.txt"));
    // Quotes and 8-bit bytes are written as they are, with no escaping or conversion.
    sink.WriteLine("a \"b\"");
    sink.WriteLine("");
    sink.WriteLine("\xb5\xe2\x88\x92");
    sink.Commit();
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "a \"b\"\r\n\r\n\xb5\xe2\x88\x92\r\n");
}

// Sorted so that the comparison does not depend on the order the directory lists entries in.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileLineSink, ReplacesTheFileOnlyOnCommit) {
    const TempDir dir;
    const std::string out = dir.File("out.txt");
    WriteFile(out, "OLD\n");
    // The mode is set before the write and checked after the commit, showing that the replacement
    // keeps it.
    std::filesystem::permissions(out, std::filesystem::perms(0640));
    {
        engine::TFileLineSink sink(out);
        sink.WriteLine("new");
        // Closed but never committed. After the sink goes out of scope, the folder must hold only
        // the old file.
        sink.Close();
        EXPECT_EQ(ReadFile(out), "OLD\n"); // complete, but not yet in place
    }
    // Never committed: the old file stays, and nothing else is left in the folder.
    EXPECT_EQ(ReadFile(out), "OLD\n");
    // dir.File("") yields the folder itself.
    EXPECT_EQ(FolderEntries(dir.File("")), std::vector<std::string>{"out.txt"});

    engine::TFileLineSink sink(out);
    sink.WriteLine("new");
    sink.Commit();
    EXPECT_EQ(ReadFile(out), "new\r\n");
    EXPECT_EQ(FolderEntries(dir.File("")), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(std::filesystem::status(out).permissions(), std::filesystem::perms(0640));
}

// The file and its temporary go with the sink: the one moved from must neither remove the
// temporary nor close the file, and the one assigned to gives up its own temporary.
TEST(FileLineSink, AMovedSinkCommitsWhatWasWrittenBeforeAndAfter) {
    const TempDir dir;
    const std::string out = dir.File("out.txt");
    WriteFile(out, "OLD\n");
    {
        engine::TFileLineSink first(out);
        first.WriteLine("a");
        engine::TFileLineSink second(std::move(first));
        second.WriteLine("b");
        engine::TFileLineSink third(dir.File("other.txt"));
        third.WriteLine("dropped");
        // The third sink's own output, "dropped", must not reach other.txt; the folder listing
        // shows no other.txt was left.
        third = std::move(second);
        third.WriteLine("c");
        third.Commit();
    }
    EXPECT_EQ(ReadFile(out), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(FolderEntries(dir.File("")), std::vector<std::string>{"out.txt"});
}

TEST(FileLineSink, ALinkKeepsPointingAtTheReplacedFile) {
    const TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    WriteFile(dir.File("real/out.txt"), "OLD");
    // The relative target resolves from the link's folder to real/out.txt. After the commit, the
    // link must still be a link and the real file must hold the new text.
    std::filesystem::create_symlink("real/out.txt", dir.File("link.txt"));
    engine::TFileLineSink sink(dir.File("link.txt"));
    sink.WriteLine("new");
    sink.Commit();
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadFile(dir.File("real/out.txt")), "new\r\n");
}

// Only checks that /dev/null is still a character device, not replaced by a regular file.
TEST(FileLineSink, ADeviceIsWrittenDirectly) {
    if (!std::filesystem::exists("/dev/null")) {
        GTEST_SKIP() << "no /dev/null";
    }
    engine::TFileLineSink sink("/dev/null");
    sink.WriteLine("gone");
    sink.Commit();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// Writes to /dev/full fail with no space left on the device. WriteLine does not throw here, so the
// failure must be raised by Close.
TEST(FileLineSink, FailedWriteIsReportedOnClose) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    engine::TFileLineSink sink("/dev/full");
    sink.WriteLine("lost");
    EXPECT_THROW(sink.Close(), std::runtime_error);
}

// The sink is opened in its constructor, so a missing folder throws there, before any line is
// written.
TEST(FileLineSink, UncreatableFileIsAnError) {
    const TempDir dir;
    EXPECT_THROW(engine::TFileLineSink(dir.File("no/such/folder/out.txt")), std::runtime_error);
}

} // namespace
