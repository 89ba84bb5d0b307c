#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/// A property list written as KiCad writes it: name and value in quotes, as given (escapes
/// included), with a position and effects after them that the reader has to skip.
inline std::string KicadProperties(const std::vector<std::pair<std::string, std::string>>& props) {
    std::string text;
    for (const auto& [name, value] : props) {
        text += "    (property \"" + name + "\" \"" + value +
                "\" (at 1 2 0)\n      (effects (font (size 1.27 1.27)) hide))\n";
    }
    return text;
}

/// A schematic file: the format version, the file's uuid, then `body` at its top level.
inline std::string KicadSchematic(const std::string& uuid, const std::string& body,
                                  const std::string& version = "20230121") {
    return "(kicad_sch (version " + version + ") (generator eeschema)\n  (uuid " + uuid +
           ")\n  (paper \"A4\")\n" + body + ")\n";
}

/// A placed symbol with its lib_id, uuid and properties; `extra` holds further nodes
/// (`lib_name`, `in_bom`, `dnp`, `instances`).
inline std::string KicadSymbol(const std::string& libId, const std::string& uuid,
                               const std::vector<std::pair<std::string, std::string>>& props,
                               const std::string& extra = "") {
    return "  (symbol (lib_id \"" + libId + "\") (at 10 20 0) (unit 1)\n    (uuid " + uuid + ")\n" +
           KicadProperties(props) + "    (pin \"1\" (uuid 1111))\n" + extra + "  )\n";
}

/// An `instances` block: one project, with a reference per sheet instance path.
inline std::string KicadInstances(const std::string& project,
                                  const std::vector<std::pair<std::string, std::string>>& refs) {
    std::string text = "    (instances (project \"" + project + "\"\n";
    for (const auto& [path, reference] : refs) {
        text += "      (path \"" + path + "\" (reference \"" + reference + "\") (unit 1))\n";
    }
    return text + "    ))\n";
}

/// A sheet placed on a sheet, with KiCad 7's property names; `extra` holds further nodes.
inline std::string KicadSheet(const std::string& uuid, const std::string& name,
                              const std::string& file, const std::string& extra = "") {
    return "  (sheet (at 10 10) (size 20 20)\n    (uuid " + uuid + ")\n" +
           KicadProperties({{"Sheetname", name}, {"Sheetfile", file}}) + extra + "  )\n";
}

/// The `lib_symbols` of a file: each symbol's name, and whether it is a power symbol.
inline std::string KicadLibrary(const std::vector<std::pair<std::string, bool>>& symbols) {
    std::string text = "  (lib_symbols\n";
    for (const auto& [name, power] : symbols) {
        text += "    (symbol \"" + name + "\" " + (power ? "(power) " : "") +
                "(in_bom yes) (on_board yes)\n" +
                KicadProperties({{"Reference", "X"}, {"ki_description", name + " part"}}) +
                "      (symbol \"" + name + "_0_1\" (rectangle (start 0 0) (end 1 1)))\n    )\n";
    }
    return text + "  )\n";
}

} // namespace testing_support
