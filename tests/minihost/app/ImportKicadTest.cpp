// A KiCad project stored in the design database, one sheet document per sheet instance, and
// run through the host: the reports are the tool's on the root schematic.
#include "minihost/app/ImportKicad.h"

#include "host/InputError.h"
#include "minihost/app/DocumentsFolder.h"
#include "support/ColumnsSettings.h"
#include "support/MessageOf.h"
#include "support/TempDir.h"
#include "support/WithoutDate.h"

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using minihost::app::ImportKicadProject;
using minihost::app::KicadSheetDocumentName;
using minihost::ddb::DesignDatabase;
using testing_support::MessageOf;
using testing_support::Minihost;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WithoutDate;

// Builds the path of a sample root schematic below samples/kicad in the folder named by
// PARTSLIST_SOURCE_DIR.
std::filesystem::path Sample(const std::string& root) {
    return std::filesystem::path(PARTSLIST_SOURCE_DIR) / "samples" / "kicad" / root;
}

// Five columns in this order; the 1 is the index of Part Type in that list.
void SaveSettings(const std::string& path) {
    testing_support::SaveColumnsSettings(
        path, {"Quantity", "Part Type", "Footprint", "Library Field 2", "Designator List"},
        1 /* "Part Type" */);
}

struct TProjectCase {
    const char* root;
    std::size_t sheets;
    std::size_t components;
};

TEST(ImportKicad, RunsOnAnySheetGiveTheToolsReportsOfTheWholeProject) {
    const std::vector<TProjectCase> cases = {
        {"hackrf-one/hackrf-one.kicad_sch", 4, 341},
        {"glasgow-revC3/glasgow.kicad_sch", 4, 257},
        {"librevna/VNA.kicad_sch", 11, 592},
        {"thunderscope-rev5.3/Thunderscope_Rev5.3.kicad_sch", 20, 817},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        const TempDir dir;
        const std::string settings = dir.File("columns.pls");
        SaveSettings(settings);
        // Each case gets its own folder, database and settings, and the Documents folder must
        // exist before the import stores into it.
        auto database = DesignDatabase::Create(dir.File("board.ddb"));
        database.CreateFolder(minihost::app::kDocumentsFolder);
        const std::string top = Sample(c.root).filename().string();
        // The top sheet's document takes the root file's name, e.g. hackrf-one.kicad_sch.
        const auto imported = ImportKicadProject(database, Sample(c.root), top);
        EXPECT_EQ(imported.sheets, c.sheets);
        EXPECT_EQ(imported.components, c.components);

        // Every instance a sheet below its parent's; the components spread over them.
        const auto documents = database.ListDocuments(minihost::app::kDocumentsFolder);
        ASSERT_EQ(documents.size(), c.sheets);
        std::size_t lines = 0;
        for (const auto& document : documents) {
            EXPECT_EQ(document.Kind, "Sch");
            // Only the top document lacks an owner; every other one is owned.
            EXPECT_EQ(document.Owner.has_value(), document.Id != imported.top.Id);
            const std::string content = database.ReadContent(document.Id);
            // Each document holds one header line and one line per component, each ended by a line
            // feed, so its line feeds minus one give its components and the sum must equal the
            // import's count.
            lines += static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) - 1;
        }
        EXPECT_EQ(lines, c.components);

        // The deepest sheet stands for any of them.
        const auto run = Minihost(dir, {"run", database.Path(), documents.back().Name, "--settings",
                                        settings, "--batch"});
        // The run must succeed before its reports are exported; on failure the host's output is
        // shown.
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        // The reports are named after the root file's stem, not after the sheet that was run.
        const std::string stem = Sample(c.root).stem().string();
        for (const char* report : {".TXT", ".CSV"}) {
            ASSERT_EQ(Minihost(dir, {"export", database.Path(), stem + report, "--to",
                                     dir.File(std::string("host") + report)})
                          .exitCode,
                      0);
        }
        // The tool reads the root schematic itself with the same settings and writes its text and
        // CSV reports.
        const auto tool = RunProgram(PARTSLIST_TOOL, dir,
                                     {Sample(c.root).string(), "--settings", settings, "--text",
                                      dir.File("tool.txt"), "--csv", dir.File("tool.csv")});
        ASSERT_EQ(tool.exitCode, 0) << tool.err;
        // Dates are removed from both sides before comparing, so the two runs may differ only in
        // when they happened.
        EXPECT_EQ(WithoutDate(ReadFile(dir.File("host.TXT")), 3),
                  WithoutDate(ReadFile(dir.File("tool.txt")), 3));
        EXPECT_EQ(WithoutDate(ReadFile(dir.File("host.CSV")), 2),
                  WithoutDate(ReadFile(dir.File("tool.csv")), 2));
    }
}

TEST(ImportKicad, SheetNamesBecomeDocumentNames) {
    // Slashes, backslashes, colons and bars become underscores and .sch is added; an empty sheet
    // name gives sheet.sch.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Power", "Power.sch"},
        {"mcu/usb/power", "mcu_usb_power.sch"},
        {"a\\b:c|d", "a_b_c_d.sch"},
        {"", "sheet.sch"},
    };
    for (const auto& [sheet, document] : cases) {
        EXPECT_EQ(KicadSheetDocumentName(sheet), document) << sheet;
    }
}

TEST(ImportKicad, RefusalsStoreNothing) {
    const TempDir dir;
    auto database = DesignDatabase::Create(dir.File("board.ddb"));
    database.CreateFolder(minihost::app::kDocumentsFolder);
    const auto glasgow = Sample("glasgow-revC3/glasgow.kicad_sch");
    ImportKicadProject(database, glasgow, "glasgow.sch");
    const auto before = database.ListDocuments(minihost::app::kDocumentsFolder).size();

    // The top name clashes with the first import up to case and is refused.
    EXPECT_NE(MessageOf<TInputError>([&] {
                  ImportKicadProject(database, glasgow, "GLASGOW.SCH");
              }).find("already has a document glasgow.sch"),
              std::string::npos);
    // A sheet file missing: the reader's refusal, before anything is stored.
    std::filesystem::copy_file(glasgow, dir.File("alone.kicad_sch"));
    EXPECT_NE(MessageOf<TInputError>([&] {
                  ImportKicadProject(database, dir.File("alone.kicad_sch"), "alone.sch");
              }).find("does not exist"),
              std::string::npos);
    // The count taken after the first import is unchanged, so neither refusal stored any document.
    EXPECT_EQ(database.ListDocuments(minihost::app::kDocumentsFolder).size(), before);

    // Names of a second copy of the project are made unique.
    const auto again = ImportKicadProject(database, glasgow, "copy.sch");
    // A sheet name already taken gets a numbered suffix, as in IO_Banks (2).sch, and all four
    // sheets are still imported.
    EXPECT_TRUE(database.FindDocument(minihost::app::kDocumentsFolder, "IO_Banks (2).sch"));
    EXPECT_EQ(again.sheets, 4U);
}

} // namespace
