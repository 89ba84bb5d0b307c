#pragma once

#include <cstddef>
#include <string_view>

namespace kicad {

/// What the start of a file says it is.
enum class TSchematicKind {
    Schematic,       ///< a KiCad schematic (KiCad 6 and later): it starts with "(kicad_sch"
    LegacySchematic, ///< a schematic in the format of KiCad 5 and earlier (.sch)
    Other,
};

/// How many bytes from the start of a file `RecognizeSchematic` needs at most.
inline constexpr std::size_t kSchematicSignatureBytes = 4096;

/// Tells a schematic by its content, not by its file name: after an optional UTF-8
/// byte-order mark and blanks, "(kicad_sch" (blanks allowed after the parenthesis) followed
/// by a blank, a parenthesis or the end; or the legacy format's first line
/// "EESchema Schematic File Version". `head` is the file's start (the whole file or its
/// first `kSchematicSignatureBytes` bytes).
TSchematicKind RecognizeSchematic(std::string_view head);

} // namespace kicad
