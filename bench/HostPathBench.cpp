// The whole host path against the engine alone: a generated project of 100 sheets holding
// 10^5 components, imported into a design database, and "Generate Consolidated Parts List"
// launched on a sub-sheet in batch mode, as `minihost run --batch` does (plug-in loaded, sheet
// made current, launch request through the router, reports written into the design database,
// plug-in unloaded). Beside it the command-line tool on the same bill of materials read from
// a file, with the same settings. Each run is a child process of its own, for its own peak
// memory.
#include "bench/BomGenerator.h"
#include "bench/Isolated.h"
#include "cli/CommandLine.h"
#include "cli/PartsListTool.h"
#include "host/LineBreaks.h"
#include "minihost/app/RunCommand.h"
#include "minihost/ddb/DesignDatabase.h"
#include "support/ColumnsSettings.h"
#include "support/TempDir.h"
#include "support/WithoutDate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::WithoutDate;
using TClock = std::chrono::steady_clock;

constexpr std::size_t kSheets = 100;
constexpr std::size_t kComponents = 100000;
constexpr std::size_t kGroups = 2000;
constexpr int kRuns = 3;

// The sheets of the project: the top sheet, nine sub-sheets under it and ten under each of
// those (two levels), every one holding an equal share of the components.
constexpr const char* kTopSheet = "sheet-0.sch";
constexpr const char* kToolText = "tool.txt";
constexpr const char* kToolCsv = "tool.csv";

struct TProject {
    std::string database;
    std::string bomFile;
    std::string settingsFile;
    std::string runSheet; ///< a sub-sheet of the second level
};

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TProject MakeProject(const std::filesystem::path& dir) {
    TProject project{(dir / "board.ddb").string(), (dir / "board.csv").string(),
                     (dir / "columns.pls").string(), "sheet-10.sch"};
    bench::WriteBomFile({kComponents, kGroups, 1}, project.bomFile);

    const std::string bom = ReadWhole(project.bomFile);
    std::string_view rest = bom;
    std::string_view header;
    LineBreaks::TakeLine(rest, header);
    // The blocks of the file go to the sheets in the project's tree order (depth first: 0, 1,
    // 10-19, 2, 20-29, ...), so that the temporary bill of materials of the project is the
    // file itself, line for line, and the engine is timed on the very same input.
    std::vector<std::size_t> treeOrder = {0};
    for (std::size_t first = 1; first < 10; ++first) {
        treeOrder.push_back(first);
        for (std::size_t second = first * 10; second < first * 10 + 10; ++second) {
            treeOrder.push_back(second);
        }
    }
    std::vector<std::string> sheets(kSheets, std::string(header) + "\r\n");
    std::size_t index = 0;
    for (std::string_view line; LineBreaks::TakeLine(rest, line); ++index) {
        sheets[treeOrder[index * kSheets / kComponents]].append(line).append("\r\n");
    }

    auto db = minihost::ddb::DesignDatabase::Create(project.database);
    db.CreateFolder("Documents");
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < kSheets; ++i) {
        const std::optional<std::int64_t> owner =
            i == 0 ? std::nullopt : std::optional<std::int64_t>(ids[i < 10 ? 0 : i / 10]);
        ids.push_back(db.PutDocument("Documents", "sheet-" + std::to_string(i) + ".sch", "Sch",
                                     owner, sheets[i]));
    }

    testing_support::SaveColumnsSettings(project.settingsFile,
                                         {"Quantity", "Part Type", "Designator List", "Footprint",
                                          "Description", "Part Field 1", "Part Field 2"},
                                         0 /* "Part Type" */);
    return project;
}

double Seconds(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// The launch request's round trip (the run) and the whole host command around it.
struct THostTimes {
    double run = 0;
    double command = 0;
};

THostTimes HostRun(const TProject& project) {
    minihost::app::TRunRequest request;
    request.database = project.database;
    request.sheet = project.runSheet;
    request.settingsFile = project.settingsFile;
    request.batch = true;
    TClock::duration launch{};
    request.launchTime = &launch;
    std::ostringstream out;
    std::ostringstream err;
    const auto start = TClock::now();
    const int status = minihost::app::RunOnSheet(request, out, err);
    const double seconds = Seconds(start);
    if (status != 0 || out.str().find("Parts List Processing Complete") == std::string::npos) {
        throw std::runtime_error("the host run reported a problem: " + out.str() + err.str());
    }
    return {std::chrono::duration<double>(launch).count(), seconds};
}

double ToolRun(const TProject& project, const std::filesystem::path& dir) {
    const std::string text = (dir / kToolText).string();
    const std::string csv = (dir / kToolCsv).string();
    const std::vector<std::string_view> args = {
        project.bomFile, "--settings", project.settingsFile, "--title", kTopSheet, "--text", text,
        "--csv",         csv};
    std::ostringstream err;
    const auto start = TClock::now();
    const int status =
        cli::RunPartsList(cli::ParseCommandLine(args), err, [] { return std::string("D"); });
    const double seconds = Seconds(start);
    if (status != 0) {
        throw std::runtime_error("the tool reported a problem: " + err.str());
    }
    return seconds;
}

// Both timings mean something only if both sides did the same work: the reports in the
// design database must be the tool's, date lines aside.
void CheckSameReports(const TProject& project, const std::filesystem::path& dir) {
    const auto database = minihost::ddb::DesignDatabase::Open(project.database);
    const std::pair<const char*, const char*> reports[] = {{"sheet-0.TXT", kToolText},
                                                           {"sheet-0.CSV", kToolCsv}};
    int dateLine = 3;
    for (const auto& [document, file] : reports) {
        const std::string host = database.ReadContent("Documents", document);
        if (WithoutDate(host, dateLine) !=
            WithoutDate(ReadWhole((dir / file).string()), dateLine)) {
            throw std::runtime_error(std::string("the host's report ") + document +
                                     " differs from the tool's " + file);
        }
        dateLine = 2;
    }
}

template <class TResult> struct TBest {
    TResult result{};
    long peakKiB = 0;
};

// The best of kRuns, each in a process of its own, by `seconds` of the result.
template <class TResult, class TWork, class TSeconds>
TBest<TResult> Best(TWork work, TSeconds seconds) {
    std::optional<TBest<TResult>> best;
    for (int run = 0; run < kRuns; ++run) {
        long peak = 0;
        const TResult result = bench::Isolated<TResult>(work, peak);
        if (!best || seconds(result) < seconds(best->result)) {
            best = TBest<TResult>{result, peak};
        }
    }
    return *best;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc > 2) {
            std::fprintf(stderr, "usage: partslist_host_bench [DIR]\n  DIR: make the project "
                                 "there and keep it (default: a temporary folder)\n");
            return 2;
        }
        const testing_support::TempDir scratch;
        const std::filesystem::path dir =
            argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path(scratch.File(""));
        std::filesystem::create_directories(dir);
        auto start = TClock::now();
        const TProject project = MakeProject(dir);
        std::printf("partslist_host_bench: %zu components (%zu parts) on %zu sheets, two levels "
                    "of sub-sheets; made in %.2f s\n",
                    kComponents, kGroups, kSheets, Seconds(start));
        std::printf("run on %s with %s, best of %d runs, each in a process of its own\n",
                    project.runSheet.c_str(), "7 columns sorted on Part Type", kRuns);

        const auto host = Best<THostTimes>([&project] { return HostRun(project); },
                                           [](const THostTimes& t) { return t.run; });
        const auto tool = Best<double>([&project, &dir] { return ToolRun(project, dir); },
                                       [](double t) { return t; });
        CheckSameReports(project, dir);
        const double mib = 1024.0;
        std::printf("  host run (launch request to its answer: reports in the design database, "
                    "result dialog answered): %.3f s\n",
                    host.result.run);
        std::printf("  whole host command (that run, with starting the host and the client, "
                    "loading and unloading the plug-in, closing the database): %.3f s, "
                    "peak RSS %.1f MiB\n",
                    host.result.command, static_cast<double>(host.peakKiB) / mib);
        std::printf("  engine on the same bill of materials from a file: %.3f s, peak RSS "
                    "%.1f MiB\n",
                    tool.result, static_cast<double>(tool.peakKiB) / mib);
        std::printf("  reports: the host's are the tool's, date lines aside\n");
        const double ratio = host.result.run / tool.result;
        std::printf("Targets\n  host run < 1 s: %.3f s -> %s\n", host.result.run,
                    host.result.run < 1.0 ? "met" : "NOT MET");
        std::printf("  host run <= 3 x engine: %.2f -> %s (whole host command: %.2f x)\n", ratio,
                    ratio <= 3.0 ? "met" : "NOT MET", host.result.command / tool.result);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "partslist_host_bench: %s\n", e.what());
        return 1;
    }
}
