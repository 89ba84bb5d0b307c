#include "host/LineBreaks.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace LineBreaks {

// One pass over the text looking for either byte: two memchr calls (one for each) cost the
// scan of a large bill of materials a sixth of its time.
const char* FindLineEnd(const char* begin, const char* end) {
    const char* p = begin;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto marks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        if (marks != 0) {
            return p + std::countr_zero(marks);
        }
    }
#endif
    for (; p != end; ++p) {
        if (*p == '\r' || *p == '\n') {
            return p;
        }
    }
    return nullptr;
}

bool TakeLine(std::string_view& text, std::string_view& line) {
    if (text.empty()) {
        return false;
    }
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* const lineEnd = FindLineEnd(begin, end);
    if (lineEnd == nullptr) {
        line = text;
        text = {};
        return true;
    }
    line = std::string_view(begin, static_cast<std::size_t>(lineEnd - begin));
    const bool crLf = *lineEnd == '\r' && lineEnd + 1 != end && lineEnd[1] == '\n';
    text.remove_prefix(line.size() + (crLf ? 2 : 1));
    return true;
}

} // namespace LineBreaks
