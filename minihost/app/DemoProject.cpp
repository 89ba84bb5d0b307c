/*
 * Builds a small design database and settings file for a demonstration, then runs the parts-list
 * command on it. Four sheets of components are kept as static tables that point to shared part
 * constants. Each sheet is written as comma-separated text with CR LF line ends and imported with
 * the name of its owning sheet, so that the sheets form a hierarchy. A settings file chooses four
 * fields and a sort. RunDemo builds the project in a given folder or a new temporary one, prints
 * its tree, runs the command on the top sheet and, if the run succeeds, prints the text report.
 */
#include "minihost/app/DemoProject.h"

#include "engine/CsvText.h"
#include "engine/FieldCatalogue.h"
#include "minihost/app/DocumentTree.h"
#include "minihost/app/DocumentsFolder.h"
#include "minihost/app/ImportSheet.h"
#include "minihost/app/LaunchRequest.h"
#include "minihost/app/PluginLibrary.h"
#include "minihost/app/RunCommand.h"
#include "settings/PartsListParametersModel.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <vector>

namespace minihost::app {

namespace {

// One kind of part: what a component line says besides its designator.
struct TDemoPart {
    // SheetText writes these fields at fixed indices of a component line: partType at 1,
    // manufacturer at 2, partNumber at 3, description at 18, footprint at 19 and symbol at 20;
    // every other field stays empty.
    const char* partType;
    const char* manufacturer; // part field 1
    const char* partNumber;   // part field 2
    const char* description;
    const char* footprint;
    const char* symbol; // library field 1
};

// The part points to one of the static constants below, so sheets share parts and never own them.
struct TDemoComponent {
    const char* designator;
    const TDemoPart* part;
};

struct TDemoSheet {
    // The name is the sheet's document name, and also what the sheets below it give as their
    // owner.
    const char* name;
    const char* owner; // nullptr for the top sheet
    std::vector<TDemoComponent> components;
};

// Footprints used by several parts; the part constants hold pointers to these literals.
constexpr const char* kR0402 = "Resistor_SMD:R_0402_1005Metric";
constexpr const char* kC0402 = "Capacitor_SMD:C_0402_1005Metric";
constexpr const char* kSoic8 = "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm";

// Each part lists, in TDemoPart's order, the part type, manufacturer, part number, description,
// footprint and symbol.
constexpr TDemoPart kMcu{"ATmega328P-AU",
                         "Microchip",
                         "ATMEGA328P-AU",
                         "MCU 8-BIT AVR 32KB FLASH TQFP-32",
                         "Package_QFP:TQFP-32_7x7mm_P0.8mm",
                         "MCU_Microchip_ATmega:ATmega328P-A"};
constexpr TDemoPart kCrystal{"16MHz",
                             "Abracon",
                             "ABM8-16.000MHZ-B2-T",
                             "CRYSTAL 16MHZ 18PF SMD",
                             "Crystal:Crystal_SMD_3225-4Pin_3.2x2.5mm",
                             "Device:Crystal"};
constexpr TDemoPart kC22p{"22pF", "Murata",  "GRM1555C1H220JA01D", "CAP CER 22PF 50V C0G 0402",
                          kC0402, "Device:C"};
constexpr TDemoPart kC100n{"100nF", "Murata",  "GRM155R71C104KA88D", "CAP CER 100NF 16V X7R 0402",
                           kC0402,  "Device:C"};
constexpr TDemoPart kC1u{"1uF",  "Murata",  "GRM155R61A105KE15D", "CAP CER 1UF 10V X5R 0402",
                         kC0402, "Device:C"};
constexpr TDemoPart kC10n{"10nF", "Murata",  "GRM155R71H103KA88D", "CAP CER 10000PF 50V X7R 0402",
                          kC0402, "Device:C"};
constexpr TDemoPart kC10u{"10uF",
                          "Samsung",
                          "CL21A106KAYNNNE",
                          "CAP CER 10UF 25V X5R 0805",
                          "Capacitor_SMD:C_0805_2012Metric",
                          "Device:C"};
constexpr TDemoPart kR1k{"1k",   "Yageo",   "RC0402FR-071KL", "RES 1K OHM 1% 1/16W 0402",
                         kR0402, "Device:R"};
constexpr TDemoPart kR4k7{"4.7k", "Yageo",   "RC0402FR-074K7L", "RES 4.7K OHM 1% 1/16W 0402",
                          kR0402, "Device:R"};
constexpr TDemoPart kR10k{"10k",  "Yageo",   "RC0402FR-0710KL", "RES 10K OHM 1% 1/16W 0402",
                          kR0402, "Device:R"};
constexpr TDemoPart kR47k{"47k",  "Yageo",   "RC0402FR-0747KL", "RES 47K OHM 1% 1/16W 0402",
                          kR0402, "Device:R"};
constexpr TDemoPart kTrimmer{"10k trim",
                             "Bourns",
                             "3362P-1-103LF",
                             "TRIMMER 10K OHM 0.5W PC PIN TOP",
                             "Potentiometer_THT:Potentiometer_Bourns_3362P_Vertical",
                             "Device:R_Potentiometer"};
constexpr TDemoPart kLed{"LED green",
                         "Kingbright",
                         "APTD1608LZGCK",
                         "LED GREEN CLEAR 0603 SMD",
                         "LED_SMD:LED_0603_1608Metric",
                         "Device:LED"};
constexpr TDemoPart kSchottky{
    "SS14", "onsemi", "SS14", "DIODE SCHOTTKY 40V 1A SMA", "Diode_SMD:D_SMA", "Diode:SS14"};
constexpr TDemoPart kFuse{"500mA",
                          "Littelfuse",
                          "0805L050WR",
                          "PTC RESET FUSE 6V 500MA 0805",
                          "Fuse:Fuse_0805_2012Metric",
                          "Device:Polyfuse"};
constexpr TDemoPart kRegulator{"AMS1117-3.3",
                               "Advanced Monolithic Systems",
                               "AMS1117-3.3",
                               "IC REG LINEAR 3.3V 1A SOT223",
                               "Package_TO_SOT_SMD:SOT-223-3_TabPin2",
                               "Regulator_Linear:AMS1117-3.3"};
// Two parts may share a footprint constant such as kSoic8 while every other field differs.
constexpr TDemoPart kNe5532{"NE5532",   "Texas Instruments",
                            "NE5532DR", "IC OPAMP GP 2 CIRCUIT 8SOIC",
                            kSoic8,     "Amplifier_Operational:NE5532"};
constexpr TDemoPart kTl072{"TL072",    "Texas Instruments",
                           "TL072CDR", "IC OPAMP JFET 2 CIRCUIT 8SOIC",
                           kSoic8,     "Amplifier_Operational:TL072"};
constexpr TDemoPart kUsb{"USB_B_Micro",
                         "Amphenol",
                         "10118194-0001LF",
                         "CONN RCPT USB2.0 MICRO B SMD",
                         "Connector_USB:USB_Micro-B_Amphenol_10118194_Horizontal",
                         "Connector:USB_B_Micro"};
constexpr TDemoPart kHeader{"Conn_01x06",
                            "Molex",
                            "22-28-4060",
                            "CONN HEADER VERT 6POS 2.54MM",
                            "Connector_PinHeader_2.54mm:PinHeader_1x06_P2.54mm_Vertical",
                            "Connector_Generic:Conn_01x06"};
constexpr TDemoPart kBarrelJack{"Barrel_Jack",
                                "CUI Devices",
                                "PJ-002A",
                                "CONN PWR JACK 2X5.5MM SOLDER",
                                "Connector_BarrelJack:BarrelJack_CUI_PJ-102AH_Horizontal",
                                "Connector:Barrel_Jack"};
constexpr TDemoPart kAudioJack{"AudioJack3",
                               "CUI Devices",
                               "SJ-3523-SMT",
                               "CONN JACK STEREO 3.5MM SMD",
                               "Connector_Audio:Jack_3.5mm_CUI_SJ-3523-SMT_Horizontal",
                               "Connector:AudioJack3"};

// Parts that recur on several sheets make groups that only the whole project shows.
std::vector<TDemoSheet> DemoSheets() {
    // main.sch comes first and is the top sheet, since BuildDemoProject takes the front as the
    // top; each owner is listed, and so imported, before the sheets that name it. Designators run
    // on across the sheets (C1 to C14, R1 to R9), so none repeats. The 10k resistor appears on
    // main, audio and filter, and the 100nF capacitor on main, power and audio.
    return {
        {"main.sch",
         nullptr,
         {{"U1", &kMcu},
          {"Y1", &kCrystal},
          {"C1", &kC22p},
          {"C2", &kC22p},
          {"C3", &kC100n},
          {"C4", &kC100n},
          {"C5", &kC100n},
          {"R1", &kR10k},
          {"R2", &kR1k},
          {"D1", &kLed},
          {"J1", &kUsb},
          {"J2", &kHeader}}},
        {"power.sch",
         "main.sch",
         {{"U2", &kRegulator},
          {"C6", &kC10u},
          {"C7", &kC10u},
          {"C8", &kC100n},
          {"D2", &kSchottky},
          {"F1", &kFuse},
          {"J3", &kBarrelJack}}},
        {"audio.sch",
         "main.sch",
         {{"U3", &kNe5532},
          {"R3", &kR10k},
          {"R4", &kR10k},
          {"R5", &kR47k},
          {"R6", &kR47k},
          {"C9", &kC1u},
          {"C10", &kC1u},
          {"C11", &kC100n},
          {"J4", &kAudioJack},
          {"J5", &kAudioJack}}},
        {"filter.sch",
         "audio.sch",
         {{"R7", &kR10k},
          {"R8", &kR10k},
          {"R9", &kR4k7},
          {"C12", &kC10n},
          {"C13", &kC10n},
          {"C14", &kC1u},
          {"U4", &kTl072},
          {"RV1", &kTrimmer}}},
    };
}

// Writes the header line, then one line per component with kBomLineFields comma-separated fields,
// each passed to AppendQuoted, and CR LF after every line. The indices used below, up to 20, must
// lie below kBomLineFields.
std::string SheetText(const TDemoSheet& sheet) {
    std::string text = engine::BomHeaderLine() + "\r\n";
    for (const TDemoComponent& component : sheet.components) {
        const TDemoPart& part = *component.part;
        std::array<std::string_view, engine::kBomLineFields> fields{};
        fields[0] = component.designator;
        fields[1] = part.partType;
        fields[2] = part.manufacturer;
        fields[3] = part.partNumber;
        fields[18] = part.description;
        fields[19] = part.footprint;
        fields[20] = part.symbol;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            engine::AppendQuoted(text, fields[i]);
        }
        text += "\r\n";
    }
    return text;
}

// Finds the field's index among the available fields, selects it there and adds the selection; the
// field must be in Available().
void Include(TPartsListParametersModel& model, const std::string& field) {
    const auto& available = model.Available();
    const auto at = std::find(available.begin(), available.end(), field);
    model.SetAvailableSelected(static_cast<std::size_t>(at - available.begin()), true);
    model.Add();
}

void WriteSettings(const std::string& path) {
    TPartsListParametersModel model;
    // Include is called once for each field, in the order listed here.
    for (const char* field : {"Quantity", "Part Type", "Description", "Designator List"}) {
        Include(model, field);
    }
    const auto& sorts = model.SortNames();
    // The sort index is the position of "Part Type" among the model's sort names, cast to int for
    // SetSortIndex.
    model.SetSortIndex(
        static_cast<int>(std::find(sorts.begin(), sorts.end(), "Part Type") - sorts.begin()));
    SaveParametersToFile(model, path);
    // The written file is checked for afterwards; if it is missing, the demo stops with an error
    // that names the path.
    if (!std::filesystem::is_regular_file(path)) {
        throw std::runtime_error("cannot write the settings file " + path);
    }
}

std::string NewTemporaryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "minihost-demo-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX of the pattern in place and creates the folder, so the
    // path returned names a folder made for this run.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder for the demo in " +
                                 std::filesystem::temp_directory_path().string());
    }
    return pattern;
}

} // namespace

TDemoProject BuildDemoProject(const std::string& folder) {
    // The paths are made absolute, so the ones stored in the project and printed later do not
    // depend on the working folder; create_directories accepts a folder that already exists.
    const std::filesystem::path where = std::filesystem::absolute(folder);
    std::filesystem::create_directories(where);
    const std::vector<TDemoSheet> sheets = DemoSheets();
    TDemoProject project{(where / "demo.ddb").string(), (where / "demo.pls").string(),
                         sheets.front().name, "main.TXT"};
    // Existing files are refused before anything is written, so a second run into the same folder
    // stops without touching the first run's database or settings.
    for (const std::string& file : {project.database, project.settingsFile}) {
        if (std::filesystem::exists(file)) {
            throw std::runtime_error("the demo will not replace " + file +
                                     "; choose a folder without it");
        }
    }
    auto database = CreateDesignDatabase(project.database);
    for (const TDemoSheet& sheet : sheets) {
        // The top sheet has no owner; every other sheet passes its owner's name.
        const std::optional<std::string> owner =
            sheet.owner == nullptr ? std::nullopt : std::optional<std::string>(sheet.owner);
        // The sheet's name is passed for both name parameters of ImportSheet.
        ImportSheet(database, SheetText(sheet), sheet.name, sheet.name, owner);
    }
    WriteSettings(project.settingsFile);
    return project;
}

int RunDemo(const std::optional<std::string>& folder, std::ostream& out, std::ostream& err) {
    RequiredPluginPath(); // before anything is built that could not be run
    // Without a folder, a new temporary folder is made, so the existence check in BuildDemoProject
    // always passes for it.
    const TDemoProject project = BuildDemoProject(folder ? *folder : NewTemporaryFolder());
    out << "Design database: " << project.database << '\n'
        << "Settings file:   " << project.settingsFile << "\n\n"
        << DocumentTree(ddb::DesignDatabase::Open(project.database)) << '\n'
        << "Running " << kPartsListCommand << " on " << project.topSheet << " ...\n";
    // The demo returns the run's status; the report is shown only after a run that returned 0.
    const int status =
        RunOnSheet({project.database, project.topSheet, project.settingsFile, {}, true}, out, err);
    if (status == 0) {
        // The database is opened again after the run, and the report is found there by its name,
        // main.TXT.
        const auto database = ddb::DesignDatabase::Open(project.database);
        out << '\n' << database.ReadContent(FindNamedDocument(database, project.textReport).Id);
    }
    return status;
}

} // namespace minihost::app
