#pragma once

#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "run/GetPartsLists.h"
#include "server/ServerModule.h"
#include "support/BomText.h"
#include "support/HostFixture.h"
#include "support/RegisteredServerModule.h"
#include "support/WithoutDate.h"

#include <map>
#include <optional>
#include <regex>

namespace testing_support {

/// A hierarchical project open on the stand-in host, the library's server module registered,
/// and the run's own parameters (at their defaults) and progress log.
class RunFixture : public testing_support::HostFixture {
protected:
    void StartHost(const std::vector<std::string>& sheets) {
        OpenProject(sheets);
        server.emplace();
        parameters = DefaultPartsListParameters();
        parameters.AvailableFields.clear();
    }

    void TearDown() override {
        server.reset();
        HostFixture::TearDown();
    }

    /// Runs on `parameters` into `log`, started as the command starts it.
    void Run() {
        log.Clear();
        log.Replace("\r\nProgress:\r\n");
        GetPartsLists(parameters, log);
    }

    /// The names of the documents that the run added to the folder.
    std::vector<std::string> NewDocuments() {
        std::vector<std::string> names;
        for (const auto& [name, content] : FolderContents()) {
            if (name != "main.sch" && name != "power.sch" && name != "audio.sch" &&
                name != "filter.sch" && name != "notes.txt") {
                names.push_back(name);
            }
        }
        return names;
    }

    std::optional<testing_support::TRegisteredServerModule> server;
    TVxPartsListParameters parameters;
    engine::TProgressLog log;
};

/// The progress log of a complete run without problems, the temporary address left as a
/// pattern; `extra` is the line after "Calculating sorted index list.".
inline std::string CompleteLogPattern(const std::string& database, const std::string& extra) {
    const std::string escaped =
        std::regex_replace(database, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    return "\r\nProgress:\r\n"
           "About to generate temporary CSV BOM\\.\r\n"
           "Temporary CSV BOM generated\\.\r\n"
           "Opening Temp CSV file:\r\n    DDB::" +
           escaped +
           R"(::-1::0::Text::Amplifier\\VxParts\d{4}_\d\d_\d\d \d{9}_main\.csv)"
           "\r\n"
           "Scanning parts in temporary CSV file\r\n"
           "Completed scanning temporary CSV file\r\n"
           "Deleting temporary CSV files\r\n"
           "Adding output columns to column list\\.\r\n"
           "Calculating sorted index list\\.\r\n" +
           extra +
           "Generating output file names\\.\r\n"
           "Creating output file\\(s\\)\\.\r\n"
           "Writing output file headers\\.\r\n"
           "Writing output file contents\\.\r\n"
           "Closing output files\\.\r\n"
           "Freeing local memory\\.\r\n"
           "Processing complete\\.\r\n";
}

} // namespace testing_support
