// partslist_bench: throughput of the whole pipeline (scan, sort, both reports) on synthetic
// bills of materials of 10^4, 10^5 and 10^6 lines, and the parts table against the plain
// linear search of the reference table. Every size runs in a child process of its own, so that the
// peak memory printed for it is its own and not that of a larger size run before.

#include "bench/BomGenerator.h"
#include "bench/Isolated.h"
#include "engine/BomScanner.h"
#include "engine/FileLineSink.h"
#include "engine/FileLineSource.h"
#include "engine/OutputColumns.h"
#include "engine/PartsTable.h"
#include "engine/ProgressLog.h"
#include "engine/ReferencePartsTable.h"
#include "engine/ReportContents.h"
#include "engine/ReportPreamble.h"
#include "engine/ReportWriter.h"
#include "engine/SortOrder.h"
#include "host/ErrorText.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

// The run a user would ask for: a report sorted on the part type with the columns a buyer
// needs, designators compressed, headers on.
constexpr std::string_view kSortField = "Part Type";
// Resolved by name against the scanned table in RunPipeline, so each name here must match a column
// the scanner produced; the order here is the order of the report columns.
const std::vector<std::string> kOutputFields = {"Quantity",    "Part Type",   "Designator List",
                                                "Footprint",   "Description", "Part Field 1",
                                                "Part Field 2"};

// Thresholds used only in the Targets section of Run: the 10^6-line pipeline must take under 1 s
// and exceed 100 MB/s, ten times the lines may take at most 11 times as long, and the linear scan
// must be at least 50 times slower than the hash scan.
constexpr double kTargetTotalSeconds = 1.0;
constexpr double kTargetMegabytesPerSecond = 100.0;
constexpr double kTargetScaling = 11.0;
constexpr double kTargetBaselineRatio = 50.0;

// Keeps the repeated runs of the largest size within a few seconds: after the first run,
// another starts only while the runs so far took less than this.
constexpr double kRepeatBudgetSeconds = 10.0;

// Seconds elapsed since `start`, as a double. The steady clock cannot step back, so a clock change
// during a run cannot shorten a phase.
double Since(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// Seconds of one pipeline run, phase by phase. Total leaves out release, so freeing a large table
// does not count against the throughput targets.
struct TPhases {
    double scan = 0;
    double sort = 0;
    double write = 0;
    double release = 0; // freeing the table; shown apart, not part of the total
    double Total() const { return scan + sort + write; }
};

// What a child process sends back through its pipe: plain data only.
struct TSizeResult {
    // The input file's size. The lambda in Run copies it in from the generation step, since
    // MeasureSize only sees the file's path.
    std::uint64_t bytes = 0;
    double generate = 0;
    int runs = 0;
    // Each phase is the minimum over runs on its own, so the three may come from different runs.
    // Their sum can therefore be below bestTotal, which is the lowest Total of a single run.
    TPhases best; // each phase its best run
    double bestTotal = 0;
    double worstTotal = 0;
};

// Best hash-index and linear-search scan times of the same file, with how many runs each best was
// taken from.
struct TBaselineResult {
    std::uint64_t bytes = 0;
    int hashRuns = 0;
    int linearRuns = 0;
    double hashScan = 0;
    double linearScan = 0;
};

// Results return from the child process as plain data, so a member that owns memory, such as a
// std::string, must not slip in.
static_assert(std::is_trivially_copyable_v<TSizeResult>);
static_assert(std::is_trivially_copyable_v<TBaselineResult>);

// Throws runtime_error. Main catches it, prints the message and ends with status 1, so a failed
// check stops the whole benchmark.
void Check(bool condition, const std::string& what) {
    if (!condition) {
        throw std::runtime_error("check failed: " + what);
    }
}

// The table must hold exactly the generated groups and lines, or the figures measure
// something else than the tool's work.
void VerifyTable(const engine::TPartsTable& table, const bench::TBomShape& shape) {
    // Row 0 is not a group: the loop below starts at 1. With 10000 lines in 200 groups the table
    // must have 201 rows, and their quantities must add up to 10000.
    Check(table.RowCount() == shape.groups + 1, "table has " + std::to_string(table.RowCount()) +
                                                    " rows, expected " +
                                                    std::to_string(shape.groups + 1));
    std::size_t lines = 0;
    for (std::size_t row = 1; row < table.RowCount(); ++row) {
        // std::stoll throws on a quantity that is not a number. Main reports that as a failure
        // like any failed check.
        lines += static_cast<std::size_t>(std::stoll(table.Text(engine::kQuantityColumn, row)));
        // A row's quantity and its list of designators must agree. Otherwise the reports would be
        // built from inconsistent data.
        Check(table.Designators(row).Count() ==
                  static_cast<std::size_t>(std::stoll(table.Text(engine::kQuantityColumn, row))),
              "quantity and designator count differ in row " + std::to_string(row));
    }
    Check(lines == shape.lines, "table counts " + std::to_string(lines) + " lines, expected " +
                                    std::to_string(shape.lines));
}

// Takes the TPartGroups base, so the same scan drives both TPartsTable and TReferencePartsTable
// and the baseline compares like with like.
void Scan(const std::string& bom, engine::TPartGroups& table) {
    engine::TFileLineSource source(bom);
    engine::ScanBom(source, table);
}

// One run of the pipeline, in the order and with the calls of the command-line tool.
TPhases RunPipeline(const std::string& bom, const bench::TBomShape& shape,
                    const std::string& textPath, const std::string& csvPath) {
    TPhases phases;
    // The table is on the heap so that reset below frees it at a chosen, timed point, rather than
    // at the end of the function.
    auto table = std::make_unique<engine::TPartsTable>();

    auto start = TClock::now();
    Scan(bom, *table);
    phases.scan = Since(start);
    // Verification runs after the clock stopped, so it is not counted in the scan time.
    VerifyTable(*table, shape);

    start = TClock::now();
    // The sort column is looked up by name, here "Part Type". The index it yields must cover every
    // row, row 0 included, as the check below requires.
    const engine::TColumnRef sortColumn = engine::ResolveSortColumn(*table, kSortField);
    const std::vector<int> order = engine::ComputeSortedIndex(*table, sortColumn);
    phases.sort = Since(start);
    Check(order.size() == table->RowCount(), "sorted index covers every row");

    start = TClock::now();
    // Declared outside the block so that its error flag and text can still be read after the sinks
    // are gone.
    engine::TProgressLog log;
    {
        const engine::TOutputColumns output = engine::ResolveOutputColumns(*table, kOutputFields);
        engine::TFileLineSink text(textPath);
        engine::TFileLineSink csv(csvPath);
        engine::WritePreamble(&text, &csv, "synthetic", engine::LocalDateTimeText);
        engine::TReportWriter writer(*table, output, log);
        engine::WriteReportContents(writer, output, order, &text, &csv, {32, true, true}, log);
        // Both files are closed before either is committed.
        text.Close();
        csv.Close();
        text.Commit();
        csv.Commit();
    }
    phases.write = Since(start);
    // Checked after the clock stopped, so building the log text is not timed.
    Check(!log.ErrorFlag(), "reports written without error: " + log.Text());

    start = TClock::now();
    table.reset();
    // Kept apart from Total: for a large table, freeing the memory can take a noticeable share of
    // a run.
    phases.release = Since(start);
    return phases;
}

struct TGenerated {
    std::uint64_t bytes = 0;
    double seconds = 0;
};

// Writes the file in a child process, so the generator's memory does not add to the peaks measured
// later. The child's peak goes into `peak` and is thrown away; only the byte count and the seconds
// come back.
TGenerated Generate(const bench::TBomShape& shape, const std::string& path) {
    long peak = 0;
    return bench::Isolated<TGenerated>(
        [&] {
            const auto start = TClock::now();
            const bench::TBomSummary summary = bench::WriteBomFile(shape, path);
            return TGenerated{summary.bytes, Since(start)};
        },
        peak);
}

// Every run writes the same two report paths, so each run overwrites the last one's reports.
// Example: with minRuns 1 and a first run of 12 s, the test at run 1 finds 1 >= 1 and 12 > 10 and
// stops after one run. With minRuns 3 and maxRuns 3 there are always three runs.
TSizeResult MeasureSize(const bench::TBomShape& shape, const std::string& bom,
                        const std::string& dir, int minRuns, int maxRuns) {
    TSizeResult result;
    double spent = 0;
    for (int run = 0; run < maxRuns; ++run) {
        if (run >= minRuns && spent > kRepeatBudgetSeconds) {
            break;
        }
        const TPhases p = RunPipeline(bom, shape, dir + "/report.txt", dir + "/report.csv");
        // Counts the release too, so the budget bounds the time the runs really took, not only the
        // reported totals.
        spent += p.Total() + p.release;
        // The first run sets the best and the worst values; later runs only lower the best values
        // or raise the worst.
        if (run == 0) {
            result.best = p;
            result.bestTotal = result.worstTotal = p.Total();
        } else {
            result.best.scan = std::min(result.best.scan, p.scan);
            result.best.sort = std::min(result.best.sort, p.sort);
            result.best.write = std::min(result.best.write, p.write);
            result.best.release = std::min(result.best.release, p.release);
            result.bestTotal = std::min(result.bestTotal, p.Total());
            result.worstTotal = std::max(result.worstTotal, p.Total());
        }
        // Set after each completed run, so it holds the number of runs that the best and worst
        // figures come from.
        result.runs = run + 1;
    }
    return result;
}

// Scans the file 10 times with the hash index and up to 3 times with the linear reference. The
// first hash table is checked against the shape, and the first linear table must equal it, so both
// times measure the same work.
TBaselineResult MeasureBaseline(const bench::TBomShape& shape, const std::string& bom) {
    TBaselineResult result;
    // Holds the table of the first hash run for the comparison below. The tables of later runs are
    // freed at the end of each iteration.
    engine::TPartsTable hashed;
    // The hash scan takes a few hundredths of a second, where this machine's noise weighs
    // most: its best of more runs is the fairer figure.
    for (int run = 0; run < 10; ++run) {
        // A fresh table each run, so every scan starts from empty and does the same work.
        engine::TPartsTable table;
        const auto start = TClock::now();
        Scan(bom, table);
        const double t = Since(start);
        result.hashScan = run == 0 ? t : std::min(result.hashScan, t);
        result.hashRuns = run + 1;
        if (run == 0) {
            VerifyTable(table, shape);
            // Only the verified table of run 0 is kept; moving it out leaves `table` for its
            // destructor alone.
            hashed = std::move(table);
        }
    }
    double spent = 0;
    // Run 0 always happens. Runs 1 and 2 start only while the linear scans so far took under the
    // budget, since a slow linear scan can take many seconds.
    for (int run = 0; run < 3 && (run == 0 || spent < kRepeatBudgetSeconds); ++run) {
        engine::TReferencePartsTable table;
        const auto start = TClock::now();
        Scan(bom, table);
        const double t = Since(start);
        spent += t;
        result.linearScan = run == 0 ? t : std::min(result.linearScan, t);
        result.linearRuns = run + 1;
        if (run == 0) {
            const std::string difference = engine::TableDifference(hashed, table);
            Check(difference.empty(),
                  "linear search and hash index build the same table: " + difference);
        }
    }
    return result;
}

// Defaults of a bare command line. ParseOptions replaces parent with $TMPDIR when that variable is
// set and not empty.
struct TOptions {
    std::size_t maxLines = 1000000;
    bool baseline = true;
    bool keep = false;
    std::uint64_t seed = 1;
    std::string parent;
};

// A command line the benchmark does not take: main prints the usage and ends with 2.
struct TUsageError {};

void PrintUsage() {
    std::fputs("usage: partslist_bench [--max-lines N] [--no-baseline] [--seed S] [--dir DIR] "
               "[--keep]\n"
               "  --max-lines N  skip sizes above N lines (default 1000000)\n"
               "  --no-baseline  skip the linear-search comparison\n"
               "  --seed S       seed of the synthetic bills of materials (default 1)\n"
               "  --dir DIR      where the scratch directory is made (default $TMPDIR or /tmp)\n"
               "  --keep         keep the generated files and reports\n",
               stderr);
}

// The whole argument must be an unsigned decimal that fits in 64 bits. For example "12x", "-1", an
// empty string or a value that overflows all throw TUsageError.
std::uint64_t Number(const char* text) {
    std::uint64_t value = 0;
    const std::string_view s(text);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc{} || end != s.data() + s.size()) {
        throw TUsageError{};
    }
    return value;
}

// An option that needs a value but comes last, such as a final "--seed", falls through to the else
// and is a usage error, as is any unknown word. A repeated option keeps its last value.
TOptions ParseOptions(int argc, char** argv) {
    TOptions options;
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR is treated as unset, so the scratch folder never ends up in the current
    // directory.
    options.parent = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == "--max-lines" && hasValue) {
            options.maxLines = static_cast<std::size_t>(Number(argv[++i]));
        } else if (arg == "--seed" && hasValue) {
            options.seed = Number(argv[++i]);
        } else if (arg == "--dir" && hasValue) {
            options.parent = argv[++i];
        } else if (arg == "--no-baseline") {
            options.baseline = false;
        } else if (arg == "--keep") {
            options.keep = true;
        } else {
            throw TUsageError{};
        }
    }
    return options;
}

// mkdtemp replaces the six X's in place and creates the directory itself, so a name already taken
// is never reused. On failure, errno explains why.
std::string MakeScratchDir(const std::string& parent) {
    std::string pattern = parent + "/partslist_bench.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch directory in " + parent + ": " +
                                 ErrorText::Of(errno));
    }
    return pattern;
}

const char* Verdict(bool met) {
    return met ? "met" : "NOT MET";
}

struct TRow {
    bench::TBomShape shape;
    TSizeResult result;
    long peakKiB = 0;
};

// Rates are taken against the component lines, header excluded. For example, 10^6 lines in 0.5 s
// print as 2000000 lines/s.
void PrintPhase(const char* name, double seconds, const TRow& row) {
    const double mb = static_cast<double>(row.result.bytes) / 1e6;
    std::printf("  %-8s %10.4f s %14.0f lines/s %9.1f MB/s\n", name, seconds,
                static_cast<double>(row.shape.lines) / seconds, mb / seconds);
}

// Each size is generated, measured in a child of its own, printed and its input deleted. The
// baseline runs next; the targets are judged last from the rows gathered.
void Run(const TOptions& options, const std::string& dir) {
    std::printf("partslist_bench: scan + sort + text and comma-separated reports\n");
    std::printf("scratch directory: %s\n", dir.c_str());
    std::printf("sort field \"%s\"; output columns", std::string(kSortField).c_str());
    for (const std::string& f : kOutputFields) {
        std::printf(" \"%s\"", f.c_str());
    }
    std::printf("; designators compressed, headers on\n");
    std::printf("best of 3 runs per phase (10^6 lines: as many of 3 as fit in %.0f s, at least "
                "1); MB = 10^6 bytes of input\n",
                kRepeatBudgetSeconds);

    long idlePeak = 0;
    // A child that does nothing still has a peak. Its peak shows how much of each peak below the
    // bare process accounts for.
    bench::Isolated<int>([] { return 0; }, idlePeak);
    std::printf("peak RSS of an idle child process (floor of the peaks below): %.1f MiB\n\n",
                static_cast<double>(idlePeak) / 1024.0);

    std::vector<TRow> rows;
    // Groups grow with the lines (50 components a group), and one more size keeps the
    // groups of the largest one, so that growth can be seen at a fixed table size too.
    const std::pair<std::size_t, std::size_t> sizes[] = {
        {10000, 200}, {100000, 2000}, {1000000, 20000}, {100000, 20000}};
    for (const auto& [lines, groups] : sizes) {
        if (lines > options.maxLines) {
            continue;
        }
        TRow row;
        row.shape = {lines, groups, options.seed};
        const std::string bom =
            dir + "/bom_" + std::to_string(lines) + "_" + std::to_string(groups) + ".csv";
        const TGenerated generated = Generate(row.shape, bom);
        // Sizes of up to 10^5 lines always run 3 times. The 10^6 size runs at least once and at
        // most 3 times, within kRepeatBudgetSeconds.
        const int minRuns = lines <= 100000 ? 3 : 1;
        // row.peakKiB receives the peak of the measuring child only; generation ran in a different
        // child.
        row.result = bench::Isolated<TSizeResult>(
            [&] {
                TSizeResult r = MeasureSize(row.shape, bom, dir, minRuns, 3);
                r.bytes = generated.bytes;
                r.generate = generated.seconds;
                return r;
            },
            row.peakKiB);
        const TSizeResult& r = row.result;
        // The bytes per line divide by lines + 1 because the file holds the header line too. For
        // example, 1.0 MB over 10000 lines gives 10^6 / 10001, about 100.
        std::printf("%zu lines in %zu groups: input %.1f MB (%.0f bytes a line), generated in "
                    "%.2f s; %d run(s), total best %.4f s, worst %.4f s\n",
                    row.shape.lines, row.shape.groups, static_cast<double>(r.bytes) / 1e6,
                    static_cast<double>(r.bytes) / static_cast<double>(lines + 1), r.generate,
                    r.runs, r.bestTotal, r.worstTotal);
        PrintPhase("scan", r.best.scan, row);
        PrintPhase("sort", r.best.sort, row);
        PrintPhase("reports", r.best.write, row);
        PrintPhase("total", r.bestTotal, row);
        std::printf("  peak RSS %.1f MiB; freeing the table afterwards %.4f s (not in the total)"
                    "\n\n",
                    static_cast<double>(row.peakKiB) / 1024.0, r.best.release);
        rows.push_back(row);
        // Only the input file goes here. The reports in dir stay until main removes the whole
        // directory.
        if (!options.keep) {
            fs::remove(bom);
        }
    }

    TBaselineResult baseline;
    long baselinePeak = 0;
    // 10 components a group, many more groups than the 10^4-line size has, so the difference
    // between a search through every group and a hash lookup shows clearly.
    const bench::TBomShape baselineShape{100000, 10000, options.seed};
    if (options.baseline) {
        const std::string bom = dir + "/bom_baseline.csv";
        const TGenerated generated = Generate(baselineShape, bom);
        baseline = bench::Isolated<TBaselineResult>(
            [&] {
                TBaselineResult b = MeasureBaseline(baselineShape, bom);
                b.bytes = generated.bytes;
                return b;
            },
            baselinePeak);
        std::printf("Baseline: scan of %zu lines in %zu groups (%.1f MB), same file\n",
                    baselineShape.lines, baselineShape.groups,
                    static_cast<double>(baseline.bytes) / 1e6);
        std::printf("  hash index     %10.4f s (best of %d)\n", baseline.hashScan,
                    baseline.hashRuns);
        std::printf("  linear search  %10.4f s (best of %d)\n", baseline.linearScan,
                    baseline.linearRuns);
        std::printf("  ratio linear / hash %.1f\n\n", baseline.linearScan / baseline.hashScan);
        if (!options.keep) {
            fs::remove(bom);
        }
    }

    std::printf("Targets\n");
    // Looks up a measured row by its exact shape. It gives null for a size that --max-lines
    // skipped, and the target that needs that row is then left out.
    const auto find = [&](std::size_t lines, std::size_t groups) -> const TRow* {
        for (const TRow& row : rows) {
            if (row.shape.lines == lines && row.shape.groups == groups) {
                return &row;
            }
        }
        return nullptr;
    };
    const TRow* million = find(1000000, 20000);
    const TRow* hundredK = find(100000, 2000);
    const TRow* hundredKSameGroups = find(100000, 20000);
    // Both conditions must hold. For example, 55 MB in 0.5 s gives 110 MB/s and is met, while 90
    // MB in 0.8 s gives 112.5 MB/s but the same run over 1 s would not be.
    if (million != nullptr) {
        const double t = million->result.bestTotal;
        const double rate = static_cast<double>(million->result.bytes) / 1e6 / t;
        std::printf("  10^6 lines in 2*10^4 groups, scan + sort + both reports < %.0f s "
                    "(> %.0f MB/s): %.3f s, %.1f MB/s -> %s\n",
                    kTargetTotalSeconds, kTargetMegabytesPerSecond, t, rate,
                    Verdict(t < kTargetTotalSeconds && rate > kTargetMegabytesPerSecond));
    }
    if (million != nullptr && hundredK != nullptr) {
        // For example, 0.80 s against 0.08 s gives 10.00, within 11. Lines and groups both grow
        // tenfold here, so this checks the tool as it is really used.
        const double ratio = million->result.bestTotal / hundredK->result.bestTotal;
        std::printf("  time(10^6) / time(10^5) <= %.0f, groups 10x too (2*10^3 -> 2*10^4): "
                    "%.2f -> %s\n",
                    kTargetScaling, ratio, Verdict(ratio <= kTargetScaling));
    }
    if (million != nullptr && hundredKSameGroups != nullptr) {
        // Here the groups stay at 2*10^4, so the ratio shows how the time grows with the lines
        // alone.
        const double ratio = million->result.bestTotal / hundredKSameGroups->result.bestTotal;
        std::printf("  time(10^6) / time(10^5) <= %.0f, same 2*10^4 groups: %.2f -> %s\n",
                    kTargetScaling, ratio, Verdict(ratio <= kTargetScaling));
    }
    if (million == nullptr && !options.baseline) {
        std::printf("  none measured: they need the 10^6 size or the baseline\n");
    }
    // Without --no-baseline, `baseline` holds measured times; otherwise it stays zeroed, which is
    // why this ratio is guarded.
    if (options.baseline) {
        const double ratio = baseline.linearScan / baseline.hashScan;
        std::printf("  linear / hash scan at 10^5 lines, 10^4 groups >= %.0f: %.1f -> %s\n",
                    kTargetBaselineRatio, ratio, Verdict(ratio >= kTargetBaselineRatio));
    }

    if (options.keep) {
        std::printf("\nfiles kept in %s\n", dir.c_str());
    }
}

} // namespace

// A bad command line ends with 2 before any directory is made, and any other failure ends with 1.
// The scratch directory is removed in both of those later cases unless --keep was given.
int main(int argc, char** argv) {
    TOptions options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const TUsageError&) {
        PrintUsage();
        return 2;
    }
    std::string dir;
    int status = 0;
    try {
        dir = MakeScratchDir(options.parent);
        Run(options, dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "partslist_bench: %s\n", e.what());
        status = 1;
    }
    // dir is empty when MakeScratchDir threw, so there is nothing to remove.
    if (!dir.empty() && !options.keep) {
        std::error_code ignored; // a scratch file left behind must not hide the figures
        fs::remove_all(dir, ignored);
    }
    return status;
}
