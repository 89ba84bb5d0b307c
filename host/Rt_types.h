#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

/// The router message block: a byte block shared by the router and every module. Integers
/// are little-endian and may be unaligned.
namespace Rt_types {

inline constexpr std::size_t kKindOffset = 4;            ///< message kind, 32-bit signed
inline constexpr std::size_t kSenderOffset = 8;          ///< sending module, set by the router
inline constexpr std::size_t kDocumentHandleOffset = 54; ///< document or argument handle
inline constexpr std::size_t kDestinationOffset = 58;    ///< destination module handle
inline constexpr std::size_t kValuesOffset = 128;        ///< values 1 to 6, 32-bit signed each
inline constexpr std::size_t kTextOffset = 212;          ///< zero-terminated message text
inline constexpr std::size_t kTextCapacity = 257;        ///< bytes of the message text
inline constexpr std::size_t kParametersOffset = 469;    ///< zero-terminated parameter text
/// Bytes of a block: room for a parameter text of 4 KiB after the fixed fields.
inline constexpr std::size_t kMessageBlockSize = kParametersOffset + 4096;

/// Offset of value `index` (1 to 6).
constexpr std::size_t ValueOffset(int index) {
    return kValuesOffset + 4 * static_cast<std::size_t>(index - 1);
}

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

/// Records a locked block (kind, handles, values and texts) to the router trace, when the
/// host was asked for one; never to standard output.
void DumpRouterMessage(const void* block);

} // namespace Rt_types
