/*
 * Links the command line to the KiCad reader. One function tells a root schematic by its first
 * bytes; the other reads the whole project, reports its warnings and collects its file names for
 * the overwrite check.
 */
#include "cli/KicadInput.h"

#include "cli/CommandLine.h"
#include "kicad/KicadProject.h"
#include "kicad/SchematicSignature.h"

#include <fstream>

namespace cli {

bool IsKicadSchematicFile(const std::string& path) {
    if (path == kStandardStream) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string head(kicad::kSchematicSignatureBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the signature leaves a shorter head, which the recognizer gets as it is
    // rather than padded.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return kicad::RecognizeSchematic(head) != kicad::TSchematicKind::Other;
}

TKicadInput ReadKicadInput(const std::string& rootFile, std::ostream& errors) {
    const kicad::TKicadProject project = kicad::ReadKicadProject(rootFile);
    TKicadInput input;
    input.bom = kicad::MakeKicadBom(project);
    for (const std::string& warning : input.bom.warnings) {
        errors << "Warning - " << rootFile << ": " << warning << "\n";
    }
    for (const auto& file : project.files) {
        input.files.push_back(file.string());
    }
    return input;
}

} // namespace cli
