#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kicad {

/// What one token of an S-expression text is.
enum class TSexprTokenKind {
    Open,   ///< "("
    Close,  ///< ")"
    Symbol, ///< a bare word or number
    String, ///< a text in double quotes
    End,    ///< the end of the text
};

/// One token. Its text refers into the text being read.
struct TSexprToken {
    TSexprTokenKind kind = TSexprTokenKind::End;
    /// A symbol as written; a string between its quotes, escapes as written (see
    /// `UnescapeSexprString`); empty for the other kinds.
    std::string_view text;
    std::size_t offset = 0; ///< where the token starts in the text
};

/// Reads an S-expression text token by token, in one pass and without copying: the whole
/// file is held in memory by the caller and every token is a view into it. Lists the caller
/// has no use for are skipped without making tokens of them.
///
/// Blanks and control characters separate tokens; a UTF-8 byte-order mark at the very start
/// is skipped. A string runs from a double quote to the next double quote that no backslash
/// escapes. Every fault of the text's form is a TInputError naming the file, line and column
/// (`Where`): a ")" that closes no "(", a "(" still open at the end, a string never closed.
class TSexprReader {
public:
    /// Reads `text`, which must outlive the reader and its tokens; `fileName` names it in
    /// messages.
    TSexprReader(std::string_view text, std::string fileName);

    /// The next token; `End` at the end of the text, and ever after.
    TSexprToken Next();

    /// Skips the rest of the innermost open list, up to and with the ")" that closes it.
    /// Without an open list it does nothing.
    void SkipList();

    /// The number of lists open at the current position.
    std::size_t Depth() const { return depth_; }

    const std::string& FileName() const { return fileName_; }

    /// "FILE, line L, column C" for a place in the text (1-based; columns count bytes; LF,
    /// CR LF and a lone CR each end a line).
    std::string Where(std::size_t offset) const;

    /// Throws TInputError: "FILE, line L, column C: reason".
    [[noreturn]] void Fail(std::size_t offset, std::string_view reason) const;

private:
    /// The position after the string whose opening quote is at `quote`.
    std::size_t StringEnd(std::size_t quote) const;
    [[noreturn]] void FailUnclosedList() const;

    std::string_view text_;
    std::string fileName_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;
};

} // namespace kicad
