/*
 * Tokenizes an S-expression text held in memory by moving one position, `pos_`, forward while
 * `depth_` counts the lists still open. Next skips blanks and returns one token, using StringEnd
 * to find where a quoted string closes. SkipList moves the same position and depth past a whole
 * nested list without making tokens, so that Next carries on right after it. Every fault goes
 * through Fail, which turns an offset into file, line and column and throws. FailUnclosedList
 * reads the text again from the start, and only to name the '(' left open.
 */
#include "kicad/SexprReader.h"

#include "host/InputError.h"
#include "kicad/TextPosition.h"

#include <cstring>
#include <vector>

namespace kicad {

namespace {

// Every byte up to and including the space counts as a blank, so tabs, CR, LF and other control
// bytes all separate tokens; the unsigned cast keeps bytes of 0x80 and above non-blank.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// A symbol stops at a blank or at any byte that starts or ends another token, so `abc"x"` reads as
// the symbol abc and then a string.
bool EndsSymbol(char c) {
    return IsBlank(c) || c == '(' || c == ')' || c == '"';
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

TSexprReader::TSexprReader(std::string_view text, std::string fileName)
    : text_(text), fileName_(std::move(fileName)) {
    // Only a mark at the very start is skipped; anywhere else its bytes are read as part of a
    // symbol.
    if (text_.starts_with(kByteOrderMark)) {
        pos_ = kByteOrderMark.size();
    }
}

std::size_t TSexprReader::StringEnd(std::size_t quote) const {
    const char* const begin = text_.data();
    const char* p = begin + quote + 1;
    const char* const end = begin + text_.size();
    while (p < end) {
        // Most strings hold no backslash: memchr finds the closing quote fastest.
        const char* q =
            static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
        if (q == nullptr) {
            break;
        }
        // Only backslashes before the quote just found matter; with none, that quote closes the
        // string. Example: for `"a\"b"` at 0, the quote at 3 has a backslash at 2, so the search
        // resumes at 4, and the quote at 5 closes the string, giving 6.
        const char* b =
            static_cast<const char*>(std::memchr(p, '\\', static_cast<std::size_t>(q - p)));
        if (b == nullptr) {
            return static_cast<std::size_t>(q - begin) + 1;
        }
        // A backslash escapes the byte after it, a quote or another backslash included.
        p = b + 2;
    }
    // Reached when no unescaped quote is left; the message points at the opening quote.
    Fail(quote, "this string is never closed (a '\"' is missing)");
}

TSexprToken TSexprReader::Next() {
    const std::size_t size = text_.size();
    while (pos_ < size && IsBlank(text_[pos_])) {
        ++pos_;
    }
    // pos_ stays at the end, so every later call returns End again; with a list still open, the
    // end is an error instead.
    if (pos_ >= size) {
        if (depth_ > 0) {
            FailUnclosedList();
        }
        return {TSexprTokenKind::End, {}, size};
    }
    const std::size_t start = pos_;
    switch (text_[pos_]) {
    case '(':
        ++pos_;
        ++depth_;
        return {TSexprTokenKind::Open, {}, start};
    case ')':
        if (depth_ == 0) {
            Fail(start, "this ')' closes no '('");
        }
        ++pos_;
        --depth_;
        return {TSexprTokenKind::Close, {}, start};
    case '"':
        pos_ = StringEnd(start);
        // The text leaves out both quotes: pos_ is one past the closing quote, so the inner length
        // is pos_ - start - 2; escapes are kept raw.
        return {TSexprTokenKind::String, text_.substr(start + 1, pos_ - start - 2), start};
    default:
        while (pos_ < size && !EndsSymbol(text_[pos_])) {
            ++pos_;
        }
        // The first byte is neither blank nor a bracket or quote, so a symbol always holds at
        // least one byte.
        return {TSexprTokenKind::Symbol, text_.substr(start, pos_ - start), start};
    }
}

// Counts raw brackets from the current depth until the count falls one below it, jumping over
// quoted strings so that brackets inside them do not count. Example: at depth 2 before `a (b) c)`,
// the target is 1; '(' raises the count to 3, ')' lowers it to 2, and the last ')' lowers it to 1,
// with pos_ just after it.
void TSexprReader::SkipList() {
    if (depth_ == 0) {
        return;
    }
    const std::size_t target = depth_ - 1;
    const char* const begin = text_.data();
    const std::size_t size = text_.size();
    std::size_t pos = pos_;
    std::size_t depth = depth_;
    while (pos < size) {
        const char c = begin[pos];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == target) {
                pos_ = pos + 1;
                depth_ = depth;
                return;
            }
        } else if (c == '"') {
            pos = StringEnd(pos);
            continue;
        }
        ++pos;
    }
    // Position and depth are stored before the error, which names the innermost '(' still open.
    pos_ = size;
    depth_ = depth;
    FailUnclosedList();
}

std::string TSexprReader::Where(std::size_t offset) const {
    return DescribePosition(text_, offset, fileName_);
}

void TSexprReader::Fail(std::size_t offset, std::string_view reason) const {
    throw TInputError(Where(offset) + ": " + std::string(reason));
}

void TSexprReader::FailUnclosedList() const {
    // Only a failing file pays for finding the "(" that is still open: the text is read
    // again from the start.
    std::vector<std::size_t> open;
    std::size_t pos = text_.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (pos < text_.size()) {
        const char c = text_[pos];
        if (c == '(') {
            open.push_back(pos);
        } else if (c == ')' && !open.empty()) {
            open.pop_back();
        } else if (c == '"') {
            pos = StringEnd(pos);
            continue;
        }
        ++pos;
    }
    // The offset left on top of the stack is the innermost '(' that was never closed.
    Fail(open.empty() ? text_.size() : open.back(),
         "the file ends before the list that starts here is closed (a ')' is missing)");
}

} // namespace kicad
