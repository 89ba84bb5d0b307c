/*
 * Tests TIniFile, which loads an INI file from a path when it is built and reads a missing file as
 * empty. Section and key names are found regardless of ASCII case and surrounding blanks, and only
 * the first section or key of a name counts. Each write rewrites the whole file with CR LF line
 * ends, keeping every other line, and goes through a rename so that a failure leaves the file, the
 * folder and the object as they were. Update groups writes so the file is written once when the
 * batch ends, or not at all if it throws. FilesIn, Visible and ExpectThrowsNaming check those
 * outcomes.
 */
#include "host/ErrorText.h"
#include "host/IniFiles.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace {

using namespace std::string_literals;
using IniFiles::TIniFile;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace fs = std::filesystem;

// Lists every entry of the temporary folder, so a test can show that no temporary file is left
// beside the INI file.
std::vector<std::string> FilesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(dir.File("")))) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Everything a reader can see, to compare what an object holds with what it wrote.
std::string Visible(const TIniFile& ini) {
    std::string seen;
    for (const std::string& section : ini.ReadSections()) {
        seen += "[" + section + "]";
        for (const std::string& key : ini.ReadSection(section)) {
            // "(missing)" shows up only if ReadSection lists a key that ReadString cannot find.
            seen += key + "=" + ini.ReadString(section, key, "(missing)") + ";";
        }
    }
    return seen;
}

// Passes only if action throws a runtime_error whose message contains both the path and the
// reason. Any other exception type leaves this function and fails the test.
void ExpectThrowsNaming(const std::function<void()>& action, const std::string& path,
                        const std::string& reason) {
    try {
        action();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
    }
}

struct ReadCase {
    const char* name;
    std::string text;
    std::string section;
    std::string key;
    std::optional<std::string> value; // nullopt: the fallback
};

TEST(IniFile, ReadsValues) {
    const TempDir dir;
    // Only the first '=' splits a line: "k==a=b" gives key k and value "=a=b". Keys above the
    // first header belong to no section, not even the "" section, which exists only through a "[]"
    // header.
    const std::vector<ReadCase> cases = {
        {"names regardless of case", "[Main]\nWidth=10\n", "mAIN", "wIdTh", "10"},
        {"value trimmed, inner blanks kept", "[S]\nk = \t a  b \t\n", "S", "k", "a  b"},
        {"names trimmed in the file", "  [ \tMy Part ]  \n\t key name  =v\n", "my part", "KEY NAME",
         "v"},
        {"names trimmed when asked", "[My Part]\nkey name=v\n", " My Part\t", "\tkey name ", "v"},
        {"CR LF line ends", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "w"},
        {"only the first '=' divides", "[S]\nk==a=b\n", "S", "k", "=a=b"},
        {"empty value is a value", "[S]\nk=\n", "S", "k", ""},
        {"missing key", "[S]\nk=v\n", "S", "x", std::nullopt},
        {"missing section", "[S]\nk=v\n", "T", "k", std::nullopt},
        {"key of the section before", "[A]\nk=1\n[B]\n", "B", "k", std::nullopt},
        {"first of duplicate sections", "[S]\na=1\n[s]\na=2\nb=2\n", "S", "a", "1"},
        {"later duplicate sections unseen", "[S]\na=1\n[s]\na=2\nb=2\n", "S", "b", std::nullopt},
        {"first of duplicate keys", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        {"keys before any section", "k=1\n[]\nj=2\n", "", "k", std::nullopt},
        {"empty section name", "k=1\n[]\nj=2\n", "", "j", "2"},
        {"comments are not keys", "[S]\n;k=1\n  ; k=2\n", "S", "k", std::nullopt},
        {"line without '=' is not a key", "[S]\nk\n", "S", "k", std::nullopt},
        {"'=' without a key name", "[S]\n = v\n", "S", "", std::nullopt},
        {"'[' without ']' is not a header", "[S]\n[T\nk=1\n", "S", "k", "1"},
        {"text after ']' passed over", "[S] ; note\nk=1\n", "S", "k", "1"},
        {"last line without line end", "[S]\nk=v", "S", "k", "v"},
        {"byte order mark before the first header", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        {"lone CR line ends", "[S]\rk=a\rj=b\r", "S", "j", "b"},
        {"8-bit and NUL bytes", "[S\xE4]\nk\xFF=a\0b\xFE\n"s, "s\xE4", "K\xFF", "a\0b\xFE"s},
        {"case folding is ASCII only", "[\xC4]\nk=v\n", "\xE4", "k", std::nullopt},
    };
    // Each case writes read.ini again and loads a new object. ValueExists must agree with whether
    // a value was found, and an empty value counts as found.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.File("read.ini"), c.text);
        const TIniFile ini(dir.File("read.ini"));
        EXPECT_EQ(ini.ReadString(c.section, c.key, "(fallback)"), c.value.value_or("(fallback)"));
        EXPECT_EQ(ini.ValueExists(c.section, c.key), c.value.has_value());
    }
}

// "x=0" above the first header is ignored, and "[a]", "[A]" and "[ b ]" repeat earlier names, so
// three sections remain in first-seen spelling. Keys come only from the first [a], so X repeats x
// and the w of the later [A] is unseen. No "[]" header exists, so SectionExists("") is false.
TEST(IniFile, ListsSectionsAndKeysOnceInFileOrder) {
    const TempDir dir;
    WriteFile(dir.File("list.ini"),
              "x=0\n[B]\nb=1\n[a]\nx=1\nY=2\nX=3\n; z=1\n[A]\nw=1\n[c]\n[ b ]\n");
    const TIniFile ini(dir.File("list.ini"));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"B", "a", "c"}));
    EXPECT_EQ(ini.ReadSection("A"), (std::vector<std::string>{"x", "Y"}));
    EXPECT_EQ(ini.ReadSection("c"), std::vector<std::string>{});
    EXPECT_EQ(ini.ReadSection("missing"), std::vector<std::string>{});
    EXPECT_TRUE(ini.SectionExists("C"));
    EXPECT_FALSE(ini.SectionExists("d"));
    EXPECT_FALSE(ini.SectionExists(""));
}

TEST(IniFile, MissingFileReadsAsEmpty) {
    const TempDir dir;
    // Building the object from a missing file neither fails nor creates the file.
    const TIniFile ini(dir.File("none.ini"));
    EXPECT_EQ(ini.FileName(), dir.File("none.ini"));
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
    EXPECT_EQ(ini.ReadInteger("S", "k", -7), -7);
    EXPECT_TRUE(ini.ReadBool("S", "k", true));
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_FALSE(fs::exists(dir.File("none.ini")));
}

TEST(IniFile, ReadsIntegers) {
    const TempDir dir;
    const struct {
        std::string value;
        // 77 is the fallback, so every case expecting it is a value that must not parse. Leading
        // zeros are decimal (007 is 7), a sign may precede "0x", and overflow falls back.
        long expected;
    } cases[] = {
        {"12", 12},
        {"+12", 12},
        {"-12", -12},
        {"007", 7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-0x10", -16},
        {std::to_string(LONG_MAX), LONG_MAX},
        {std::to_string(LONG_MIN), LONG_MIN},
        {std::to_string(LONG_MAX) + "0", 77},
        {std::to_string(LONG_MIN) + "0", 77},
        {"12abc", 77},
        {"1 2", 77},
        {"1.5", 77},
        {"--1", 77},
        {"+-1", 77},
        {"-", 77},
        {"0x", 77},
        {"0x-1", 77},
        {"0xG", 77},
        {"$1F", 77},
        {"", 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The blanks around the value check that trimming happens before parsing.
        WriteFile(dir.File("n.ini"), "[S]\nn= " + c.value + " \n");
        EXPECT_EQ(TIniFile(dir.File("n.ini")).ReadInteger("S", "n", 77), c.expected);
    }
}

TEST(IniFile, ReadsBooleans) {
    const TempDir dir;
    enum Expected { False, True, Fallback };
    const struct {
        const char* value;
        Expected expected;
    } cases[] = {
        {"1", True},    {"0", False},      {"2", True},      {"-1", True},
        {"0x0", False}, {"00", False},     {"true", True},   {"FALSE", False},
        {"TrUe", True}, {"yes", Fallback}, {"on", Fallback}, {"truex", Fallback},
        {"", Fallback}, {"1x", Fallback},  {"t", Fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WriteFile(dir.File("b.ini"), "[S]\nb = "s + c.value + "\n");
        const TIniFile ini(dir.File("b.ini"));
        // Each case is checked with both fallbacks, so a parsed value cannot pass by chance as the
        // fallback. Any integer that parses is true unless zero, "true" and "false" match in any
        // case, and all other text falls back.
        for (const bool fallback : {false, true}) {
            EXPECT_EQ(ini.ReadBool("S", "b", fallback),
                      c.expected == Fallback ? fallback : c.expected == True);
        }
    }
}

struct WriteCase {
    const char* name;
    std::optional<std::string> before; // nullopt: no file yet
    std::function<void(TIniFile&)> change;
    std::string after;
};

TEST(IniFile, WritesTheWholeFileKeepingOtherLines) {
    const TempDir dir;
    // An update replaces only what follows "=", keeping the key's spelling and leading blanks but
    // not its trailing ones: "  Width = 10  " becomes "  Width = 20". A new key goes after the
    // section's last non-blank line, and a comment counts as non-blank. A new section is appended
    // after one blank line, and no second one is added if the file already ends with a blank line.
    const std::vector<WriteCase> cases = {
        {"update in place keeps spelling, layout, comments and other keys",
         "; settings\n[Main]\n  Width = 10  \nHeight=5\n; note\n",
         [](TIniFile& ini) { ini.WriteString("main", "WIDTH", "20"); },
         "; settings\r\n[Main]\r\n  Width = 20\r\nHeight=5\r\n; note\r\n"},
        {"update of an empty value", "[S]\nk= \n",
         [](TIniFile& ini) { ini.WriteString("S", "k", "v"); }, "[S]\r\nk= v\r\n"},
        {"new key before the section's trailing blank lines",
         "[A]\r\na=1\r\n; end of A\r\n\r\n \r\n[B]\r\nb=2\r\n",
         [](TIniFile& ini) { ini.WriteString("a", "c", "3"); },
         "[A]\r\na=1\r\n; end of A\r\nc=3\r\n\r\n \r\n[B]\r\nb=2\r\n"},
        {"new key in an empty section", "[A]\n\n[B]\n",
         [](TIniFile& ini) { ini.WriteString("A", "k", "v"); }, "[A]\r\nk=v\r\n\r\n[B]\r\n"},
        {"new key where the last line has no line end", "[A]\na=1",
         [](TIniFile& ini) { ini.WriteString("A", "b", "2"); }, "[A]\r\na=1\r\nb=2\r\n"},
        {"new section at the end, set off by a blank line", "[A]\na=1\n",
         [](TIniFile& ini) { ini.WriteString("New", "k", "v"); },
         "[A]\r\na=1\r\n\r\n[New]\r\nk=v\r\n"},
        {"new section after a blank last line", "[A]\na=1\n\n",
         [](TIniFile& ini) { ini.WriteString("New", "k", "v"); },
         "[A]\r\na=1\r\n\r\n[New]\r\nk=v\r\n"},
        {"first write creates the file", std::nullopt,
         [](TIniFile& ini) { ini.WriteString(" S ", "\tk ", "v"); }, "[S]\r\nk=v\r\n"},
        {"empty file", "", [](TIniFile& ini) { ini.WriteString("S", "k", "v"); }, "[S]\r\nk=v\r\n"},
        {"the first of duplicate sections is written", "[S]\na=1\n[s]\na=2\nb=2\n",
         [](TIniFile& ini) {
             ini.WriteString("S", "a", "3");
             ini.WriteString("S", "b", "3");
         },
         "[S]\r\na=3\r\nb=3\r\n[s]\r\na=2\r\nb=2\r\n"},
        {"the first of duplicate keys is written", "[S]\nk=1\nK=2\n",
         [](TIniFile& ini) { ini.WriteString("s", "k", "9"); }, "[S]\r\nk=9\r\nK=2\r\n"},
        {"keys before any section stay apart", "k=1\n[S]\n",
         [](TIniFile& ini) { ini.WriteString("S", "k", "2"); }, "k=1\r\n[S]\r\nk=2\r\n"},
        {"lines neither section nor key kept", "garbage\n[broken\n=v\n]x[\n[S]\nnot a key\n",
         [](TIniFile& ini) { ini.WriteString("S", "k", "v"); },
         "garbage\r\n[broken\r\n=v\r\n]x[\r\n[S]\r\nnot a key\r\nk=v\r\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[S]\nk=1\n",
         [](TIniFile& ini) { ini.WriteString("S", "k", "2"); }, "\xEF\xBB\xBF[S]\r\nk=2\r\n"},
        {"integers and booleans", std::nullopt,
         [](TIniFile& ini) {
             ini.WriteInteger("S", "n", -42);
             ini.WriteBool("S", "t", true);
             ini.WriteBool("S", "f", false);
         },
         "[S]\r\nn=-42\r\nt=1\r\nf=0\r\n"},
        {"erase takes the header and every line up to the next section",
         "[A]\na=1\n[B]\n; about b\nb=2\n\n[C]\nc=3\n",
         [](TIniFile& ini) { ini.EraseSection(" b "); }, "[A]\r\na=1\r\n[C]\r\nc=3\r\n"},
        {"erase takes every section of that name", "k=0\n[A]\na=1\n[B]\nb=1\n[a]\na=2\n",
         [](TIniFile& ini) { ini.EraseSection("A"); }, "k=0\r\n[B]\r\nb=1\r\n"},
        {"erase of the only section", "\xEF\xBB\xBF[S]\nk=1\n",
         [](TIniFile& ini) { ini.EraseSection("S"); }, "\xEF\xBB\xBF"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("write.ini");
        // Removing the file first lets the cases with no before text start without a file.
        fs::remove(path);
        if (c.before) {
            WriteFile(path, *c.before);
        }
        TIniFile ini(path);
        c.change(ini);
        EXPECT_EQ(ReadFile(path), c.after);
        // What the object holds after writing must match what a new object reads from the file.
        EXPECT_EQ(Visible(ini), Visible(TIniFile(path)));
        // Only the INI file is left in the folder after the write.
        EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"write.ini"});
    }
}

TEST(IniFile, ValuesRoundTrip) {
    const TempDir dir;
    const std::string path = dir.File("round.ini");
    // These bytes include a NUL, 0xFF, and the ';', '[', ']' and '=' that have meaning in INI
    // syntax. The test also reads back LONG_MIN and LONG_MAX.
    const std::string bytes = "a\0b\xFF\x01;[x]=y"s;
    {
        TIniFile ini(path);
        ini.WriteString("S", "bytes", bytes);
        ini.WriteInteger("S", "min", LONG_MIN);
        ini.WriteInteger("S", "max", LONG_MAX);
    }
    // The values are read through a new object, so they must have reached the file.
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "bytes", ""), bytes);
    EXPECT_EQ(ini.ReadInteger("S", "min", 0), LONG_MIN);
    EXPECT_EQ(ini.ReadInteger("S", "max", 0), LONG_MAX);
}

TEST(IniFile, EraseOfMissingSectionWritesNothing) {
    const TempDir dir;
    // Erasing from a missing file does not create it.
    TIniFile(dir.File("none.ini")).EraseSection("S");
    EXPECT_FALSE(fs::exists(dir.File("none.ini")));

    WriteFile(dir.File("lf.ini"), "[A]\na=1\n");
    TIniFile(dir.File("lf.ini")).EraseSection("B");
    // The LF line ends survive, which shows the file was not rewritten.
    EXPECT_EQ(ReadFile(dir.File("lf.ini")), "[A]\na=1\n");
}

TEST(IniFile, RefusesNamesAndValuesThatWouldNotKeepToTheirLine) {
    const TempDir dir;
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "a=b", "v"}, {"S", "", "v"},     {"S", "  ", "v"},     {"S", ";k", "v"},
        {"S", "[k", "v"},  {"S", "a\nb", "v"}, {"S", "k", "a\r\nb"}, {"S", "k", "a\rb"},
        {"a]b", "k", "v"}, {"a\nb", "k", "v"},
    };
    WriteFile(dir.File("s.ini"), "[S]\nk=1\n");
    TIniFile ini(dir.File("s.ini"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << "|" << c.key << "|" << c.value);
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), TInputError);
    }
    // The file keeps its LF ends and the object its value, so each refusal happened before
    // anything changed.
    EXPECT_EQ(ReadFile(dir.File("s.ini")), "[S]\nk=1\n");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
}

TEST(IniFile, ReadsWhatMakesSenseOfContentThatIsNotIni) {
    const TempDir dir;
    const std::string path = dir.File("junk.ini");

    std::string everyByte;
    // Every byte but CR and LF, so the file is one line without a line end that is neither a
    // header nor a key.
    for (int b = 0; b < 256; ++b) {
        if (b != '\n' && b != '\r') {
            everyByte += static_cast<char>(b);
        }
    }
    WriteFile(path, everyByte);
    {
        TIniFile ini(path);
        EXPECT_TRUE(ini.ReadSections().empty());
        ini.WriteString("S", "k", "v");
    }
    // The original line gains a CR LF, then comes the blank line that sets a new section apart.
    EXPECT_EQ(ReadFile(path), everyByte + "\r\n\r\n[S]\r\nk=v\r\n");

    const std::string huge(8 << 20, 'x');
    // An 8 MiB value must be read whole. The unclosed "[" line of that size is not a header, so
    // j=2 still belongs to S.
    WriteFile(path, "[S]\nk=" + huge + "\n[" + huge + "\n" + huge + "\nj=2");
    {
        const TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("S", "k", ""), huge);
        EXPECT_EQ(ini.ReadString("S", "j", ""), "2");
    }

    std::string noise;
    // The fixed seed gives the same noise on every run, and each byte is taken from bits 16 to 23
    // of the state. The noise only has to load, list and take a write that stays readable.
    unsigned state = 12345;
    for (int i = 0; i < (1 << 16); ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 16);
    }
    WriteFile(path, noise);
    {
        TIniFile ini(path);
        static_cast<void>(Visible(ini));
        ini.WriteString("Added", "k", "v");
    }
    EXPECT_EQ(TIniFile(path).ReadString("added", "K", ""), "v");
}

TEST(IniFile, UnreadableFileThrowsNamingIt) {
    const TempDir dir;
    const std::string folder = dir.File("settings.ini");
    fs::create_directory(folder);
    // A folder in place of the file must throw with the path and the error text for EISDIR.
    ExpectThrowsNaming([&] { TIniFile ini(folder); }, folder, ErrorText::Of(EISDIR));

    // Root ignores file permissions, so the rest of the test cannot fail as expected when run as
    // root.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not hold for root";
    }
    const std::string locked = dir.File("locked.ini");
    WriteFile(locked, "[S]\nk=1\n");
    fs::permissions(locked, fs::perms::none);
    ExpectThrowsNaming([&] { TIniFile ini(locked); }, locked, ErrorText::Of(EACCES));
}

TEST(IniFile, WriteIntoMissingFolderThrowsAndCreatesNothing) {
    const TempDir dir;
    const std::string path = dir.File("missing/settings.ini");
    TIniFile ini(path);
    // The write fails with the path and the ENOENT text, and the folder is not created on the way.
    ExpectThrowsNaming([&] { ini.WriteString("S", "k", "v"); }, path, ErrorText::Of(ENOENT));
    EXPECT_FALSE(fs::exists(dir.File("missing")));
    // The failed write did not change what the object holds.
    EXPECT_EQ(ini.ReadString("S", "k", "none"), "none");
}

TEST(IniFile, FailedReplaceLeavesFileObjectAndFolderAsTheyWere) {
    const TempDir dir;
    const std::string path = dir.File("settings.ini");
    WriteFile(path, "[S]\nk=1\n");
    TIniFile ini(path);
    // The file turns into a folder after it was read, so only the final rename can fail.
    fs::remove(path);
    fs::create_directories(path + "/inside");
    // The replace fails with the EISDIR text.
    ExpectThrowsNaming([&] { ini.WriteString("S", "k", "2"); }, path, ErrorText::Of(EISDIR));
    // The object still holds its old value, no temporary file is left, and the folder is
    // untouched.
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"settings.ini"});
    EXPECT_TRUE(fs::exists(path + "/inside"));
}

TEST(IniFile, ReadOnlyFolderThrowsAndKeepsTheFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not hold for root";
    }
    const TempDir dir;
    const std::string folder = dir.File("ro");
    const std::string path = folder + "/settings.ini";
    fs::create_directory(folder);
    WriteFile(path, "[S]\nk=1\n");
    TIniFile ini(path);
    // The folder becomes read and search only, so no new file can be created in it even though
    // settings.ini itself stays writable.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    ExpectThrowsNaming([&] { ini.WriteString("S", "k", "2"); }, path, ErrorText::Of(EACCES));
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(ReadFile(path), "[S]\nk=1\n");
    // The original file is still the folder's first entry, which rules out a leftover temporary
    // file.
    EXPECT_EQ(fs::directory_iterator(folder)->path(), fs::path(path));
}

TEST(IniFile, RewriteKeepsThePermissionsOfTheFile) {
    const TempDir dir;
    const std::string path = dir.File("settings.ini");
    WriteFile(path, "[S]\nk=1\n");
    // Mode 0640 is set on the file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The rewritten file must still have mode 0640.
    TIniFile(path).WriteString("S", "k", "2");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(IniFile, ABatchWritesTheFileOnceWhenItEnds) {
    const TempDir dir;
    const std::string path = dir.File("batch.ini");
    const std::string original = "[Old]\na=1\n[S]\nk=1\n";
    WriteFile(path, original);
    TIniFile ini(path);
    // Inside the batch, the changes show through the object while the file on disk stays as it
    // was.
    ini.Update([&](TIniFile& batch) {
        batch.EraseSection("Old");
        batch.WriteString("S", "k", "2");
        batch.WriteInteger("S", "n", 3);
        batch.WriteBool("New", "b", true);
        EXPECT_EQ(Visible(batch), "[S]k=2;n=3;[New]b=1;");
        EXPECT_EQ(ReadFile(path), original);
        EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"batch.ini"});
    });
    // The file is written once when the callback returns, with [Old] gone, S updated and extended,
    // and [New] set off by a blank line.
    EXPECT_EQ(ReadFile(path), "[S]\r\nk=2\r\nn=3\r\n\r\n[New]\r\nb=1\r\n");
    EXPECT_EQ(Visible(ini), Visible(TIniFile(path)));

    // Once the batch is over, a write reaches the file at once again.
    ini.WriteString("S", "k", "4");
    EXPECT_EQ(TIniFile(path).ReadString("S", "k", ""), "4");

    // A batch that changes nothing on a missing file does not create it.
    TIniFile(dir.File("none.ini")).Update([](TIniFile& batch) { batch.EraseSection("S"); });
    EXPECT_FALSE(fs::exists(dir.File("none.ini")));
}

TEST(IniFile, AFailedBatchLeavesFileAndObjectAsTheyWere) {
    const TempDir dir;
    const std::string path = dir.File("batch.ini");
    const std::string original = "[Old]\na=1\n[S]\nk=1\n";
    const struct {
        const char* name;
        // After it was read, so only the final write fails.
        bool fileTurnsIntoFolder; // after it was read, so that only the final write fails
        std::function<void(TIniFile&)> changes;
        // Text the caught exception's message must contain.
        std::string reason;
    } cases[] = {
        {"the changes throw", false,
         [](TIniFile& batch) {
             batch.EraseSection("Old");
             batch.WriteString("S", "k", "2");
             throw std::runtime_error("stopped by the caller");
         },
         "stopped by the caller"},
        {"a value is refused half-way", false,
         [](TIniFile& batch) {
             batch.WriteString("S", "k", "2");
             batch.WriteString("S", "v", "two\nlines");
         },
         "line break"},
        {"the final write fails", true,
         [](TIniFile& batch) {
             batch.EraseSection("Old");
             batch.WriteString("S", "k", "2");
         },
         ErrorText::Of(EISDIR)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path);
        WriteFile(path, original);
        TIniFile ini(path);
        const std::string seen = Visible(ini);
        if (c.fileTurnsIntoFolder) {
            fs::remove(path);
            fs::create_directories(path + "/inside");
        }
        try {
            // An exception from the callback or from a refused write, and a failed final write,
            // must all leave Update.
            ini.Update(c.changes);
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
        // The object returns to what it held before the batch.
        EXPECT_EQ(Visible(ini), seen);
        EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"batch.ini"});
        if (c.fileTurnsIntoFolder) {
            EXPECT_TRUE(fs::is_directory(path + "/inside"));
            continue;
        }
        EXPECT_EQ(ReadFile(path), original);
        // The next write is no longer held back, and carries none of the undone changes.
        ini.WriteString("S", "after", "1");
        // [Old] and k=1 are back, so the erase and the update from the failed batch are gone.
        EXPECT_EQ(ReadFile(path), "[Old]\r\na=1\r\n[S]\r\nk=1\r\nafter=1\r\n");
    }
}

TEST(IniFile, ABatchInsideABatchJoinsItAndUndoesOnlyItsOwnChanges) {
    const TempDir dir;
    const std::string path = dir.File("batch.ini");
    WriteFile(path, "[S]\nk=1\n");
    TIniFile ini(path);
    const auto refused = [](TIniFile& inner) {
        inner.WriteString("S", "b", "2");
        // The CR makes this write throw after b was already set inside the same inner batch.
        inner.WriteString("S", "c", "bad\r");
    };
    ini.Update([&](TIniFile& outer) {
        outer.WriteString("S", "a", "1");
        // The inner batch fails and takes back only b, keeping the outer batch's a.
        EXPECT_THROW(outer.Update(refused), TInputError);
        outer.Update([](TIniFile& inner) { inner.WriteString("S", "d", "4"); });
        // Neither inner batch wrote the file, since both run inside the outer one.
        EXPECT_EQ(ReadFile(path), "[S]\nk=1\n");
    });
    // One write at the end of the outer batch holds a and d but not b.
    EXPECT_EQ(ReadFile(path), "[S]\r\nk=1\r\na=1\r\nd=4\r\n");
    EXPECT_EQ(Visible(ini), Visible(TIniFile(path)));
}

} // namespace
