/*
 * Serves --print-bom. It refuses a file that does not start as a KiCad schematic and reads the
 * whole project before writing anything. It then writes each bill-of-materials line followed by CR
 * LF and checks the stream after a flush.
 */
#include "cli/PrintBom.h"

#include "cli/KicadInput.h"

namespace cli {

int PrintKicadBom(const TToolOptions& options, std::ostream& out, std::ostream& errors) {
    if (!IsKicadSchematicFile(options.bomFile)) {
        errors << "Error - " << options.bomFile
               << ": --print-bom reads the root schematic of a KiCad project (a .kicad_sch "
                  "file, which starts with \"(kicad_sch\"), and this is not one\n";
        return 1;
    }
    TKicadInput input;
    try {
        input = ReadKicadInput(options.bomFile, errors);
    } catch (const std::exception& e) {
        errors << "Error - " << e.what() << "\n";
        return 1;
    }
    for (const std::string& line : input.bom.lines) {
        out << line << "\r\n";
    }
    out.flush();
    // The flush makes a write failure show in the stream state before success is returned.
    if (!out) {
        errors << "Error - the bill of materials could not be written to standard output\n";
        return 1;
    }
    return 0;
}

} // namespace cli
