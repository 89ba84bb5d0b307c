#include "engine/CommaText.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Code 0 counts as a blank too: a NUL byte outside quotes ends a field like a blank instead
// of starting an endless run of empty fields.
constexpr unsigned char kBlank = 1;
constexpr unsigned char kComma = 2;

constexpr std::array<unsigned char, 256> MakeClasses() {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c <= 32; ++c) {
        classes[static_cast<std::size_t>(c)] = kBlank;
    }
    classes[','] = kComma;
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

unsigned char ClassOf(char c) {
    return kClasses[static_cast<unsigned char>(c)];
}

const char* SkipBlanks(const char* p, const char* end) {
    while (p != end && ClassOf(*p) == kBlank) {
        ++p;
    }
    return p;
}

// Reads the quoted field whose opening quote is at `p`; returns the position after it.
// The field stays a view into the line unless it holds a doubled quote.
const char* ReadQuoted(const char* line, const char* p, const char* end, TFieldList& fields) {
    const char* begin = p + 1;
    auto* quote =
        static_cast<const char*>(std::memchr(begin, '"', static_cast<std::size_t>(end - begin)));
    if (quote == nullptr) { // never closed: the rest of the line
        fields.AddLineField(static_cast<std::size_t>(begin - line),
                            static_cast<std::size_t>(end - begin));
        return end;
    }
    if (quote + 1 == end || quote[1] != '"') {
        fields.AddLineField(static_cast<std::size_t>(begin - line),
                            static_cast<std::size_t>(quote - begin));
        return quote + 1;
    }
    fields.BeginOwnField();
    while (true) {
        fields.AppendToField(std::string_view(begin, static_cast<std::size_t>(quote + 1 - begin)));
        begin = quote + 2; // past the doubled quote, one of which was kept
        quote = begin == end ? nullptr
                             : static_cast<const char*>(
                                   std::memchr(begin, '"', static_cast<std::size_t>(end - begin)));
        if (quote == nullptr) {
            fields.AppendToField(std::string_view(begin, static_cast<std::size_t>(end - begin)));
            return end;
        }
        if (quote + 1 == end || quote[1] != '"') {
            fields.AppendToField(std::string_view(begin, static_cast<std::size_t>(quote - begin)));
            return quote + 1;
        }
    }
}

// The index of the first byte of `word` (in memory order) that ends a plain field: a comma
// or a code of 32 or less; 8 when there is none. Bytes are tested all at once: a borrow can
// only mark bytes after a true match, so the lowest mark is exact.
unsigned FirstStop(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const std::uint64_t low = (word - kOnes * 33) & ~word & kHighs;
    const std::uint64_t commas = word ^ (kOnes * ',');
    const std::uint64_t comma = (commas - kOnes) & ~commas & kHighs;
    const std::uint64_t marks = low | comma;
    return marks == 0 ? 8 : static_cast<unsigned>(std::countr_zero(marks)) / 8;
}

const char* ReadPlain(const char* line, const char* p, const char* end, TFieldList& fields) {
    const char* stop = p;
    if constexpr (std::endian::native == std::endian::little) {
        while (end - stop >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, stop, 8);
            const unsigned first = FirstStop(word);
            stop += first;
            if (first < 8) {
                break;
            }
        }
    }
    while (stop != end && ClassOf(*stop) == 0) {
        ++stop;
    }
    fields.AddLineField(static_cast<std::size_t>(p - line), static_cast<std::size_t>(stop - p));
    return stop;
}

// Reads the field at `p` and the separator after it; returns where the next field starts.
const char* ReadField(const char* start, const char* p, const char* end, TFieldList& fields) {
    p = *p == '"' ? ReadQuoted(start, p, end, fields) : ReadPlain(start, p, end, fields);
    p = SkipBlanks(p, end);
    if (p != end && *p == ',') {
        p = SkipBlanks(p + 1, end);
    }
    return p;
}

} // namespace

std::size_t SplitFirstField(std::string_view line, TFieldList& fields) {
    fields.SetLine(line);
    const char* const start = line.data();
    const char* const end = start + line.size();
    const char* p = SkipBlanks(start, end);
    if (p != end) {
        p = ReadField(start, p, end, fields);
    }
    return static_cast<std::size_t>(p - start);
}

void SplitCommaText(std::string_view line, TFieldList& fields) {
    const char* const start = line.data();
    const char* const end = start + line.size();
    const char* p = start + SplitFirstField(line, fields);
    while (p != end) {
        p = ReadField(start, p, end, fields);
    }
}

} // namespace engine
