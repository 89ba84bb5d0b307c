#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

/// Fields of one bill-of-materials line: designator, part type, part fields 1 to 16,
/// description, footprint, library fields 1 to 8.
inline constexpr std::size_t kBomFieldCount = 28;

/// Line positions of the fields the generator fills most often.
inline constexpr std::size_t kPartTypeField = 1;
inline constexpr std::size_t kDescriptionField = 18;
inline constexpr std::size_t kFootprintField = 19;

/// Line position of part field `n` (1 to 16).
constexpr std::size_t PartField(std::size_t n) {
    return n + 1;
}

/// Line position of library field `n` (1 to 8).
constexpr std::size_t LibraryField(std::size_t n) {
    return n + 19;
}

/// The size and the seed of a synthetic bill of materials. The same shape always gives the
/// same bytes.
struct TBomShape {
    std::size_t lines = 0;  ///< component lines, the header line not counted
    std::size_t groups = 0; ///< distinct parts, from 1 to `lines`
    std::uint64_t seed = 1;
};

/// One distinct part: the designator prefix of its components, its 27 text fields and how
/// many component lines use it.
struct TPartGroup {
    std::string prefix;
    /// Indexed by line position; position 0 (the designator) stays empty, it differs per line.
    std::array<std::string, kBomFieldCount> fields;
    std::size_t count = 0;
};

/// What a generated bill of materials holds.
struct TBomSummary {
    std::size_t lines = 0; ///< component lines, the header line not counted
    std::size_t groups = 0;
    std::uint64_t bytes = 0; ///< size of the whole file, line ends included
};

/// The parts of the bill of materials: `shape.groups` parts whose 27 text fields differ in
/// at least one field, with counts of at least 1 that add up to `shape.lines`. Resistors and
/// capacitors dominate, a few parts (decoupling capacitors, pull-ups) are used far more than
/// the rest, and many parts share a manufacturer, supplier or package. Throws
/// std::invalid_argument when `groups` is 0 or above `lines`.
std::vector<TPartGroup> MakePartGroups(const TBomShape& shape);

/// Appends one component line, without line end: the designator, then the group's fields.
/// Empty fields are written as "" (a trailing empty field written as nothing would be lost)
/// and fields holding blanks, control characters, commas or quotes are quoted with inner
/// quotes doubled; every other field is written plain.
void AppendBomLine(std::string& out, std::string_view designator, const TPartGroup& group);

/// Writes the whole bill of materials to `path`, every line ended by CR LF: the header line
/// (`engine::BomHeaderLine`), then the component lines with the groups interleaved as on a
/// schematic (short runs of the same part, designators numbered per prefix in file order).
/// Throws std::invalid_argument for a bad shape and std::runtime_error naming the file when
/// it cannot be written.
TBomSummary WriteBomFile(const TBomShape& shape, const std::string& path);

} // namespace bench
