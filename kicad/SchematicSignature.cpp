/*
 * Classifies the start of a file as a KiCad 6-or-later schematic, a legacy KiCad 5 schematic, or
 * something else. It looks past an optional UTF-8 byte order mark and leading blanks at the
 * opening tokens.
 */
#include "kicad/SchematicSignature.h"

namespace kicad {

namespace {

std::string_view SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    // Every byte up to and including the space counts as blank, so tabs, line ends and control
    // bytes are skipped alike.
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') {
        ++i;
    }
    return text.substr(i);
}

} // namespace

TSchematicKind RecognizeSchematic(std::string_view head) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (head.starts_with(kByteOrderMark)) {
        head.remove_prefix(kByteOrderMark.size());
    }
    head = SkipBlanks(head);
    if (head.starts_with("EESchema Schematic File Version")) {
        return TSchematicKind::LegacySchematic;
    }
    if (!head.starts_with('(')) {
        return TSchematicKind::Other;
    }
    head = SkipBlanks(head.substr(1));
    constexpr std::string_view kHead = "kicad_sch";
    if (!head.starts_with(kHead)) {
        return TSchematicKind::Other;
    }
    head.remove_prefix(kHead.size());
    // The head must end here: "(kicad_schx" is Other, while "(kicad_sch(", "(kicad_sch)" and a
    // head cut off right after the word count as Schematic.
    const bool delimited = head.empty() || static_cast<unsigned char>(head[0]) <= ' ' ||
                           head[0] == '(' || head[0] == ')';
    return delimited ? TSchematicKind::Schematic : TSchematicKind::Other;
}

} // namespace kicad
