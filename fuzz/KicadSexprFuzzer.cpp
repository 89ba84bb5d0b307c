// Feeds any bytes to the KiCad reader: the S-expression tokenizer, its list skipping, and the
// whole project reading and layout. The input holds the project's files separated by NUL
// bytes: the root "main.kicad_sch", then "s1.kicad_sch", "s2.kicad_sch", ... that its sheets
// may name. Whatever the input, the reader must end with a project or a TInputError, and a
// project must lay out as lines of exactly 28 fields.
#include "engine/CommaText.h"
#include "engine/FieldCatalogue.h"
#include "engine/FieldList.h"
#include "host/InputError.h"
#include "kicad/KicadBom.h"
#include "kicad/KicadProject.h"
#include "kicad/SexprReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Aborts so that libFuzzer keeps the input as a crash; the message is a built string, so each call
// composes it even when the condition holds.
void Check(bool condition, const std::string& what) {
    if (!condition) {
        std::fprintf(stderr, "partslist_kicad_fuzzer: %s\n", what.c_str());
        std::abort();
    }
}

// Serves the input's NUL-separated parts to the KiCad reader as files, keyed by the same
// normalized name that Identity returns for a lookup.
class TMemoryFiles final : public kicad::ISchematicFiles {
public:
    // Example: "a\0b\0" gives main.kicad_sch "a", s1.kicad_sch "b" and s2.kicad_sch "", because a
    // trailing NUL leaves one more empty part; an input without NUL, even an empty one, still
    // yields main.kicad_sch.
    explicit TMemoryFiles(std::string_view input) {
        std::size_t index = 0;
        while (true) {
            const std::size_t nul = input.find('\0');
            const std::string name =
                index == 0 ? "main.kicad_sch" : "s" + std::to_string(index) + ".kicad_sch";
            files_[name] = std::string(input.substr(0, nul));
            if (nul == std::string_view::npos) {
                return;
            }
            input.remove_prefix(nul + 1);
            ++index;
        }
    }

    // A name outside the map reads as a missing file; the lookup goes through Identity, so
    // "./s1.kicad_sch" finds "s1.kicad_sch".
    std::optional<std::string> Read(const std::filesystem::path& path) override {
        const auto file = files_.find(Identity(path));
        if (file == files_.end()) {
            return std::nullopt;
        }
        return file->second;
    }

    // Purely lexical: no file system access, and two spellings of one path only match if they
    // normalize alike.
    std::string Identity(const std::filesystem::path& path) override {
        return path.lexically_normal().string();
    }

    // The constructor always stores this name, so at() cannot throw here.
    const std::string& Root() const { return files_.at("main.kicad_sch"); }

private:
    std::map<std::string, std::string> files_;
};

// Every token in order; the offset after the last one read, or the failure's.
void WalkTokens(std::string_view text) {
    kicad::TSexprReader reader(text, "main.kicad_sch");
    // Offsets must never go back; depth is this walk's own count of open lists, held against the
    // reader's.
    std::size_t lastOffset = 0;
    std::size_t depth = 0;
    try {
        while (true) {
            const kicad::TSexprToken token = reader.Next();
            // The End token may sit at text.size(), so the bound is inclusive.
            Check(token.offset >= lastOffset && token.offset <= text.size(),
                  "token offsets go back or past the end");
            lastOffset = token.offset;
            switch (token.kind) {
            case kicad::TSexprTokenKind::Open:
                ++depth;
                break;
            case kicad::TSexprTokenKind::Close:
                Check(depth > 0, "a ')' without '(' passed");
                --depth;
                break;
            case kicad::TSexprTokenKind::String:
                // The token's text is a view into the input starting just after the opening quote,
                // with the closing quote right after it; for (\"ab\") the token has offset 1, text
                // "ab" at data+2, and text[4] is the quote.
                Check(text[token.offset] == '"' &&
                          token.text.data() == text.data() + token.offset + 1 &&
                          text[token.offset + 1 + token.text.size()] == '"',
                      "a string token is not its quoted text");
                break;
            case kicad::TSexprTokenKind::Symbol:
                Check(!token.text.empty() && token.text.data() == text.data() + token.offset,
                      "a symbol token is not its text");
                break;
            case kicad::TSexprTokenKind::End:
                // Unclosed lists must end in a TInputError, never in End.
                Check(depth == 0, "the end came inside a list");
                return;
            }
            Check(reader.Depth() == depth, "the reader counts lists differently");
        }
    } catch (const TInputError&) {
    }
}

// Skipping the first list must end where reading its tokens one by one ends.
void CompareSkipping(std::string_view text) {
    kicad::TSexprReader stepping(text, "t");
    kicad::TSexprReader skipping(text, "t");
    bool steppingFailed = false;
    bool skippingFailed = false;
    std::size_t steppedTo = 0;
    std::size_t skippedTo = 0;
    try {
        // Stepping reads on until the reader's depth falls back to 0, which consumes the list's
        // matching ')'; if the first token is not '(', both readers simply read one more token.
        if (stepping.Next().kind == kicad::TSexprTokenKind::Open) {
            while (stepping.Depth() > 0) {
                stepping.Next();
            }
        }
        steppedTo = stepping.Next().offset;
    } catch (const TInputError&) {
        steppingFailed = true;
    }
    try {
        if (skipping.Next().kind == kicad::TSexprTokenKind::Open) {
            skipping.SkipList();
        }
        skippedTo = skipping.Next().offset;
    } catch (const TInputError&) {
        skippingFailed = true;
    }
    // An error inside the list must be found by SkipList as well as by stepping, and neither may
    // report one the other misses.
    Check(steppingFailed == skippingFailed, "skipping and stepping disagree on failing");
    Check(steppingFailed || steppedTo == skippedTo, "skipping ends elsewhere than stepping");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The token checks look only at the root file; the project reading below sees every file.
    TMemoryFiles files(input);
    WalkTokens(files.Root());
    CompareSkipping(files.Root());
    try {
        // Only TInputError is expected; any other exception escapes and counts as a crash.
        const kicad::TKicadProject project = kicad::ReadKicadProject("main.kicad_sch", files);
        const kicad::TKicadBom bom = kicad::MakeKicadBom(project);
        Check(bom.lines.size() == project.components.size() + 1, "a line per component");
        engine::TFieldList fields;
        for (std::size_t i = 0; i < bom.lines.size(); ++i) {
            // Without clearing, the fields of earlier lines would add to the count.
            fields.Clear();
            engine::SplitCommaText(bom.lines[i], fields);
            Check(fields.Count() == engine::kBomLineFields, "a line without 28 fields");
            if (i > 0) {
                const std::string& reference = project.components[i - 1].reference;
                // A reference holding CR or LF is exempt from the comparison.
                Check(reference.find_first_of("\r\n") != std::string::npos ||
                          fields[0] == reference,
                      "a designator changed on its way into the line");
            }
        }
    } catch (const TInputError&) {
    }
    return 0;
}
