#pragma once

#include <cstddef>
#include <filesystem>

namespace bench {

/// What `WriteKicadProject` wrote.
struct TKicadProjectSize {
    std::size_t bytes = 0;      ///< of all files together
    std::size_t components = 0; ///< the parts list's rows it must give
};

/// Writes a synthetic KiCad 8 project into `folder`: a root "main.kicad_sch" with
/// `sheetFiles` sheets, each of its own file of about `bytesPerSheet` bytes, the first of them
/// used twice (a second instance with references of its own). The files look as KiCad writes
/// them: library symbols with their graphics, placed symbols with positioned and styled
/// properties, pins and per-instance references, power symbols, wires and junctions, tab
/// indentation. Deterministic.
TKicadProjectSize WriteKicadProject(const std::filesystem::path& folder, std::size_t sheetFiles,
                                    std::size_t bytesPerSheet);

} // namespace bench
