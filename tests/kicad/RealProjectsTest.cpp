// The four real KiCad projects of the shared test data (KiCad 6 to 9), and the bill of
// materials KiCad itself made for one of them.
#include "engine/CommaText.h"
#include "engine/FieldList.h"
#include "host/LineBreaks.h"
#include "kicad/KicadBom.h"
#include "kicad/KicadProject.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Project roots are relative to the samples folder the build names in PARTSLIST_KICAD_SAMPLES.
std::filesystem::path Project(const std::string& root) {
    return std::filesystem::path(PARTSLIST_KICAD_SAMPLES) / root;
}

// Duplicates collapse in the set, so its size equals the component count only when every reference
// is unique, as checked below.
std::set<std::string> References(const kicad::TKicadProject& project) {
    std::set<std::string> references;
    for (const auto& c : project.components) {
        references.insert(c.reference);
    }
    return references;
}

// Expected totals for one project: files read, components, DNP components and distinct user field
// names.
struct RealProject {
    std::string root;
    std::size_t files;
    std::size_t components;
    std::size_t dnp;
    std::size_t userFieldNames;
    /// References that only the right sheet instance or unit handling gives.
    std::vector<std::string> references;
};

TEST(KicadRealProjects, ComponentsOfEveryProject) {
    const std::vector<RealProject> projects = {
        // KiCad 6: references from the root's symbol_instances, old sheet property names.
        {"hackrf-one/hackrf-one.kicad_sch", 4, 341, 0, 4, {"U1", "R1"}},
        // KiCad 7: io_buffer used twice, each symbol with a reference per instance; U30 has
        // five units.
        {"glasgow-revC3/glasgow.kicad_sch", 3, 257, 0, 5, {"U20", "U13", "U30"}},
        // KiCad 8: `(dnp yes)`, multi-unit U2 and IC2, two components on the root sheet.
        {"librevna/VNA.kicad_sch", 11, 592, 30, 5, {"U2", "IC2", "N1", "N2"}},
        // KiCad 9: four instances each of two sheet files, stale project names, U18 spread
        // over four sheets.
        {"thunderscope-rev5.3/Thunderscope_Rev5.3.kicad_sch",
         14,
         817,
         28,
         13,
         {"C1012_1", "C1012_2", "C1012_3", "C1012_4", "U18", "K1000_3"}},
    };
    for (const RealProject& p : projects) {
        SCOPED_TRACE(p.root);
        // The whole hierarchy is followed from the root file; files counts each sheet file once,
        // however many instances use it.
        const kicad::TKicadProject project = kicad::ReadKicadProject(Project(p.root));
        EXPECT_EQ(project.files.size(), p.files);
        EXPECT_EQ(project.components.size(), p.components);
        // count_if yields a signed difference, hence the cast of the expected count.
        EXPECT_EQ(std::count_if(project.components.begin(), project.components.end(),
                                [](const kicad::TKicadComponent& c) { return c.dnp; }),
                  static_cast<std::ptrdiff_t>(p.dnp));
        EXPECT_EQ(project.userFieldNames.size(), p.userFieldNames);
        const std::set<std::string> references = References(project);
        // A set smaller than the list would mean two components share one reference.
        EXPECT_EQ(references.size(), project.components.size());
        for (const std::string& reference : p.references) {
            EXPECT_TRUE(references.contains(reference)) << reference;
        }
        for (const std::string& reference : references) {
            EXPECT_FALSE(reference.starts_with('#')) << reference;
        }
        // Each of these projects has at most 15 user field names, so none is dropped with a
        // warning.
        EXPECT_TRUE(kicad::MakeKicadBom(project).warnings.empty());
    }
}

TEST(KicadRealProjects, HeadingsNameTheProjectsFields) {
    const kicad::TKicadBom bom = kicad::MakeKicadBom(
        kicad::ReadKicadProject(Project("thunderscope-rev5.3/Thunderscope_Rev5.3.kicad_sch")));
    engine::TFieldList header;
    engine::SplitCommaText(bom.lines.front(), header);
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < header.Count(); ++i) {
        // Each header field is copied into a string so that all titles compare as one vector.
        titles.emplace_back(header[i]);
    }
    // The project's 13 user field names fill Part Field slots 2 to 14 in the order first met;
    // slots 15 and 16 keep their generic titles.
    EXPECT_EQ(titles, (std::vector<std::string>{"Designator",
                                                "Part Type",
                                                "Datasheet",
                                                "SUPPLIER 1",
                                                "SUPPLIER PART NUMBER 1",
                                                "HOUSE PART NUMBER",
                                                "MANUFACTURER",
                                                "MANUFACTURER PART NUMBER",
                                                "IMPORTED_VALUE",
                                                "Substitutions Policy",
                                                "PACKAGE",
                                                "VOLTAGE RATING",
                                                "TOLERANCE",
                                                "TEMPERATURE COEFFICIENT",
                                                "VDSS",
                                                "POWER RATING",
                                                "Part Field 15",
                                                "Part Field 16",
                                                "Description",
                                                "Footprint",
                                                "Library Reference",
                                                "Do not populate",
                                                "Library Field 3",
                                                "Library Field 4",
                                                "Library Field 5",
                                                "Library Field 6",
                                                "Library Field 7",
                                                "Library Field 8"}));
}

// Designator to "value | footprint" of a bill of materials in the tool's layout.
std::map<std::string, std::string> ValuesAndFootprints(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> parts;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        engine::TFieldList fields;
        engine::SplitCommaText(lines[i], fields);
        parts.emplace(std::string(fields[0]),
                      std::string(fields[1]) + " | " + std::string(fields[19]));
    }
    return parts;
}

// KiCad's own export uses the same 28-column layout, so both files go through ValuesAndFootprints.
TEST(KicadRealProjects, AgreesWithTheBillOfMaterialsKicadMade) {
    const kicad::TKicadBom bom =
        kicad::MakeKicadBom(kicad::ReadKicadProject(Project("glasgow-revC3/glasgow.kicad_sch")));
    // The reference export sits in the source tree, found through PARTSLIST_SOURCE_DIR.
    const std::string made = testing_support::ReadFile(std::string(PARTSLIST_SOURCE_DIR) +
                                                       "/samples/realboms/02_glasgow-revC3.csv");
    std::vector<std::string> madeLines;
    std::string_view rest = made;
    // Lines are taken off the front of rest until TakeLine reports none left.
    for (std::string_view line; LineBreaks::TakeLine(rest, line);) {
        madeLines.emplace_back(line);
    }
    // 258 lines: the header plus one per component, matching the 257 components expected for this
    // project above.
    ASSERT_EQ(madeLines.size(), 258u);
    // Only designator, value and footprint are compared, keyed by designator, so line order does
    // not matter.
    EXPECT_EQ(ValuesAndFootprints(bom.lines), ValuesAndFootprints(madeLines));
}

} // namespace
