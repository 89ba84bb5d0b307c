/*
 * Builds a launch's parameter text and sends it to a plug-in as a router message. LaunchParameters
 * joins an optional settings file and the NAME=VALUE entries with '|', then checks the length
 * against the field's capacity. SendLaunchRequest gets a message block from the router and locks
 * it. It writes the kind, destination, document handle, command and parameters at the protocol's
 * offsets, unlocks the block, sends it, and then destroys it.
 */
#include "minihost/app/LaunchRequest.h"

#include "host/RouterProtocol.h"
#include "host/Rt_route.h"
#include "host/Rt_types.h"
#include "minihost/app/UsageError.h"

#include <stdexcept>

namespace minihost::app {

std::string LaunchParameters(const std::optional<std::string>& settingsFile,
                             const std::vector<std::string>& parameters) {
    std::string text;
    if (settingsFile) {
        // A '|' in the name would split it into two parameters on the receiving side.
        if (settingsFile->find('|') != std::string::npos) {
            throw TUsageError("the settings file's name " + *settingsFile +
                              " holds '|', which separates the launch's parameters");
        }
        text = "ParameterFile=" + *settingsFile;
    }
    for (const std::string& parameter : parameters) {
        // The separator goes only between entries: no settings file with {"A=1", "B=2"} gives
        // "A=1|B=2".
        if (!text.empty()) {
            text += '|';
        }
        text += parameter;
    }
    // A text of exactly kParametersCapacity bytes is already refused, so at most capacity minus
    // one bytes get through.
    if (text.size() >= RouterProtocol::kParametersCapacity) {
        throw TUsageError("the launch's parameters take " + std::to_string(text.size()) +
                          " bytes; a launch request carries at most " +
                          std::to_string(RouterProtocol::kParametersCapacity - 1));
    }
    return text;
}

int SendLaunchRequest(std::uint32_t sender, std::uint32_t server, std::uint32_t documentHandle,
                      std::string_view command, std::string_view parameters) {
    const Windows::HGLOBAL block = Rt_route::DoRouter_CreateMessage(0, sender, 0);
    void* bytes = Windows::GlobalLock(block);
    // The block is destroyed before throwing, so a failed lock does not leave it behind.
    if (bytes == nullptr) {
        Rt_route::DoRouter_DestroyMessage(block);
        throw std::runtime_error("the router gave no message block for the launch request");
    }
    Rt_types::WriteInt32(bytes, RouterProtocol::kKindOffset,
                         RouterProtocol::Code(RouterProtocol::TServerMessage::Launch));
    Rt_types::WriteUInt32(bytes, RouterProtocol::kDestinationOffset, server);
    Rt_types::WriteUInt32(bytes, RouterProtocol::kDocumentHandleOffset, documentHandle);
    Rt_types::WriteMessageText(bytes, command);
    Rt_types::WriteText(bytes, RouterProtocol::kParametersOffset,
                        RouterProtocol::kParametersCapacity, parameters);
    // The unlock pairs the GlobalLock before the block is handed to the router.
    Windows::GlobalUnlock(block);
    const int result = Rt_route::DoRouter_SendMessage(block);
    // The result is taken before the block is destroyed, and the block is destroyed whatever the
    // result.
    Rt_route::DoRouter_DestroyMessage(block);
    return result;
}

} // namespace minihost::app
