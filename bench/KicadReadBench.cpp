// partslist_kicad_bench: how fast a KiCad project is read into a bill of materials. Without
// an argument it writes a synthetic project of about 50 MB (bench/KicadProjectGenerator.h)
// to a scratch folder and times it; with ROOT.kicad_sch it times that project instead.
// Reading starts from files in the page cache: the first run warms it, the best of the
// runs counts.

#include "bench/KicadProjectGenerator.h"
#include "kicad/KicadBom.h"
#include "kicad/KicadProject.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr std::size_t kSheetFiles = 10;
constexpr std::size_t kBytesPerSheet = 5'000'000;

double Since(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// Removes the scratch folder however the benchmark ends.
class TScratch {
public:
    TScratch() {
        std::string pattern = (fs::temp_directory_path() / "partslist-kicad-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder in " +
                                     fs::temp_directory_path().string());
        }
        path_ = pattern;
    }
    ~TScratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// `expected`: the number of components the project must give, 0 when unknown.
int Measure(const fs::path& root, std::size_t expected) {
    std::size_t bytes = 0;
    double bestRead = 1e9;
    double bestTotal = 1e9;
    std::size_t components = 0;
    std::size_t files = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = TClock::now();
        const kicad::TKicadProject project = kicad::ReadKicadProject(root);
        const double read = Since(start);
        const kicad::TKicadBom bom = kicad::MakeKicadBom(project);
        const double total = Since(start);
        bestRead = std::min(bestRead, read);
        bestTotal = std::min(bestTotal, total);
        components = project.components.size();
        files = project.files.size();
        bytes = 0;
        for (const fs::path& file : project.files) {
            bytes += fs::file_size(file);
        }
        if (expected != 0 && components != expected) {
            throw std::runtime_error("the project gave " + std::to_string(components) +
                                     " components, not " + std::to_string(expected));
        }
        if (bom.lines.size() != components + 1) {
            throw std::runtime_error("the bill of materials has the wrong number of lines");
        }
    }
    const double mb = static_cast<double>(bytes) / 1e6;
    std::printf("project            %s\n", root.string().c_str());
    std::printf("files              %zu, %.1f MB\n", files, mb);
    std::printf("components         %zu\n", components);
    std::printf("read project       %.3f s  %.0f MB/s  (best of %d)\n", bestRead, mb / bestRead,
                kRuns);
    std::printf("read + lay out BOM %.3f s  %.0f MB/s  (best of %d)\n", bestTotal, mb / bestTotal,
                kRuns);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc > 2 || (argc == 2 && std::string(argv[1]).starts_with("-"))) {
            std::fprintf(stderr, "usage: partslist_kicad_bench [ROOT.kicad_sch]\n");
            return 2;
        }
        if (argc == 2) {
            return Measure(argv[1], 0);
        }
        const TScratch scratch;
        const auto start = TClock::now();
        const bench::TKicadProjectSize size =
            bench::WriteKicadProject(scratch.Path(), kSheetFiles, kBytesPerSheet);
        std::printf("generated          %.1f MB, %zu components in %.1f s\n",
                    static_cast<double>(size.bytes) / 1e6, size.components, Since(start));
        return Measure(scratch.Path() / "main.kicad_sch", size.components);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "partslist_kicad_bench: %s\n", e.what());
        return 1;
    }
}
