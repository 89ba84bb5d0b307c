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
#include "settings/PartsListParametersModel.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::size_t kSheets = 100;
constexpr std::size_t kComponents = 100000;
constexpr std::size_t kGroups = 2000;
constexpr int kRuns = 3;

// The sheets of the project: the top sheet, nine sub-sheets under it and ten under each of
// those (two levels), every one holding an equal share of the components.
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
    std::vector<std::string> sheets(kSheets, std::string(header) + "\r\n");
    std::size_t index = 0;
    for (std::string_view line; LineBreaks::TakeLine(rest, line); ++index) {
        sheets[index * kSheets / kComponents].append(line).append("\r\n");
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

    TPartsListParametersModel form;
    for (const char* name : {"Quantity", "Part Type", "Designator List", "Footprint", "Description",
                             "Part Field 1", "Part Field 2"}) {
        const auto& available = form.Available();
        const auto at = std::find(available.begin(), available.end(), name);
        form.SetAvailableSelected(static_cast<std::size_t>(at - available.begin()), true);
        form.Add();
    }
    form.SetSortIndex(0); // "Part Type"
    SaveParametersToFile(form, project.settingsFile);
    return project;
}

double Seconds(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

double HostRun(const TProject& project) {
    minihost::app::TRunRequest request;
    request.database = project.database;
    request.sheet = project.runSheet;
    request.settingsFile = project.settingsFile;
    request.batch = true;
    std::ostringstream out;
    std::ostringstream err;
    const auto start = TClock::now();
    const int status = minihost::app::RunOnSheet(request, out, err);
    const double seconds = Seconds(start);
    if (status != 0 || out.str().find("Parts List Processing Complete") == std::string::npos) {
        throw std::runtime_error("the host run reported a problem: " + out.str() + err.str());
    }
    return seconds;
}

double ToolRun(const TProject& project, const std::filesystem::path& dir) {
    const std::string text = (dir / "tool.txt").string();
    const std::string csv = (dir / "tool.csv").string();
    const std::vector<std::string_view> args = {
        project.bomFile, "--settings", project.settingsFile, "--text", text, "--csv", csv};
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

struct TBest {
    double seconds = 1e9;
    long peakKiB = 0;
};

template <class TWork> TBest Best(TWork work) {
    TBest best;
    for (int run = 0; run < kRuns; ++run) {
        long peak = 0;
        const double seconds = bench::Isolated<double>(work, peak);
        if (seconds < best.seconds) {
            best = {seconds, peak};
        }
    }
    return best;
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

        const TBest host = Best([&project] { return HostRun(project); });
        const TBest tool = Best([&project, &dir] { return ToolRun(project, dir); });
        std::printf("  host run (launch to reports in the design database): %.3f s, "
                    "peak RSS %.1f MiB\n",
                    host.seconds, static_cast<double>(host.peakKiB) / 1024.0);
        std::printf("  engine on the same bill of materials from a file:     %.3f s, "
                    "peak RSS %.1f MiB\n",
                    tool.seconds, static_cast<double>(tool.peakKiB) / 1024.0);
        const double ratio = host.seconds / tool.seconds;
        std::printf("Targets\n  host run < 1 s: %.3f s -> %s\n", host.seconds,
                    host.seconds < 1.0 ? "met" : "NOT MET");
        std::printf("  host run <= 3 x engine: %.2f -> %s\n", ratio,
                    ratio <= 3.0 ? "met" : "NOT MET");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "partslist_host_bench: %s\n", e.what());
        return 1;
    }
}
