#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace manpage {

/// What a manual page says that the help text does not.
struct TPageInfo {
    std::string name;                 ///< the program, also the page's title
    std::string section = "1";        ///< the manual's section
    std::string summary;              ///< NAME's line after the dash
    std::string source;               ///< the footer's left part, e.g. "partslist 0.1.0"
    std::vector<std::string> seeAlso; ///< other pages as "name(section)"
};

/// Turns a program's --help text into a manual page (roff with the man macros), so that the
/// page says what the program says. The help text is read in paragraphs (blank lines
/// between):
/// - the first paragraph's "Usage: " line and the lines below it: SYNOPSIS, one line each;
/// - a paragraph whose first line is a heading (no indent, ends in ':', such as "Options:")
///   opens the section of that name in capitals; its entries are lines indented by two
///   blanks, "  TERM  description" or TERM alone with the description on the more deeply
///   indented lines below, and become tagged paragraphs (.TP);
/// - a paragraph that starts "Exit status:": EXIT STATUS;
/// - any other paragraph belongs to the section before it (DESCRIPTION before the first
///   heading).
/// Options in the text (words that start with '-' or "--" and a letter) are set in bold
/// with \- for their hyphens, which neither breaks a line nor turns into a typographic
/// hyphen, so that they read and copy as typed.
std::string HelpToRoff(std::string_view help, const TPageInfo& page);

/// One line of help text as a roff text line: backslashes as \e, options in bold with \- for
/// their hyphens, and \& before a leading '.' or '\'' so that roff does not read a request.
std::string RoffText(std::string_view line);

} // namespace manpage
