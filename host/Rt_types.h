#pragma once

#include "host/RouterProtocol.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

/// The router message block: a byte block shared by the router and every module, laid out
/// as RouterProtocol says. Integers are little-endian and may be unaligned.
namespace Rt_types {

/// The block's layout, also under this unit's names.
using RouterProtocol::kDestinationOffset;
using RouterProtocol::kDocumentHandleOffset;
using RouterProtocol::kKindOffset;
using RouterProtocol::kMessageBlockSize;
using RouterProtocol::kParametersOffset;
using RouterProtocol::kSenderOffset;
using RouterProtocol::kTextCapacity;
using RouterProtocol::kTextOffset;
using RouterProtocol::kValuesOffset;
using RouterProtocol::ValueOffset;

inline std::uint32_t ReadUInt32(const void* block, std::size_t offset) {
    unsigned char bytes[4];
    std::memcpy(bytes, static_cast<const unsigned char*>(block) + offset, 4);
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline void WriteUInt32(void* block, std::size_t offset, std::uint32_t value) {
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    std::memcpy(static_cast<unsigned char*>(block) + offset, bytes, 4);
}

inline std::int32_t ReadInt32(const void* block, std::size_t offset) {
    return static_cast<std::int32_t>(ReadUInt32(block, offset));
}

inline void WriteInt32(void* block, std::size_t offset, std::int32_t value) {
    WriteUInt32(block, offset, static_cast<std::uint32_t>(value));
}

/// The zero-terminated text at `offset`, read at most `capacity` bytes far: a text without
/// its terminator is cut at the end of its field, never read past it.
inline std::string ReadText(const void* block, std::size_t offset, std::size_t capacity) {
    const auto* start = static_cast<const char*>(block) + offset;
    const auto* end = static_cast<const char*>(std::memchr(start, '\0', capacity));
    return std::string(start, end == nullptr ? capacity : static_cast<std::size_t>(end - start));
}

/// Writes `text`, cut to `capacity` - 1 bytes, and its terminator at `offset`.
inline void WriteText(void* block, std::size_t offset, std::size_t capacity,
                      std::string_view text) {
    const std::size_t length = text.size() < capacity ? text.size() : capacity - 1;
    auto* start = static_cast<char*>(block) + offset;
    std::memcpy(start, text.data(), length);
    start[length] = '\0';
}

/// The block's message text, at most RouterProtocol::kShortTextLength characters of it.
inline std::string ReadMessageText(const void* block) {
    return ReadText(block, kTextOffset, RouterProtocol::kShortTextLength);
}

/// Writes `text`, cut to RouterProtocol::kShortTextLength characters, as the block's message
/// text.
inline void WriteMessageText(void* block, std::string_view text) {
    WriteText(block, kTextOffset, RouterProtocol::kShortTextLength + 1, text);
}

/// The value that a request carries its argument in and its reply comes back in.
inline std::int32_t ReadRequestValue(const void* block) {
    return ReadInt32(block, ValueOffset(RouterProtocol::kRequestValue));
}

inline void WriteRequestValue(void* block, std::int32_t value) {
    WriteInt32(block, ValueOffset(RouterProtocol::kRequestValue), value);
}

/// Records a locked block (kind, handles, values and texts) to the router trace, when the
/// host was asked for one; never to standard output.
void DumpRouterMessage(const void* block);

} // namespace Rt_types
