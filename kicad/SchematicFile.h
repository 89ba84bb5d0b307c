#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kicad {

/// The oldest format version read: the one KiCad 6.0 writes. Older texts come from the
/// test releases before it, whose files KiCad itself converts.
inline constexpr long kOldestFormatVersion = 20211123;

/// A field of a symbol or a sheet: `(property "Name" "Value" ...)`, strings unescaped.
struct TSchematicProperty {
    std::string name;
    std::string value;
};

/// What the parts list needs of a symbol in the file's `lib_symbols`.
struct TLibrarySymbol {
    bool power = false;      ///< it has `(power ...)`: a power symbol, never a part
    std::string description; ///< its "ki_description" property
};

/// One reference a placed symbol has in one sheet instance (KiCad 7 and later).
struct TSymbolInstance {
    std::string path; ///< "/root-uuid/sheet-uuid/..." of the sheet instance
    std::string reference;
};

/// A symbol placed on the sheet: a `(symbol (lib_id ...) ...)` at the file's top level.
struct TPlacedSymbol {
    std::string libId;
    std::string libName; ///< empty when the symbol has no `lib_name`
    std::string uuid;
    bool inBom = true;
    bool dnp = false;
    std::vector<TSchematicProperty> properties; ///< in file order
    /// Its `instances` entries under every project name, in file order.
    std::vector<TSymbolInstance> instances;

    /// The value of the first property of that name, or null.
    const std::string* Property(std::string_view name) const;
};

/// A sheet placed on the sheet: a `(sheet ...)` at the file's top level.
struct TSheetNode {
    std::string name; ///< "Sheetname" (KiCad 7 and later) or "Sheet name"
    std::string file; ///< "Sheetfile" or "Sheet file", as written
    std::string uuid;
    bool inBom = true;
    bool dnp = false;
    std::size_t offset = 0; ///< where the sheet's "(" stands, for messages
};

/// What the parts list needs of one `.kicad_sch` file, in file order.
struct TSchematicFile {
    std::string fileName; ///< the name in messages
    std::string text;     ///< the whole file, so that later messages can name a line
    long version = 0;
    std::string uuid; ///< the file's own uuid: the first step of every instance path
    /// The library symbols by name (the first of a name counts).
    std::unordered_map<std::string, TLibrarySymbol> librarySymbols;
    std::vector<TPlacedSymbol> symbols;
    std::vector<TSheetNode> sheets;
    /// KiCad 6: the `symbol_instances` of a root file, from "/sheet-uuid/.../symbol-uuid" to
    /// the reference (the first entry of a path counts).
    std::unordered_map<std::string, std::string> symbolInstances;

    /// "FILE, line L, column C" for a place in the text.
    std::string Where(std::size_t offset) const;
};

/// Reads one schematic file whose whole text is `text`; `fileName` names it in messages.
/// Throws TInputError, naming the file, line and column, for a text that is not a KiCad
/// schematic, a legacy (KiCad 5) schematic, one without a format version or with one older
/// than `kOldestFormatVersion`, a sheet without a file name, and every fault of the
/// S-expression form (see `TSexprReader`).
TSchematicFile ReadSchematicFile(std::string text, std::string fileName);

} // namespace kicad
