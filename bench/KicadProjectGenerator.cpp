/*
 * Writes a synthetic schematic project whose size the caller chooses. It writes a root file
 * holding one resistor and the sheet blocks, then `sheetFiles` sheet files, each filled with
 * placed symbols and wiring until it reaches `bytesPerSheet`. One uuid counter and one
 * TSheetWriter run over the whole project, so the same arguments always give the same text, and
 * references are numbered per prefix across all files. The first sheet file is used by two sheets,
 * so each of its symbols carries two references. The returned size adds up the bytes written and
 * counts the references that are not power symbols.
 */
#include "bench/KicadProjectGenerator.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

// A fresh uuid-shaped text for every call, deterministic.
std::string Uuid(std::uint64_t& counter) {
    char text[40];
    // The counter is bumped before use, so the first call works on 1. The last two groups hold the
    // counter itself, which keeps every text of one project distinct.
    const std::uint64_t n = ++counter * 0x9E3779B97F4A7C15ull;
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(n >> 32),
                  static_cast<unsigned>((n >> 16) & 0xFFFF), static_cast<unsigned>(n & 0xFFFF),
                  static_cast<unsigned>(counter & 0xFFFF),
                  static_cast<unsigned long long>(counter));
    return text;
}

// Every property sits at the same fixed position. A hidden one gets a hide flag, and a shown one
// is left-justified instead.
std::string Property(const std::string& name, const std::string& value, bool hidden) {
    return "\t\t(property \"" + name + "\" \"" + value +
           "\"\n\t\t\t(at 102.87 49.53 0)\n\t\t\t(effects\n\t\t\t\t(font\n\t\t\t\t\t(size 1.27 "
           "1.27)\n\t\t\t\t)\n" +
           (hidden ? "\t\t\t\t(hide yes)\n" : "\t\t\t\t(justify left)\n") + "\t\t\t)\n\t\t)\n";
}

// The pin count sets how many pin entries, each with its own uuid, a placed symbol gets.
struct TPart {
    const char* libId;
    const char* prefix;
    const char* value;
    const char* footprint;
    const char* mpn;
    int pins;
};

constexpr std::array<TPart, 6> kParts = {{
    {"Device:R", "R", "10k", "Resistor_SMD:R_0402_1005Metric", "RC0402FR-0710KL", 2},
    {"Device:C", "C", "100n", "Capacitor_SMD:C_0402_1005Metric", "GRM155R71C104KA88D", 2},
    {"Device:C", "C", "4u7", "Capacitor_SMD:C_0603_1608Metric", "GRM188R61A475KE15D", 2},
    {"Device:L", "L", "2u2", "Inductor_SMD:L_0805_2012Metric", "LQM21PN2R2MGH", 2},
    {"Device:LED", "D", "green", "LED_SMD:LED_0603_1608Metric", "LTST-C191KGKT", 2},
    {"Amplifier_Operational:OPA2340", "U", "OPA2340", "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm",
     "OPA2340UA", 8},
}};

// Six symbol definitions, embedded both in the root file and in every sheet file; only power:GND
// is flagged as a power symbol.
std::string LibrarySymbols() {
    std::string text = "\t(lib_symbols\n";
    for (const char* name : {"Device:R", "Device:C", "Device:L", "Device:LED",
                             "Amplifier_Operational:OPA2340", "power:GND"}) {
        const bool power = std::string(name) == "power:GND";
        text += std::string("\t\t(symbol \"") + name + "\"\n" + (power ? "\t\t\t(power)\n" : "") +
                "\t\t\t(exclude_from_sim no)\n\t\t\t(in_bom yes)\n\t\t\t(on_board yes)\n" +
                Property("Reference", "X", false) + Property("Value", name, false) +
                Property("ki_description", "A part", true) + "\t\t\t(symbol \"" + name + "_0_1\"\n";
        // The 60 polylines differ only in their first y value and exist to give each definition
        // bulk.
        for (int i = 0; i < 60; ++i) {
            text += "\t\t\t\t(polyline\n\t\t\t\t\t(pts\n\t\t\t\t\t\t(xy -1.016 " +
                    std::to_string(i) +
                    ".54) (xy 1.016 -2.54)\n\t\t\t\t\t)\n\t\t\t\t\t(stroke\n"
                    "\t\t\t\t\t\t(width 0.254)\n\t\t\t\t\t\t(type default)\n\t\t\t\t\t)\n"
                    "\t\t\t\t\t(fill\n\t\t\t\t\t\t(type none)\n\t\t\t\t\t)\n\t\t\t\t)\n";
        }
        text += "\t\t\t)\n\t\t)\n";
    }
    return text + "\t)\n";
}

// Keeps references to the caller's uuid counter and component count, so both must outlive the
// writer. The per-prefix numbers and the separate power number live here, which is why one writer
// must serve every file for numbering to run over the whole project.
class TSheetWriter {
public:
    TSheetWriter(std::uint64_t& uuids, std::size_t& components)
        : uuids_(uuids), components_(components) {}

    // A placed symbol with a reference for each of `paths`; numbers count on per prefix.
    std::string Symbol(const TPart& part, const std::vector<std::string>& paths, bool power) {
        const std::string uuid = Uuid(uuids_);
        std::string text = "\t(symbol\n\t\t(lib_id \"" + std::string(part.libId) +
                           "\")\n\t\t(at 100.33 50.8 0)\n\t\t(unit 1)\n\t\t(exclude_from_sim "
                           "no)\n\t\t(in_bom yes)\n\t\t(on_board yes)\n\t\t(dnp no)\n\t\t(uuid \"" +
                           uuid + "\")\n";
        // The first reference is taken before the pin uuids; every further path calls Reference
        // again. For example, a resistor in a file used by two sheets gets R7 for its first path
        // and R8 for its second, and both count as components.
        const std::string first = Reference(part, power);
        text += Property("Reference", first, false) + Property("Value", part.value, false) +
                Property("Footprint", part.footprint, true) + Property("Datasheet", "~", true) +
                Property("Description", "Synthetic part with a description", true);
        // Power symbols get no part number or manufacturer.
        if (!power) {
            text += Property("MPN", part.mpn, true) + Property("Manufacturer", "Maker", true);
        }
        for (int pin = 1; pin <= part.pins; ++pin) {
            text += "\t\t(pin \"" + std::to_string(pin) + "\"\n\t\t\t(uuid \"" + Uuid(uuids_) +
                    "\")\n\t\t)\n";
        }
        text += "\t\t(instances\n\t\t\t(project \"bench\"\n";
        for (std::size_t i = 0; i < paths.size(); ++i) {
            text += "\t\t\t\t(path \"" + paths[i] + "\"\n\t\t\t\t\t(reference \"" +
                    (i == 0 ? first : Reference(part, power)) +
                    "\")\n\t\t\t\t\t(unit 1)\n\t\t\t\t)\n";
        }
        return text + "\t\t\t)\n\t\t)\n\t)\n";
    }

    // Three wires on the same two points plus a junction, each using up one uuid.
    std::string Wiring() {
        std::string text;
        for (int i = 0; i < 3; ++i) {
            text +=
                "\t(wire\n\t\t(pts\n\t\t\t(xy 101.6 54.61) (xy 101.6 58.42)\n\t\t)\n\t\t(stroke\n"
                "\t\t\t(width 0)\n\t\t\t(type default)\n\t\t)\n\t\t(uuid \"" +
                Uuid(uuids_) + "\")\n\t)\n";
        }
        return text +
               "\t(junction\n\t\t(at 101.6 58.42)\n\t\t(diameter 0)\n\t\t(color 0 0 0 0)\n"
               "\t\t(uuid \"" +
               Uuid(uuids_) + "\")\n\t)\n";
    }

private:
    // Power references have their own counter and are not counted as components. Every other
    // reference bumps the shared count and its prefix's own number, so the sequence runs R1, C1,
    // C2, R2 independently per prefix.
    std::string Reference(const TPart& part, bool power) {
        if (power) {
            return "#PWR" + std::to_string(++powerNumber_);
        }
        ++components_;
        return std::string(part.prefix) + std::to_string(++numbers_[part.prefix]);
    }

    std::uint64_t& uuids_;
    std::size_t& components_;
    std::map<std::string, int> numbers_;
    int powerNumber_ = 0;
};

// Opened in binary so the text lands byte for byte. The flush result catches a file that could not
// be written, and the returned size is added to the project total.
std::size_t WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return text.size();
}

} // namespace

TKicadProjectSize WriteKicadProject(const std::filesystem::path& folder, std::size_t sheetFiles,
                                    std::size_t bytesPerSheet) {
    std::uint64_t uuids = 0;
    TKicadProjectSize size;
    const std::string rootUuid = Uuid(uuids);
    std::string root = "(kicad_sch\n\t(version 20231120)\n\t(generator \"eeschema\")\n"
                       "\t(generator_version \"8.0\")\n\t(uuid \"" +
                       rootUuid + "\")\n\t(paper \"A4\")\n" + LibrarySymbols();
    std::vector<std::vector<std::string>> sheetPaths(sheetFiles);
    std::string sheets;
    // The first file is used twice: by the first sheet and by one more at the end.
    for (std::size_t s = 0; s < sheetFiles + (sheetFiles > 0 ? 1 : 0); ++s) {
        const std::size_t file = s == sheetFiles ? 0 : s;
        const std::string uuid = Uuid(uuids);
        // Each instance path is "/" + root uuid + "/" + sheet uuid, the form the symbols' instance
        // lists take.
        std::string& path = sheetPaths[file].emplace_back("/");
        path += rootUuid;
        path += '/';
        path += uuid;
        sheets += "\t(sheet\n\t\t(at 20 20)\n\t\t(size 20 20)\n\t\t(uuid \"";
        sheets += uuid;
        sheets += "\")\n";
        sheets += Property("Sheetname", "Sheet " + std::to_string(s), false);
        sheets += Property("Sheetfile", "sheet" + std::to_string(file) + ".kicad_sch", false);
        sheets += "\t)\n";
    }
    // One writer for all files: references are numbered over the whole project.
    TSheetWriter writer(uuids, size.components);
    // The root's resistor is placed before any sheet file, so it takes R1, and its only instance
    // path is the root itself.
    root += writer.Symbol(kParts[0], {"/" + rootUuid}, false) + sheets + ")\n";
    size.bytes += WriteFile(folder / "main.kicad_sch", root);

    const std::string library = LibrarySymbols();
    for (std::size_t file = 0; file < sheetFiles; ++file) {
        std::string text = "(kicad_sch\n\t(version 20231120)\n\t(generator \"eeschema\")\n"
                           "\t(generator_version \"8.0\")\n\t(uuid \"" +
                           Uuid(uuids) + "\")\n\t(paper \"A3\")\n" + library;
        // The size is checked before each append. A file therefore overshoots `bytesPerSheet` by
        // less than one symbol plus its wiring, and gets no symbols at all if the header and
        // library already reach it.
        for (std::size_t n = 0; text.size() < bytesPerSheet; ++n) {
            // Every seventh symbol (n = 6, 13, ...) is a ground symbol; the rest cycle through
            // kParts by n % 6, so n = 7 gives kParts[1].
            const bool power = n % 7 == 6;
            text += writer.Symbol(power ? TPart{"power:GND", "#PWR", "GND", "", "", 1}
                                        : kParts[n % kParts.size()],
                                  sheetPaths[file], power) +
                    writer.Wiring();
        }
        text += ")\n";
        size.bytes += WriteFile(folder / ("sheet" + std::to_string(file) + ".kicad_sch"), text);
    }
    return size;
}

} // namespace bench
