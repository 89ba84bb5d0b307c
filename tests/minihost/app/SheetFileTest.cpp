/*
 * Tests how a user's sheet file is read and normalised. SheetContent accepts LF, CR or CRLF line
 * ends, with or without a final one, and returns the bytes unchanged except that every line ends
 * in CRLF; it refuses empty input and lines with fewer than 28 comma-separated fields, naming the
 * file and the first bad line. ReadUserFile returns raw bytes, embedded NULs included, and says
 * why a path cannot be read.
 */
#include "minihost/app/SheetFile.h"

#include "host/InputError.h"
#include "support/BomText.h"
#include "support/MessageOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using minihost::app::SheetContent;
using testing_support::ComponentLine;
using testing_support::HeaderLine;
using testing_support::MessageOf;

TEST(SheetFile, EveryLineEndBecomesCrLfAndTheBytesStay) {
    const std::string header = HeaderLine();
    // UTF-8 text in a field shows that bytes other than line ends pass through untouched.
    const std::string r1 = ComponentLine("R1", "10k", {"\xC2\xB5 caf\xC3\xA9"});
    const std::string expected = header + "\r\n" + r1 + "\r\n";
    for (const std::string& bytes :
         {header + "\r\n" + r1 + "\r\n", header + "\n" + r1 + "\n", header + "\r" + r1 + "\r",
          header + "\n" + r1, header + "\r\n" + r1 + "\n"}) {
        EXPECT_EQ(SheetContent(bytes, "main.sch"), expected);
    }
    EXPECT_EQ(SheetContent(header, "main.sch"), header + "\r\n"); // a header alone is a sheet
}

TEST(SheetFile, NamesTheFileAndTheFirstLineThatIsNoComponentLine) {
    const std::string header = HeaderLine();
    const std::string r1 = ComponentLine("R1", "10k");
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"", "main.sch is empty: a sheet needs at least its header line"},
        {"Designator,Description\r\n" + r1, "main.sch: line 1 has 2 fields; every line of a sheet "
                                            "needs at least 28"},
        {header + "\n" + r1 + "\nR2,10k\n", "main.sch: line 3 has 2 fields"},
        {header + "\r\n\r\n" + r1, "main.sch: line 2 has 0 fields"},
        {header + "\rR9\r", "main.sch: line 2 has 1 field;"},
        {header + "\n" + r1.substr(0, r1.size() - 2) + "\n",
         "line 2 has 27 fields; every line of a sheet needs at least 28 (a comma at the end of "
         "a line gives no further field: write an empty field as \"\")"},
    };
    // Only a substring of each message is compared; an empty line counts as 0 fields, and a
    // component line cut short by its last two characters has 27.
    for (const auto& c : cases) {
        const std::string message =
            MessageOf<TInputError>([&] { SheetContent(c.bytes, "main.sch"); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(SheetFile, ReadUserFileSaysWhyItCannotRead) {
    const testing_support::TempDir dir;
    // Built with an explicit length so the NUL byte stays in the string.
    const std::string bytes("a\0b\r\n", 5);
    EXPECT_EQ(minihost::app::ReadUserFile(dir.Write("main.sch", bytes)), bytes);
    EXPECT_EQ(MessageOf<TInputError>([&] { minihost::app::ReadUserFile(dir.File("absent.sch")); }),
              "cannot read " + dir.File("absent.sch") + ": No such file or directory");
    // File with an empty name gives the temporary folder's own path, which cannot be read as a
    // file.
    EXPECT_EQ(MessageOf<TInputError>([&] { minihost::app::ReadUserFile(dir.File("")); }),
              "cannot read " + dir.File("") + ": it is a folder");
}

} // namespace
