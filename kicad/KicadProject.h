#pragma once

#include "kicad/SchematicFiles.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kicad {

/// A user field of a component: a property other than Reference, Value, Footprint,
/// Datasheet and Description, whose name starts neither with "ki_" nor with "Sheet".
struct TKicadField {
    std::string name;
    std::string value;
};

/// One component of the project: every unit of one reference, its fields taken from the
/// first unit met. Values are the file's strings, unescaped, byte for byte.
struct TKicadComponent {
    std::string reference;
    std::string value;
    std::string datasheet; ///< empty for KiCad's "~"
    /// The placed symbol's "Description" property; without one, its library symbol's
    /// "ki_description".
    std::string description;
    std::string footprint;
    std::string libId;
    bool dnp = false;                    ///< `(dnp yes)` on the symbol or on a sheet above it
    std::vector<TKicadField> userFields; ///< in the symbol's order
    std::size_t sheet = 0; ///< the sheet instance of its first unit (TKicadProject::sheets)
};

/// One sheet instance of the project: the root, or a sheet placed in another instance.
struct TKicadSheet {
    std::string name; ///< the sheet's name ("Sheetname"); the root file's name for the root
    std::optional<std::size_t> parent; ///< the instance it is placed in; none for the root
};

/// The components of a KiCad project, from its root schematic and every sheet instance.
struct TKicadProject {
    /// In the order first met: depth first, root first; within a sheet file, its placed
    /// symbols in file order, then its sub-sheets in file order.
    std::vector<TKicadComponent> components;
    /// Every sheet instance in the same order, the root first; a sheet left out of the bill
    /// of materials is here too, without components.
    std::vector<TKicadSheet> sheets;
    /// Every user field name of the components' symbols (of every unit, values empty or
    /// not), in the order first met.
    std::vector<std::string> userFieldNames;
    /// Every file read, each once, the root first.
    std::vector<std::filesystem::path> files;
};

/// The most sheet instances a project may have. Sheets that each use another file twice
/// double the instances with every level; a project past this is refused rather than
/// exhausting the memory.
inline constexpr std::size_t kMaxSheetInstances = 100000;

/// Reads the project whose root schematic is `root`, and every sheet it instantiates, from
/// `files`. A sheet file is named relative to the folder of the file that uses it; a file
/// used by N sheets gives N sheet instances. A placed symbol counts in a sheet instance
/// unless its reference starts with "#", it or a sheet above it is `(in_bom no)`, or its
/// library symbol (by `lib_name`, else by `lib_id`) is a power symbol. Its reference is its
/// `instances` entry for the sheet instance's path (KiCad 7 and later, under any project
/// name), else the root's `symbol_instances` entry (KiCad 6), else its "Reference".
///
/// Throws TInputError naming file, line and column for every fault `ReadSchematicFile`
/// finds, for a missing root or sheet file (naming the sheet and the file that uses it), a
/// sheet that includes itself, directly or further down, and a project of more than
/// `kMaxSheetInstances` sheet instances.
TKicadProject ReadKicadProject(const std::filesystem::path& root, ISchematicFiles& files);

/// Reads the project from the disk.
TKicadProject ReadKicadProject(const std::filesystem::path& root);

} // namespace kicad
