// The ten real bills of materials in samples/realboms, from public open-hardware projects.
#include "cli/PartsListTool.h"
#include "engine/BomScanner.h"
#include "engine/CommaText.h"
#include "engine/FileLineSource.h"
#include "engine/PartsTable.h"
#include "engine/ReferencePartsTable.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {

struct RealBom {
    const char* file;
    std::size_t components;
    std::size_t groups; // distinct values of the 27 text fields
};

// Counts are fixed per file: if a sample file changes, both numbers here must change with it.
const std::vector<RealBom> kRealBoms = {
    {"01_hackrf-one.csv", 417, 157},
    {"02_glasgow-revC3.csv", 257, 70},
    {"03_ubertooth-one.csv", 68, 44},
    {"04_corne-cherry-hotswap.csv", 164, 24},
    {"05_libresolar-mppt-2420-hc.csv", 141, 62},
    {"06_librevna.csv", 572, 80},
    {"07_thunderscope-rev4.1-pcie.csv", 540, 70},
    {"08_apollo87h-delta-rc1.csv", 478, 31},
    {"09_buspirate5-rev10a.csv", 220, 57},
    {"10_olimex-esp32-poe-revM.csv", 142, 81},
};

// PARTSLIST_SOURCE_DIR must be defined at compile time as a string literal. The path is built from
// it, so the tests do not depend on the working directory.
std::string PathOf(const RealBom& bom) {
    return std::string(PARTSLIST_SOURCE_DIR) + "/samples/realboms/" + bom.file;
}

// Templated on the table type so that the same file can be scanned into both TPartsTable and
// TReferencePartsTable and the two results compared.
template <class TTable> TTable Scan(const RealBom& bom) {
    TTable table;
    engine::TFileLineSource source(PathOf(bom));
    engine::ScanBom(source, table);
    return table;
}

// Reads the file without ScanBom to get an independent list to compare the report with: the first
// field of every line after the header, duplicates kept.
std::vector<std::string> InputDesignators(const RealBom& bom) {
    engine::TFileLineSource source(PathOf(bom));
    std::vector<std::string> designators;
    engine::TFieldList fields;
    std::string line;
    // The result is not checked; an empty file simply yields no designators.
    source.ReadLine(line); // the header line
    while (source.ReadLine(line)) {
        fields.Clear();
        engine::SplitCommaText(line, fields);
        // Field 0 is where a line's designator stands, matching the bomPosition 0 that the field
        // catalogue gives the designator column.
        designators.emplace_back(fields.At(0));
    }
    return designators;
}

// For each file: the row count, that each row's quantity equals its designator count, that the
// quantities sum to the component count, and that the table matches the one from the reference
// implementation.
TEST(RealBoms, GroupsAndCountsAreRightAndThoseOfThePlainSearch) {
    for (const auto& bom : kRealBoms) {
        SCOPED_TRACE(bom.file);
        const auto table = Scan<engine::TPartsTable>(bom);
        ASSERT_EQ(table.RowCount(), bom.groups + 1);
        std::size_t total = 0;
        // Row 0 is the header row, so data rows start at 1.
        for (std::size_t row = 1; row < table.RowCount(); ++row) {
            const std::string& quantity = table.Text(engine::kQuantityColumn, row);
            std::size_t count = 0;
            // If the text is not a number, from_chars leaves count at 0, so the next check then
            // fails unless the row has no designators.
            std::from_chars(quantity.data(), quantity.data() + quantity.size(), count);
            EXPECT_EQ(count, table.Designators(row).Count());
            total += count;
        }
        EXPECT_EQ(total, bom.components);
        // An empty difference string means the two tables agree.
        EXPECT_EQ(engine::TableDifference(table, Scan<engine::TReferencePartsTable>(bom)), "");
    }
}

// Every component comes out once: the comma-separated file read back lists each input
// designator exactly once, in groups whose quantity is their designator count.
TEST(RealBoms, ReportsListEveryComponentOnce) {
    for (const auto& bom : kRealBoms) {
        SCOPED_TRACE(bom.file);
        const testing_support::TempDir dir;
        const std::string path = PathOf(bom);
        const std::string text = dir.File("r.txt");
        const std::string csvPath = dir.File("r.csv");
        const std::vector<std::string_view> args = {
            path,
            "--fields",
            "Quantity,Part Type,Designator List,Footprint,Description,Part Field 1",
            "--sort",
            "Designator",
            "--no-compress",
            "--text",
            text,
            "--csv",
            csvPath};
        std::ostringstream errors;
        // The error stream is printed on failure, so a nonzero exit shows the tool's own message.
        ASSERT_EQ(cli::RunPartsList(cli::ParseCommandLine(args), errors, [] { return "D"; }), 0)
            << errors.str();

        engine::TFileLineSource csv(csvPath);
        std::string line;
        // ASSERT so that a report shorter than its three leading lines stops this file's checks at
        // once.
        for (int skip = 0; skip < 3; ++skip) { // title, date, header row
            ASSERT_TRUE(csv.ReadLine(line));
        }
        std::vector<std::string> listed;
        std::size_t rows = 0;
        engine::TFieldList fields;
        while (csv.ReadLine(line)) {
            ++rows;
            fields.Clear();
            engine::SplitCommaText(line, fields);
            ASSERT_EQ(fields.Count(), 6u) << line;
            const std::string designators(fields.At(2));
            std::size_t inRow = 0;
            // Splits the list on ", ". With start <= size, an empty list still yields one empty
            // entry. min turns npos into the end of the string, and start = end + 2 passes the
            // separator. For example, "R1, R2" gives "R1" (start becomes 4), then "R2" (start
            // becomes 8, past size 6), so inRow ends at 2.
            for (std::size_t start = 0; start <= designators.size(); ++inRow) {
                const std::size_t end = std::min(designators.find(", ", start), designators.size());
                listed.push_back(designators.substr(start, end - start));
                start = end + 2;
            }
            // The quantity text must be exactly the number of designators in its row.
            EXPECT_EQ(std::to_string(inRow), fields.At(0)) << line;
        }
        EXPECT_EQ(rows, bom.groups);
        // Both lists are sorted because the report orders by designator within groups while the
        // file has its own order. Equal sorted lists mean every input designator appears once,
        // with none missing or repeated.
        std::vector<std::string> expected = InputDesignators(bom);
        std::sort(expected.begin(), expected.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, expected);
    }
}

} // namespace
