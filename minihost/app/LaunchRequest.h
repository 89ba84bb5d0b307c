#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace minihost::app {

/// The command that the host launches on a sheet.
inline constexpr std::string_view kPartsListCommand = "GenerateConsolidatedPartsList";

/// A launch's parameter text: "ParameterFile=<settingsFile>" when there is one, then each
/// of `parameters` (NAME=VALUE), joined by "|". Throws TUsageError when the settings file's
/// name holds "|", or when the text is longer than the launch request carries.
std::string LaunchParameters(const std::optional<std::string>& settingsFile,
                             const std::vector<std::string>& parameters);

/// Sends the launch request of `command` on the document `documentHandle` with the
/// parameter text, from the module `sender` to the module `server`, and returns the
/// router's result once the command has ended. Throws std::runtime_error when the router
/// has no message block to give.
int SendLaunchRequest(std::uint32_t sender, std::uint32_t server, std::uint32_t documentHandle,
                      std::string_view command, std::string_view parameters);

} // namespace minihost::app
