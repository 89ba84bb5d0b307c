#include "kicad/SchematicFile.h"

#include "kicad/SchematicSignature.h"
#include "kicad/SexprReader.h"
#include "kicad/SexprString.h"
#include "kicad/TextPosition.h"

#include <array>
#include <charconv>

namespace kicad {

namespace {

using Kind = TSexprTokenKind;

std::string TokenValue(const TSexprToken& token) {
    return token.kind == Kind::String ? UnescapeSexprString(token.text) : std::string(token.text);
}

// Reads the plain values that start the list whose head was just read, into `out` in order,
// and skips the rest of the list; returns how many were read. The values end at the first
// nested list.
template <std::size_t N>
std::size_t ReadLeadingValues(TSexprReader& reader, const std::array<std::string*, N>& out) {
    std::size_t count = 0;
    while (count < N) {
        const TSexprToken token = reader.Next();
        if (token.kind == Kind::Close) {
            return count;
        }
        if (token.kind == Kind::Open) {
            reader.SkipList();
            break;
        }
        *out[count++] = TokenValue(token);
    }
    reader.SkipList();
    return count;
}

std::string ReadValue(TSexprReader& reader) {
    std::string value;
    ReadLeadingValues<1>(reader, {&value});
    return value;
}

// `(in_bom no)` is false; `(dnp yes)` and the bare `(dnp)` of newer files are true.
bool ReadFlag(TSexprReader& reader) {
    return ReadValue(reader) != "no";
}

TSchematicProperty ReadProperty(TSexprReader& reader) {
    TSchematicProperty property;
    ReadLeadingValues<2>(reader, {&property.name, &property.value});
    return property;
}

// Calls `onList(head, offset)` for every child list of the open list whose head is a
// symbol, with the reader after the head; `onList` reads the child to its ")". Skips every
// other child and the list's ")"; returns where that ")" stands.
template <typename OnList> std::size_t ForEachChildList(TSexprReader& reader, OnList&& onList) {
    while (true) {
        const TSexprToken token = reader.Next();
        if (token.kind == Kind::Close) {
            return token.offset;
        }
        if (token.kind != Kind::Open) {
            continue;
        }
        const TSexprToken head = reader.Next();
        if (head.kind == Kind::Close) {
            continue;
        }
        if (head.kind == Kind::Symbol) {
            onList(head.text, token.offset);
            continue;
        }
        if (head.kind == Kind::Open) {
            reader.SkipList();
        }
        reader.SkipList();
    }
}

// Calls `onNamed` for every child list `(wanted NAME ...)` with its NAME, the reader after it;
// `onNamed` reads the child to its ")". Skips every other child, and a `wanted` list that
// holds no name (nothing, or a list where the name belongs).
template <typename OnNamed>
void ForEachNamedChild(TSexprReader& reader, std::string_view wanted, OnNamed&& onNamed) {
    ForEachChildList(reader, [&](std::string_view head, std::size_t) {
        if (head != wanted) {
            reader.SkipList();
            return;
        }
        const TSexprToken name = reader.Next();
        if (name.kind == Kind::Close) {
            return;
        }
        if (name.kind == Kind::Open) {
            reader.SkipList();
            reader.SkipList();
            return;
        }
        onNamed(name);
    });
}

void ReadLibrarySymbols(TSexprReader& reader, TSchematicFile& file) {
    ForEachNamedChild(reader, "symbol", [&](const TSexprToken& nameToken) {
        // The graphics and units nested in a library symbol are most of a file's text; only
        // the symbol's own power flag and description matter.
        TLibrarySymbol symbol;
        ForEachChildList(reader, [&](std::string_view field, std::size_t) {
            if (field == "power") {
                symbol.power = true;
                reader.SkipList();
            } else if (field == "property") {
                TSchematicProperty property = ReadProperty(reader);
                if (property.name == "ki_description") {
                    symbol.description = std::move(property.value);
                }
            } else {
                reader.SkipList();
            }
        });
        file.librarySymbols.try_emplace(TokenValue(nameToken), std::move(symbol));
    });
}

void ReadInstances(TSexprReader& reader, TPlacedSymbol& symbol) {
    ForEachChildList(reader, [&](std::string_view project, std::size_t) {
        if (project != "project") {
            reader.SkipList();
            return;
        }
        // The project's name comes first; real files keep entries of the project's former
        // names, so only the path tells the instances apart.
        ForEachNamedChild(reader, "path", [&](const TSexprToken& path) {
            TSymbolInstance instance;
            instance.path = TokenValue(path);
            ForEachChildList(reader, [&](std::string_view field, std::size_t) {
                if (field == "reference") {
                    instance.reference = ReadValue(reader);
                } else {
                    reader.SkipList();
                }
            });
            symbol.instances.push_back(std::move(instance));
        });
    });
}

void ReadPlacedSymbol(TSexprReader& reader, TSchematicFile& file) {
    TPlacedSymbol& symbol = file.symbols.emplace_back();
    ForEachChildList(reader, [&](std::string_view head, std::size_t) {
        if (head == "lib_id") {
            symbol.libId = ReadValue(reader);
        } else if (head == "lib_name") {
            symbol.libName = ReadValue(reader);
        } else if (head == "uuid") {
            symbol.uuid = ReadValue(reader);
        } else if (head == "in_bom") {
            symbol.inBom = ReadFlag(reader);
        } else if (head == "dnp") {
            symbol.dnp = ReadFlag(reader);
        } else if (head == "property") {
            symbol.properties.push_back(ReadProperty(reader));
        } else if (head == "instances") {
            ReadInstances(reader, symbol);
        } else {
            reader.SkipList();
        }
    });
}

void ReadSheet(TSexprReader& reader, TSchematicFile& file, std::size_t offset) {
    TSheetNode sheet;
    sheet.offset = offset;
    bool named = false;
    bool filed = false;
    ForEachChildList(reader, [&](std::string_view head, std::size_t) {
        if (head == "uuid") {
            sheet.uuid = ReadValue(reader);
        } else if (head == "in_bom") {
            sheet.inBom = ReadFlag(reader);
        } else if (head == "dnp") {
            sheet.dnp = ReadFlag(reader);
        } else if (head == "property") {
            TSchematicProperty property = ReadProperty(reader);
            if (!named && (property.name == "Sheetname" || property.name == "Sheet name")) {
                sheet.name = std::move(property.value);
                named = true;
            } else if (!filed && (property.name == "Sheetfile" || property.name == "Sheet file")) {
                sheet.file = std::move(property.value);
                filed = true;
            }
        } else {
            reader.SkipList();
        }
    });
    if (sheet.file.empty()) {
        reader.Fail(offset, "the sheet \"" + sheet.name +
                                "\" names no sheet file (its \"Sheetfile\" property is missing "
                                "or empty)");
    }
    file.sheets.push_back(std::move(sheet));
}

void ReadSymbolInstances(TSexprReader& reader, TSchematicFile& file) {
    ForEachNamedChild(reader, "path", [&](const TSexprToken& path) {
        std::string reference;
        ForEachChildList(reader, [&](std::string_view field, std::size_t) {
            if (field == "reference") {
                reference = ReadValue(reader);
            } else {
                reader.SkipList();
            }
        });
        file.symbolInstances.try_emplace(TokenValue(path), std::move(reference));
    });
}

void ReadVersion(TSexprReader& reader, TSchematicFile& file, std::size_t offset) {
    const std::string text = ReadValue(reader);
    long version = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        reader.Fail(offset, "the format version \"" + text + "\" is not a number");
    }
    if (version < kOldestFormatVersion) {
        reader.Fail(offset, "the format version " + text + " is older than KiCad 6 (" +
                                std::to_string(kOldestFormatVersion) +
                                "), which this reader does not read: open the schematic in "
                                "KiCad 6 or later and save it");
    }
    file.version = version;
}

} // namespace

const std::string* TPlacedSymbol::Property(std::string_view name) const {
    for (const TSchematicProperty& property : properties) {
        if (property.name == name) {
            return &property.value;
        }
    }
    return nullptr;
}

std::string TSchematicFile::Where(std::size_t offset) const {
    return DescribePosition(text, offset, fileName);
}

TSchematicFile ReadSchematicFile(std::string text, std::string fileName) {
    TSchematicFile file;
    file.text = std::move(text);
    file.fileName = std::move(fileName);
    TSexprReader reader(file.text, file.fileName);

    const TSchematicKind kind =
        RecognizeSchematic(std::string_view(file.text).substr(0, kSchematicSignatureBytes));
    if (kind == TSchematicKind::LegacySchematic) {
        reader.Fail(0, "this is a schematic in the legacy format of KiCad 5 and earlier (.sch), "
                       "which is not read: open it in KiCad 6 or later and save it as a "
                       ".kicad_sch file");
    }
    if (kind != TSchematicKind::Schematic) {
        reader.Fail(0, "this is not a KiCad schematic: a .kicad_sch file starts with "
                       "\"(kicad_sch\"");
    }
    // The signature has shown the first two tokens: "(" and "kicad_sch".
    reader.Next();
    reader.Next();
    bool versioned = false;
    const std::size_t end =
        ForEachChildList(reader, [&](std::string_view head, std::size_t offset) {
            if (head == "version") {
                ReadVersion(reader, file, offset);
                versioned = true;
            } else if (head == "uuid") {
                file.uuid = ReadValue(reader);
            } else if (head == "lib_symbols") {
                ReadLibrarySymbols(reader, file);
            } else if (head == "symbol") {
                ReadPlacedSymbol(reader, file);
            } else if (head == "sheet") {
                ReadSheet(reader, file, offset);
            } else if (head == "symbol_instances") {
                ReadSymbolInstances(reader, file);
            } else {
                reader.SkipList();
            }
        });
    const TSexprToken after = reader.Next();
    if (after.kind != TSexprTokenKind::End) {
        // Text after the schematic's end is most often a ")" too many before it.
        reader.Fail(end, "this ')' ends the schematic, but the file goes on after it (is there "
                         "a ')' too many before it?)");
    }
    if (!versioned) {
        reader.Fail(0, "the schematic names no format version (\"(version ...)\")");
    }
    return file;
}

} // namespace kicad
