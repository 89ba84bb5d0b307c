/*
 * Stateless string helpers that fold only ASCII a-z, cut results to short-string length and put
 * designators in natural order. SortedListBoxCompare splits each text with RunAt into digit and
 * non-digit runs. It hands digit pairs to CompareDigitRuns and other pairs to CompareTextRuns, the
 * same comparer StringsEqual uses when ignoring case.
 */
#include "host/Rt_util.h"

#include <algorithm>

namespace Rt_util {

namespace {

bool IsBlank(char c) {
    // The byte is read unsigned, so bytes of 128 and above count as text, not blanks; 0 to 32
    // covers NUL, tab, CR, LF and space.
    return static_cast<unsigned char>(c) <= 32;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int Sign(std::ptrdiff_t v) {
    return (v > 0) - (v < 0);
}

// Compares two digit runs by value without converting them, so runs of any length work.
int CompareDigitRuns(std::string_view a, std::string_view b) {
    // Leading zeros go first so that length can decide: "0042" against "123" becomes "42" against
    // "123", and the shorter one is smaller. An all-zero run becomes empty.
    const auto strip = [](std::string_view s) {
        const auto first = s.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view{} : s.substr(first);
    };
    const std::string_view va = strip(a);
    const std::string_view vb = strip(b);
    if (va.size() != vb.size()) {
        return va.size() < vb.size() ? -1 : 1;
    }
    if (const int c = va.compare(vb); c != 0) {
        return Sign(c);
    }
    // When the values are the same, the shorter raw run comes first, so "7" sorts before "007" and
    // "0" before "00".
    return Sign(static_cast<std::ptrdiff_t>(a.size()) - static_cast<std::ptrdiff_t>(b.size()));
}

int CompareTextRuns(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    // When one run is a folded prefix of the other, the shorter comes first, so "ab" sorts before
    // "ABC".
    return Sign(static_cast<std::ptrdiff_t>(a.size()) - static_cast<std::ptrdiff_t>(b.size()));
}

// The run that starts at `pos`: all digits or all non-digits.
std::string_view RunAt(std::string_view s, std::size_t pos) {
    // Expects pos inside s; the only caller calls it while both texts still have characters left.
    const bool digits = IsDigit(s[pos]);
    std::size_t end = pos + 1;
    while (end < s.size() && IsDigit(s[end]) == digits) {
        ++end;
    }
    return s.substr(pos, end - pos);
}

} // namespace

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = FoldAscii(c);
    }
    return upper;
}

std::string ShortString(std::string_view text) {
    return std::string(text.substr(0, kShortStringMax));
}

std::string Trim(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    // Trimming happens before the cut to 255, so blanks past the limit never take up room.
    return ShortString(text.substr(first, last - first));
}

std::string PadRight(std::string_view text, std::uint8_t count) {
    std::string result(text);
    if (result.size() < count) {
        result.append(count - result.size(), ' ');
    }
    return result;
}

std::string PadLeft(std::string_view text, std::uint8_t count) {
    if (text.size() >= count) {
        return std::string(text);
    }
    std::string result(count - text.size(), ' ');
    result.append(text);
    return result;
}

bool StringsEqual(std::string_view a, std::string_view b, TMatchKind kind) {
    if (kind == TMatchKind::Exact) {
        return a == b;
    }
    return a.size() == b.size() && CompareTextRuns(a, b) == 0;
}

bool SameFileName(std::string_view a, std::string_view b) {
    return StringsEqual(a, b, TMatchKind::IgnoreCase);
}

std::string ForceFileNameExtension(std::string_view name, std::string_view extension) {
    const std::size_t delimiter = name.find_last_of("\\/:");
    const std::size_t dot = name.rfind('.');
    std::string_view base = name;
    // A dot before the last delimiter belongs to a folder: "dir.v1/name" with "sch" gives
    // "dir.v1/name.sch", while "name.txt" gives "name.sch".
    if (dot != std::string_view::npos && (delimiter == std::string_view::npos || dot > delimiter)) {
        base = name.substr(0, dot);
    }
    std::string result(base);
    if (!extension.empty()) {
        result += '.';
        result.append(extension);
    }
    return ShortString(result);
}

std::string ConvertPCharToString(const char* text) {
    if (text == nullptr) {
        return {};
    }
    return ShortString(text);
}

int SortedListBoxCompare(std::string_view a, std::string_view b) {
    std::size_t pa = 0;
    std::size_t pb = 0;
    while (pa < a.size() && pb < b.size()) {
        const std::string_view ra = RunAt(a, pa);
        const std::string_view rb = RunAt(b, pb);
        const bool da = IsDigit(ra.front());
        const bool db = IsDigit(rb.front());
        int c = 0;
        if (da && db) {
            c = CompareDigitRuns(ra, rb);
        } else if (!da && !db) {
            c = CompareTextRuns(ra, rb);
        } else {
            // A digit run sorts before a text run, so "1A" comes before "A1".
            c = da ? -1 : 1;
        }
        if (c != 0) {
            return c;
        }
        // Runs only compare equal when their lengths are equal, because both comparers fall back
        // to length, so pa and pb stay in step.
        pa += ra.size();
        pb += rb.size();
    }
    // All compared runs agree: the text with runs left over has more runs.
    const bool moreA = pa < a.size();
    const bool moreB = pb < b.size();
    if (moreA != moreB) {
        return moreA ? 1 : -1;
    }
    // Only ASCII case can differ here: "c1" against "C1" returns 1, because 'c' is a higher byte
    // than 'C'.
    return Sign(a.compare(b));
}

} // namespace Rt_util
