/*
 * Checks the conversion of a program's help text into a roff manual page. The first test feeds a
 * whole help text and expects each part in its section: usage lines in SYNOPSIS joined by breaks,
 * prose in DESCRIPTION, option entries as tagged paragraphs with a following paragraph after a
 * blank line, the exit status text under its own heading and the page's references under SEE ALSO.
 * The second test calls RoffText alone on single lines.
 */
#include "manpage/HelpToRoff.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpToRoff, LaysTheHelpTextOutInTheManualsSections) {
    const std::string help = R"(Usage: tool FILE [options]
       tool --list

Reads FILE and writes
.what it says.

Options:
  --out FILE        write to FILE ("-": standard
                    output)
  -h, --help        show this help
  sort [--key K]
                    sort the lines first

Without --out the report goes to standard output.

Exit status: 0 on success;
2 on a usage error.
)";
    // By their use in the expected page: the name is upper-cased in the .TH line and paired with
    // the summary under NAME, the section number and the footer text go to .TH, and each reference
    // becomes a bold name followed by its section.
    const manpage::TPageInfo page{"tool", "1", "reads files", "tool 1.0", {"other(1)", "x(5)"}};
    EXPECT_EQ(manpage::HelpToRoff(help, page), R"(.TH TOOL 1 "" "tool 1.0" "User Commands"
.nh
.ad l
.SH NAME
tool \- reads files
.SH SYNOPSIS
\fBtool\fR FILE [options]
.br
\fBtool\fR \fB\-\-list\fR
.SH DESCRIPTION
Reads FILE and writes
\&.what it says.
.SH OPTIONS
.TP
\fB\-\-out\fR FILE
write to FILE ("-": standard
output)
.TP
\fB\-h\fR, \fB\-\-help\fR
show this help
.TP
\fBsort\fR [\fB\-\-key\fR K]
sort the lines first
.PP
Without \fB\-\-out\fR the report goes to standard output.
.SH "EXIT STATUS"
0 on success;
2 on a usage error.
.SH "SEE ALSO"
\fBother\fR(1),
\fBx\fR(5)
)");
}

TEST(HelpToRoff, TextLinesNeitherStartRequestsNorBreakOptions) {
    // A leading dot or apostrophe gets a zero-width escape and a backslash becomes \e; words
    // starting with a dash, even a bare --, are set bold with escaped hyphens and end before a
    // colon, quote or comma, while a dash inside a word, inside quotes or standing alone is left
    // unchanged.
    const struct {
        std::string_view line;
        std::string_view roff;
    } cases[] = {
        {"plain words", "plain words"},
        {".starts like a request", "\\&.starts like a request"},
        {"'quoted' also", "\\&'quoted' also"},
        {"FOLDER\\NAME", "FOLDER\\eNAME"},
        {"--no-compress, or -x", "\\fB\\-\\-no\\-compress\\fR, or \\fB\\-x\\fR"},
        {"(with --settings: the file)", "(with \\fB\\-\\-settings\\fR: the file)"},
        {"\"--fields\" and --", "\"\\fB\\-\\-fields\\fR\" and \\fB\\-\\-\\fR"},
        {"R1-R5, 1..255, \"-\" and a - b", "R1-R5, 1..255, \"-\" and a - b"},
        {"--param NAME=VALUE", "\\fB\\-\\-param\\fR NAME=VALUE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(manpage::RoffText(c.line), c.roff);
    }
}

} // namespace
