#include "host/Rt_types.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Rt_types {

namespace {

// Texts go to the trace with their control characters and quotes escaped, one line a block.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 32) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void DumpRouterMessage(const void* block) {
    // The trace is off unless a file is named for it: the host's standard output is the
    // user's, and a busy router would flood it.
    const char* path = std::getenv("MINIHOST_ROUTER_TRACE");
    if (path == nullptr || *path == '\0' || block == nullptr) {
        return;
    }
    std::FILE* trace = std::fopen(path, "ab");
    if (trace == nullptr) {
        return;
    }
    std::fprintf(trace, "kind=%d sender=0x%x document=0x%x destination=0x%x values=",
                 ReadInt32(block, kKindOffset), ReadUInt32(block, kSenderOffset),
                 ReadUInt32(block, kDocumentHandleOffset), ReadUInt32(block, kDestinationOffset));
    for (int i = 1; i <= RouterProtocol::kValueCount; ++i) {
        std::fprintf(trace, "%s%d", i == 1 ? "" : ",", ReadInt32(block, ValueOffset(i)));
    }
    const std::string text = ReadText(block, kTextOffset, kTextCapacity);
    const std::string parameters =
        ReadText(block, kParametersOffset, RouterProtocol::kParametersCapacity);
    std::fprintf(trace, " text=\"%s\" parameters=\"%s\"\n", Escaped(text).c_str(),
                 Escaped(parameters).c_str());
    std::fclose(trace);
}

} // namespace Rt_types
