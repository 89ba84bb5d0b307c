/*
 * Turns a program's help text into a roff manual page. HelpToRoff splits the text into paragraphs
 * of lines (views into the help text), then writes the title and NAME, and a SYNOPSIS from a first
 * "Usage: " paragraph. It sorts each later paragraph into EXIT STATUS, a named section with
 * entries, a run of entries, or plain lines. Every text line goes through RoffText, which escapes
 * backslashes and a leading control character and sets options in bold; Term, Entries and Synopsis
 * lay out tags and line breaks around it.
 */
#include "manpage/HelpToRoff.h"

#include <algorithm>
#include <cctype>

namespace manpage {

namespace {

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Once an option has started, it runs on over letters, digits and hyphens; the first other byte,
// such as a blank, '=' or ']', ends the bold.
bool IsOptionChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
}

// Where an option may begin: at the start of a word, or inside the brackets, quotes and
// parentheses that help texts wrap around them.
bool IsWordBoundary(std::string_view line, std::size_t at) {
    if (at == 0) {
        return true;
    }
    const char before = line[at - 1];
    return before == ' ' || before == '[' || before == '(' || before == '"' || before == '\'' ||
           before == '|';
}

// Example: "-v" and "--all" qualify, but a lone "-", "-5" and the hyphen in "read-only" do not,
// the last because it is not at a word boundary.
bool StartsOption(std::string_view line, std::size_t at) {
    return line[at] == '-' && IsWordBoundary(line, at) && at + 1 < line.size() &&
           (IsLetter(line[at + 1]) || line[at + 1] == '-');
}

std::string_view TrimLeft(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// A line of blanks only has its whole length as its indent.
std::size_t Indent(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? line.size() : first;
}

// Example: "Options:" is a heading; "Note: see below:" is not, since it holds ": ".
bool IsHeading(std::string_view line) {
    return !line.empty() && line.front() != ' ' && line.back() == ':' &&
           line.find(": ") == std::string_view::npos;
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

using TParagraph = std::vector<std::string_view>;

// Lines end at LF, trailing blanks and CRs are dropped so that CR LF text works, and each empty
// line ends a paragraph; a run of empty lines makes no empty paragraph. The lines are views into
// `help`, which must outlive the result.
std::vector<TParagraph> Paragraphs(std::string_view help) {
    std::vector<TParagraph> paragraphs;
    TParagraph current;
    while (!help.empty()) {
        const std::size_t end = help.find('\n');
        std::string_view line = help.substr(0, end);
        help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            if (!current.empty()) {
                paragraphs.push_back(std::move(current));
                current.clear();
            }
        } else {
            current.push_back(line);
        }
    }
    if (!current.empty()) {
        paragraphs.push_back(std::move(current));
    }
    return paragraphs;
}

void Section(std::string& out, std::string_view title) {
    // A title with a blank is quoted so that it stays one argument of .SH.
    const bool quoted = title.find(' ') != std::string_view::npos;
    out += ".SH ";
    out += quoted ? "\"" : "";
    out += title;
    out += quoted ? "\"\n" : "\n";
}

void Lines(std::string& out, const TParagraph& lines, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        out += RoffText(TrimLeft(lines[i]));
        out += '\n';
    }
}

// The first word of an entry names it (a command or an option): bold, as the options in it.
std::string Term(std::string_view term) {
    // Options keep the bold that RoffText gives them; any other term has its first word bolded and
    // the rest passed through. Example: "list FILE" gives \fBlist\fR and then " FILE".
    const std::size_t end = std::min(term.find(' '), term.size());
    if (term.front() == '-') {
        return RoffText(term);
    }
    return "\\fB" + RoffText(term.substr(0, end)) + "\\fR" + RoffText(term.substr(end));
}

void Entries(std::string& out, const TParagraph& lines, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // Only lines indented by one or two blanks start an entry; lines at column zero or
        // indented more deeply are written as plain text, as continuation or description lines.
        if (Indent(line) > 2 || Indent(line) == 0) {
            out += RoffText(TrimLeft(line));
            out += '\n';
            continue;
        }
        const std::string_view entry = TrimLeft(line);
        // Two blanks split the tag from its text: "  -v, --verbose  say more" gives the tag "-v,
        // --verbose" and the text "say more". Without two blanks, the whole line is the tag.
        const std::size_t gap = entry.find("  ");
        out += ".TP\n";
        out += Term(entry.substr(0, gap));
        out += '\n';
        if (gap != std::string_view::npos) {
            out += RoffText(TrimLeft(entry.substr(gap)));
            out += '\n';
        }
    }
}

void Synopsis(std::string& out, const TParagraph& usage) {
    Section(out, "SYNOPSIS");
    for (std::size_t i = 0; i < usage.size(); ++i) {
        std::string_view line = TrimLeft(usage[i]);
        if (i == 0) {
            // The first word of the first line ("Usage:") is dropped, leaving the program and its
            // arguments; the later usage lines are kept apart by .br.
            line = TrimLeft(line.substr(line.find(' ') + 1));
        }
        if (i > 0) {
            out += ".br\n";
        }
        out += Term(line);
        out += '\n';
    }
}

} // namespace

std::string RoffText(std::string_view line) {
    std::string text;
    // roff would read a leading '.' or '\'' as a request; the zero-width \& in front makes it
    // text.
    if (!line.empty() && (line.front() == '.' || line.front() == '\'')) {
        text += "\\&";
    }
    bool inOption = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Bold starts before the '-' is written and ends before the first byte that is not an
        // option byte, so only the option's own hyphens become \-.
        if (!inOption && StartsOption(line, i)) {
            inOption = true;
            text += "\\fB";
        } else if (inOption && !IsOptionChar(c)) {
            inOption = false;
            text += "\\fR";
        }
        if (c == '\\') {
            text += "\\e";
        } else if (c == '-' && inOption) {
            text += "\\-";
        } else {
            text += c;
        }
    }
    // An option that runs to the end of the line is closed here, so the bold does not carry into
    // the next line.
    if (inOption) {
        text += "\\fR";
    }
    return text;
}

std::string HelpToRoff(std::string_view help, const TPageInfo& page) {
    // .TH gets the title in capitals, the section, an empty date, the source as the footer, and
    // the manual's name.
    std::string out = ".TH " + UpperCase(page.name) + " " + page.section + " \"\" \"" +
                      page.source + "\" \"User Commands\"\n";
    // Option names must come out whole: no hyphenation, no stretched blanks.
    out += ".nh\n.ad l\n";
    Section(out, "NAME");
    out += RoffText(page.name) + " \\- " + RoffText(page.summary) + "\n";

    std::vector<TParagraph> paragraphs = Paragraphs(help);
    std::size_t first = 0;
    // Only a first paragraph that starts with "Usage: " becomes SYNOPSIS; otherwise every
    // paragraph goes to the sections below.
    if (!paragraphs.empty() && paragraphs.front().front().starts_with("Usage: ")) {
        Synopsis(out, paragraphs.front());
        first = 1;
    }
    Section(out, "DESCRIPTION");
    bool sectionStarted = false;
    for (std::size_t p = first; p < paragraphs.size(); ++p) {
        const TParagraph& lines = paragraphs[p];
        constexpr std::string_view kExitStatus = "Exit status:";
        if (lines.front().starts_with(kExitStatus)) {
            Section(out, "EXIT STATUS");
            // The rest of the "Exit status:" line opens the section; the paragraph's later lines
            // follow as plain lines.
            out += RoffText(TrimLeft(lines.front().substr(kExitStatus.size()))) + "\n";
            Lines(out, lines, 1);
            sectionStarted = true;
        } else if (IsHeading(lines.front())) {
            Section(out, UpperCase(lines.front().substr(0, lines.front().size() - 1)));
            Entries(out, lines, 1);
            sectionStarted = true;
        } else if (Indent(lines.front()) == 2) {
            Entries(out, lines, 0);
            sectionStarted = true;
        } else {
            // sectionStarted is never reset, so every plain paragraph after the first piece of
            // output, even right after a heading, is set apart by .PP.
            if (sectionStarted) {
                out += ".PP\n";
            }
            Lines(out, lines, 0);
            sectionStarted = true;
        }
    }
    if (!page.seeAlso.empty()) {
        Section(out, "SEE ALSO");
        for (std::size_t i = 0; i < page.seeAlso.size(); ++i) {
            const std::string& other = page.seeAlso[i];
            const std::size_t paren = other.find('(');
            // The name before '(' is bold and the section in parentheses is copied as written;
            // every entry but the last ends with a comma.
            out += "\\fB" + RoffText(other.substr(0, paren)) + "\\fR" +
                   (paren == std::string::npos ? "" : other.substr(paren)) +
                   (i + 1 < page.seeAlso.size() ? ",\n" : "\n");
        }
    }
    return out;
}

} // namespace manpage
